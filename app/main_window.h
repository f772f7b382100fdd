// TForm1, the main window: the tool bar, the menus, the actions (ActionList1), the dialogs and
// the five tabs of PageControl1, with the handlers of the application shell, of opening a
// data base and of projects (app/project_actions.cpp). Each tab owns its controls and handlers; the
// window composes them and gives them what they share: the board of the views (Construct buttons,
// the language group), the column reader and the session state.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/options_target.h"
#include "data/column_series.h"
#include "data/data_base.h"
#include "data/data_table.h"
#include "data/followed_text.h"
#include "data/measured_text.h"
#include "data/number_format.h"
#include "data/session_state.h"
#include "data/text_file.h"
#include "database/source_record.h"
#include "database/sql_source.h"
#include "output/picture_output.h"
#include "settings/recent_files.h"
#include "views/view_board.h"

namespace velkora {
struct LossyCell;
struct ProjectExtras;
struct ProjectFile;
struct RebuildPlan;
}  // namespace velkora

class QAction;
class QFileSystemWatcher;
class QTimer;
class QCustomPlot;
class QFileDialog;
class QMenu;
class QPrinter;
class QTabWidget;
class QToolBar;
class TForm4;
class TAboutBox;
class TForm5;

namespace velkora::gui {
class ColumnReader;
class DataBaseTab;
class FiveSchedulesTab;
class PortraitTab;
class MeasuredImportWindow;
class ScheduleTab;
}  // namespace velkora::gui

class TForm1 : public QMainWindow, public OptionsTarget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- Start-up, layout and closing -------------------------------------------------------
    // Opens the file named by the first command-line argument (empty when there is none),
    // choosing the reader by its extension. A load that fails throws LoadError and leaves the
    // window as it was.
    void FormCreate(const QString& argument);
    // Runs when the window is first shown. A settings or language file that cannot be used
    // throws; the window shows the message over itself once it is on the screen.
    void FormShow();
    // FormShow's failure goes to report instead of a message box (for a program without a
    // user, which must never wait on a box).
    void setStartUpReport(std::function<void(const QString&)> report);
    // Lays out the tabs' charts and their labels; runs on every change of the window's (and
    // the tab area's) size and may be called directly.
    void FormResize() override;
    // Runs when the window closes: stores the settings.
    void FormClose();
    void ExitActionExecute();
    // Shows the Options window modally, centred on this window.
    void OptionsActionExecute();
    // Shows the about box modally.
    void AboutActionExecute();

    // ---- Pictures and printing ---------------------------------------------------------------
    // Shows SaveDialog1 and writes the active tab's chart to the chosen name with the chart's
    // suffix and the chosen format's extension; on the "5 Schedules" tab the five charts with
    // their labels make one picture. It is disabled on the "Data Base" tab. A picture that
    // cannot be written throws (to the general error report).
    void SaveToBitmapActionExecute();
    // Prints the active tab's chart on the default printer; with no printer, throws a message
    // that says so and nothing else happens.
    void PrintActionExecute();
    // What "Print" does once it has its printer: the active tab's chart, landscape, stretched
    // over the page inside that chart's margins, without a dialog. Nothing on the "Data Base"
    // and "5 Schedules" tabs.
    void printActiveChart(QPrinter& printer);
    // The chart that pictures and prints take of each chart kind: Chart1, Chart2, Chart3; none
    // for the five stacked charts.
    QCustomPlot* pictureChart(velkora::PictureChart chart) const;

    // ---- The Management window ---------------------------------------------------------------
    // Shows the Management window with "Open every time" set from the Options window's
    // "Management window" setting, which it writes back when it closes.
    void mwactionExecute();

    // ---- Data base ---------------------------------------------------------------------------
    // Shows OpenDialog1 and opens the chosen file with the reader of the chosen filter.
    void OpenActionExecute();
    // What OpenActionExecute does after its dialog: filterIndex counts the dialog's filters
    // from 1 (1 workbooks, 2 .vsdb, 3 .txt) and chooses the reader. All or nothing: the file is
    // read first; when that fails the LoadError propagates (to the general error report) and
    // the table, selectors, caption and project record stay exactly as they were.
    // Returns false when the import window of measured data was cancelled (nothing opened).
    bool openDataBase(const QString& path, int filterIndex);
    // "Open from database": the database window, and its table put in as openDataBase puts a
    // file's; the status bar says how many rows came and whether the server reduced them.
    void openFromDatabase();
    // What openFromDatabase does with what the window read (app/database_actions.cpp): the
    // data base shown as shownName, its source remembered for Reload and for the projects
    // saved on it, with the password the server asked for (kept while the program runs only).
    void openDatabaseResult(velkora::sql::ReadResult read, const velkora::sql::SourceRecord& source,
                            const std::optional<std::string>& password, const QString& shownName);
    // The database source of the data base shown (read from it, or recorded by the project
    // opened); nothing for a data base from a file.
    const std::optional<velkora::sql::SourceRecord>& databaseSource() const {
        return databaseSource_;
    }
    // What every open does once the new data base is read: ends the animations, empties the
    // graphs, the layers and the project record, puts the table and selectors in, and names
    // shownName in the caption.
    void showOpenedDataBase(velkora::DataBase db, const QString& shownName);
    // Opens path by its extension, as the command line chooses the reader: a project as "Open
    // project" opens it, a data base with its reader as "Open data base" does; the file then
    // heads the Recent list and is the one Reload reads. A file that cannot be read throws
    // LoadError, another extension std::invalid_argument; the window then stays as it was.
    // Dropped files and the Recent list open through it.
    void openFile(const QString& path);
    // File -> Reload (F5): reads the file opened last again. A data base is read whole first
    // (a failure leaves everything as it was), then the Schedule layers and the portraits that
    // were drawn are constructed again on it, at once; a project is opened again. A data base
    // with a database source (also one of a project) is read from its source again, the
    // password asked for when the server wants one.
    void ReloadActionExecute();
    // File -> "Read this range": a data base read from a database with a time column is read
    // again over the times in sight on the Schedule chart (after zooming), at full resolution
    // where the rows fit the bound, else reduced again on the server; what was drawn is drawn
    // again on it, and Reload reads that range from then on.
    void ReadRangeActionExecute();
    // File -> Recent: the data bases and projects opened last, newest first, kept in the
    // settings file. Choosing a file that no longer exists takes it off with a message.
    QStringList recentFiles();
    void openRecentFile(const QString& path);
    void clearRecentFiles();
    // File -> Follow (a data base or a one-column text): watches the file opened last and, as
    // whole lines are appended to it, puts them into the table (the last column) and constructs
    // the drawn graphs again from it; a file that shrinks or is replaced is read again whole.
    void setFollowing(bool follow);
    // One look at the followed file (the watcher and a timer call it).
    void followFile();
    // The File menu's texts no language file holds, in English or Russian.
    void showFileMenuTexts(bool russian);
    // What reads a data base file: loadDataBase, unless a test puts a slower one in.
    using DataBaseReader = std::function<velkora::DataBase(
        const std::string& path, velkora::DataBaseKind kind, const velkora::NumberFormat& format,
        const velkora::TextDecoding& decoding)>;
    void setDataBaseReader(DataBaseReader reader) { readDataBaseFile_ = std::move(reader); }
    // Fills the nine column selectors from the header row.
    void ZapolnenieComboboxov();
    // Column `combo` as a series; nullopt when it holds no number, after the message "There is
    // no number in column!". A cell that is not a number throws DataError.
    std::optional<velkora::ColumnSeries> CM(int combo);
    // Empties both portraits (their series and the Phase portrait's axis captions). Callers
    // end the animations first (abortAnimations), so that no later tick draws into them.
    void ClearC2C3();
    // Ends every running or paused animation as its Abort does: the Schedule, both portraits
    // and 5 Schedules. Opening a data base or a project starts with it.
    void abortAnimations();

    // The loaded table (the store behind StringGrid1).
    const velkora::DataTable& table() const;

    // ---- Projects ------------------------------------------------------------------------
    // "Save project": writes the project to ProjectFileName, or runs "Save project as" when
    // there is none. It stays available until the project is saved.
    void SaveProjectActionExecute();
    // "Save project as": asks for a file (SaveDialog2) and saves the project there.
    void SaveProjectasActionExecute();
    // "Open project": asks for a file (OpenDialog2) and opens it.
    void OpenProjectActionExecute();
    // What "Open project" does after its dialog, callable without any dialog (a program that
    // rebuilds a project's graphs headless uses it): reads and checks the whole file first;
    // a bad file throws LoadError naming the file and the line, and the table, graphs, record,
    // file name and caption stay as they were. Then ends every animation, empties the graphs,
    // puts the table in and replays the recorded constructions, all drawn at once; the caption
    // names the file. A column of the table without a number shows its message as a user's
    // Construct would. A construction on a column the table lacks is left out and told in one
    // message, over the window once it is shown.
    void openProject(const QString& path);
    // openProject in two halves, for a caller that reads the project while it makes the window:
    // the file read and checked whole (on any thread), its old texts decoded as given; then
    // everything after the reading.
    static velkora::ProjectFile readProject(const QString& path,
                                            const velkora::TextDecoding& decoding);
    void openReadProject(const QString& path, velkora::ProjectFile project);
    // The message of a column without a number goes to report instead of a message box.
    void setNoNumberReport(std::function<void(const std::string&)> report);
    // Called with each import window of measured data before it opens (tests act on it).
    void setImportWindowHook(std::function<void(velkora::gui::MeasuredImportWindow&)> hook) {
        importWindowShown_ = std::move(hook);
    }
    // Saves the project to path; warns first when the table will not read back the same and
    // returns false when the user cancels there. A failed write throws std::runtime_error
    // naming the file and why, and leaves any previous file as it was.
    bool saveProject(const QString& path);
    // The rebuild: the selectors from the new table, then every construction of the plan,
    // each set on its tab's controls and drawn at once by its "Construct".
    void OpenProjPostr(const velkora::RebuildPlan& plan);

    // ---- Help and the companion programs (app/help_tools_actions.cpp) ----------------------
    // F1: opens the help page of the interface's language (Russian when the Schedule's
    // "Construct" reads "Построить") with the desktop's browser; a missing page, or no browser
    // to show it, is said in the status bar.
    void HelpActionExecute();
    // Tools: start VELKORA_converter or Graph_making from the program's folder; a missing one
    // is said in the status bar.
    void Converter1Click();
    void Graphmaking1Click();
    // The folder the help pages and companion programs are looked for in (the program's own
    // folder unless set).
    void setProgramFolder(const QString& folder);

    // ---- The tabs and what they share -----------------------------------------------------
    velkora::gui::DataBaseTab& dataBase() const { return *dataBase_; }
    velkora::gui::ScheduleTab& schedule() const override { return *schedule_; }
    velkora::gui::PortraitTab& phasePortrait() const override { return *phase_; }
    velkora::gui::PortraitTab& pseudoPhasePortrait() const override { return *pseudo_; }
    velkora::gui::FiveSchedulesTab& fiveSchedules() const override { return *five_; }
    velkora::ScaledTab& scaledTab(velkora::ScaledView view) const override;
    // The view on the active tab, when it shows scales (not the Data Base tab).
    std::optional<velkora::ScaledView> activeScaledView() const;
    QToolBar* toolBar() const override { return ToolBar1; }
    std::string& languageName() override { return session.languageName; }
    QWidget* textsWindow() override { return this; }
    TForm4& options() const { return *Form4; }
    TForm5& managementWindow() const { return *Form5; }
    TAboutBox& aboutBox() const { return *AboutBox; }
    velkora::ViewBoard& board() { return board_; }
    // What several windows share: what has been opened, the project record, the settings.
    velkora::SessionState session;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A file dropped on the window opens as from the command line; a drag of anything but
    // files of a kind the program reads is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void createActions();
    // Reload and the Recent menu (app/file_actions.cpp).
    void createFileActions();
    void connectFileActions();
    void createTabs();
    void createMenus();
    void createToolBar();
    void connectScalesAction();
    void recordScales(velkora::ProjectExtras& extras) const;
    void createDialogs();

    // Reads the file with the reader of the given kind, in the user's number format; a text
    // file without a byte-order mark that is not UTF-8 is decoded for the interface's language.
    // The reading runs beside the window, with its progress and Cancel (which throws
    // ReadCancelled) in the status bar.
    velkora::DataBase readDataBase(const std::string& path, velkora::DataBaseKind kind);
    // Runs read beside the window's events (app/reading_beside.h).
    template <typename Result>
    Result readBeside(const std::function<Result()>& read);
    // Where the chosen reader refused the file and another reader recognises it by its
    // content: a sentence naming that reader's filter, to end the message with; else empty.
    std::string otherFilterHint(const std::string& path, velkora::DataBaseKind chosen) const;
    // Measured data read as the import window's choices say; nothing when it was cancelled.
    std::optional<velkora::DataBase> importMeasured(const QString& path);
    // Reads the whole measured text at path with options, beside the window.
    velkora::DataBase readMeasured(const QString& path, const velkora::MeasuredOptions& options);
    // How text files without a byte-order mark are decoded: for the interface's language.
    velkora::TextDecoding textDecoding() const;
    // What openDataBase does once the reader is chosen.
    bool openDataBaseOfKind(const QString& path, velkora::DataBaseKind kind);
    // The file opened by the user heads the Recent list and is the one Reload reads.
    void rememberOpened(const QString& path, velkora::FileKind kind);
    // The Recent list, read from the settings file the first time it is needed.
    velkora::RecentFiles& recent();
    // Writes the Recent list to the settings file at once, when the file exists.
    void storeRecentFiles();
    void fillRecentMenu();
    // Puts a successfully read data base into the grid and the session.
    void installDataBase(velkora::DataBase db);
    // Database sources (app/database_actions.cpp). Reads source beside the window, with its
    // progress and Cancel, asking for the password first when the server wants one.
    velkora::sql::ReadResult readDatabaseSource(const velkora::sql::SourceRecord& source);
    // Reload of a data base read from a database.
    void reloadDatabaseSource();
    // The status bar after a read: how many rows, and whether the server reduced them.
    void showDatabaseReadNote(const velkora::sql::ReadResult& read);
    // The limits of every read from a database, as the settings file keeps them (the defaults
    // without one), and stored there when the database window changed them.
    velkora::sql::ReadOptions databaseReadOptions() const;
    void storeDatabaseLimits(const velkora::sql::ReadOptions& options);
    // The source remembered: the data base's own, or none.
    void rememberDatabaseSource(std::optional<velkora::sql::SourceRecord> source);
    // The caption naming the file: "\"VELKORA\" system - " and the name without its folder.
    void showFileInCaption(const QString& path);
    void showCaption();
    // The texts of the window that no language file holds, in the language of the installed
    // translations: at creation and on every change of language.
    void showTranslatedTexts();
    // The four Construct buttons become available.
    void offerConstructs();
    // The chart that pictures and prints take on the active tab; null on the others.
    QCustomPlot* activeChart() const;

    // Shows a file dialog in the folder and with the filter it had when it was last accepted,
    // as the settings file remembers them, and remembers them again when it is accepted.
    // Returns whether it was.
    bool runFileDialog(QFileDialog* dialog);

    // Projects (app/project_actions.cpp).
    void connectProjectActions();
    // "Save project as" without its action; false when cancelled.
    bool saveProjectAs();
    // Asks whether to save a table that will not read back the same.
    bool confirmLossySave(const QString& path, const velkora::LossyCell& lossy);
    // The portraits' selectors of a project that does not construct them.
    void selectUnbuiltPortrait(velkora::gui::PortraitTab& portrait);
    // Tells what a project's rebuild left out: at once while the window is shown, else when it
    // is shown, so that the message does not stand alone before the window.
    void reportLeftOut(const std::vector<std::string>& messages);

    // Help and Tools (app/help_tools_actions.cpp).
    void connectHelpAndTools();
    QString besideProgram(const QString& relativePath) const;
    void startCompanion(const QString& name);

    velkora::ViewBoard board_;      // outlives the tabs bound to it (see the destructor)
    std::unique_ptr<TForm4> Form4;  // the Options window
    std::unique_ptr<velkora::gui::ColumnReader> columns_;
    QString programFolder_;  // where the help pages and companion programs lie
    bool shown_ = false;
    std::string leftOutReport_;  // waiting for the window to be shown
    bool inResize_ = false;
    // FormCreate has run, with this command-line argument.
    bool created_ = false;
    QString argument_;
    std::function<void(const QString&)> startUpReport_;
    QString captionFile_;  // what the caption names: the file without its folder, or the source
    // The file opened last by the user, and what it was opened as; Reload reads it.
    QString openedPath_;
    // The choices of the last measured text imported, with which "Reload" reads it again.
    std::optional<velkora::MeasuredOptions> importedOptions_;
    velkora::FileKind openedKind_ = velkora::FileKind::Vsdb;
    std::optional<velkora::sql::SourceRecord> databaseSource_;
    std::optional<std::string> databasePassword_;  // asked for; never written anywhere
    std::optional<velkora::RecentFiles> recent_;
    std::unique_ptr<velkora::FollowedText> followed_;
    QFileSystemWatcher* followWatcher_ = nullptr;
    QTimer* followTimer_ = nullptr;  // for file systems that do not tell of changes
    // Constructs the drawn Schedule layers and portraits again, once replaceTable has put the
    // new table in (Reload, Follow).
    void constructDrawnAgain(const std::function<void()>& replaceTable);
    DataBaseReader readDataBaseFile_ = [](const std::string& path, velkora::DataBaseKind kind,
                                          const velkora::NumberFormat& format,
                                          const velkora::TextDecoding& decoding) {
        return velkora::loadDataBase(path, kind, format, decoding);
    };
    // Windows of their own (no parent), as the main window is; they live as long as it does.
    std::unique_ptr<TForm5> Form5;
    std::unique_ptr<TAboutBox> AboutBox;

    // ActionList1
    QAction* OpenAction;
    QAction* OpenProjectAction;
    QAction* OpenDatabaseAction;  // "Open from database…"
    QAction* ReloadAction;
    QAction* ReadRangeAction;  // "Read this range"
    QAction* FollowAction;
    QAction* ClearRecentAction;
    QAction* SaveProjectAction;
    QAction* SaveProjectasAction;
    QAction* SaveToBitmapAction;
    QAction* PrintAction;
    QAction* ExitAction;
    QAction* UndoAction;
    QAction* RedoAction;
    QAction* ClearAction;
    QAction* AbortAction;
    QAction* SSAction;
    QAction* OptionsAction;
    QAction* mwaction;
    QAction* HelpAction;
    QAction* AboutAction;
    QAction* ScalesAction;  // "Scales" of the view on the active tab

    QToolBar* ToolBar1;
    QMenu* File1;       // "File"
    QMenu* RecentMenu;  // "Recent"
    QMenu* Edit7;       // "Edit"
    QMenu* ools1;       // "Tools"
    QMenu* Servise1;    // "Service"
    QMenu* Help2;       // "Help"
    // The File menu's item for SaveToBitmapAction, captioned "&Save as a picture"; it follows
    // the action's enabled state and triggers it.
    QAction* Save1;
    QAction* Converter1;    // "VELKORA converter"
    QAction* Graphmaking1;  // "Graph making"

    QFileDialog* OpenDialog1;  // "Open": workbooks, data bases, text
    QFileDialog* OpenDialog2;  // "Open project"
    QFileDialog* SaveDialog2;  // "Save project as"
    QFileDialog* SaveDialog1;  // "Save": bitmap pictures

    QTabWidget* PageControl1;
    velkora::gui::DataBaseTab* dataBase_;   // TabSheet1
    velkora::gui::ScheduleTab* schedule_;   // TabSheet2
    velkora::gui::PortraitTab* phase_;      // TabSheet3
    velkora::gui::PortraitTab* pseudo_;     // TabSheet4
    velkora::gui::FiveSchedulesTab* five_;  // TabSheet5
    std::function<void(velkora::gui::MeasuredImportWindow&)> importWindowShown_;
};
