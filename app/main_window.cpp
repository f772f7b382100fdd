/*
 * Builds a Qt main window with chart tabs and carries data from a file to those tabs. A file
 * chosen in a dialog or given at start is read whole into a new data base, then installed in the
 * first tab, whose grid feeds the column reader shared by the four chart tabs. Their selectors are
 * then refilled and new constructions offered through the shared board. The session keeps the open
 * state, table size, language and project record. Form4 holds the settings. FormCreate has to run
 * before the first show, because FormShow tests what it recorded.
 */
#include "app/main_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <stdexcept>
#include <utility>

#include "app/about_box.h"
#include "app/application.h"
#include "app/icons.h"
#include "app/management_window.h"
#include "app/measured_import_window.h"
#include "app/options_window.h"
#include "app/reading_beside.h"
#include "app/settings_file.h"
#include "data/grid_model.h"
#include "data/load_error.h"
#include "data/measured_text.h"
#include "output/chart_output.h"
#include "project/project_file.h"
#include "views/column_reader.h"
#include "views/data_base_tab.h"
#include "views/five_schedules_tab.h"
#include "views/locale_format.h"
#include "views/portrait_tab.h"
#include "views/schedule_tab.h"

using velkora::programTitle;
using velkora::ToolIcon;
using velkora::View;
using velkora::gui::ColumnReader;
using velkora::gui::DataBaseTab;
using velkora::gui::FiveSchedulesTab;
using velkora::gui::PortraitTab;
using velkora::gui::ScheduleTab;

namespace {

// The parent owns the action. With an empty hint the tool tip is left to Qt, which derives it from
// the caption. Actions created with an empty caption get their text in showTranslatedTexts, so
// that it can change with the language.
QAction* makeAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                    const QKeySequence& shortcut, bool enabled) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    action->setEnabled(enabled);
    return action;
}

// Keeps a file dialog's lists of completions of the typed name from standing after the dialog
// has closed: the folder's listing can arrive after a name typed quickly was accepted, and a
// list would then stand over the main window and take the next click.
class NoCompletionsOnceClosed : public QObject {
  public:
    // The dialog is also the QObject parent, so this filter is destroyed with the dialog it
    // watches. The lists are collected once, here, so the dialog has to have its completers by the
    // time this object is made.
    explicit NoCompletionsOnceClosed(QFileDialog* dialog) : QObject(dialog), dialog_(dialog) {
        dialog->installEventFilter(this);
        for (QCompleter* completer : dialog->findChildren<QCompleter*>()) {
            popups_.append(completer->popup());
            completer->popup()->installEventFilter(this);
        }
    }
    // Handles both orders of events. If the dialog hides first, the lists standing at that moment
    // are hidden with it. If a list is shown while the dialog is already hidden, it is hidden from
    // the event loop by a zero timer, because the list is still in the middle of being shown when
    // its Show event arrives. The return value stays false, so the dialog and the lists receive
    // their events as usual. The cast holds because whatever is watched besides the dialog is a
    // popup widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Hide) {
            for (QWidget* popup : popups_) popup->hide();
        } else if (watched != dialog_ && event->type() == QEvent::Show && !dialog_->isVisible()) {
            QTimer::singleShot(0, static_cast<QWidget*>(watched), &QWidget::hide);
        }
        return false;
    }

  private:
    // Neither pointer owns its target: the dialog is the parent of this object, and the popups
    // belong to their completers.
    QFileDialog* dialog_;
    QList<QWidget*> popups_;
};

// The object name given here is more than a label: runFileDialog builds its settings keys from it,
// so renaming a dialog loses its remembered folder and filter. An open dialog accepts only an
// existing file, while a save dialog accepts a new name too.
QFileDialog* makeDialog(QWidget* parent, const char* name, const QString& title,
                        const QStringList& filters, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(parent, title);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setNameFilters(filters);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    // Nothing is kept here because the dialog owns the new object and deletes it.
    new NoCompletionsOnceClosed(dialog);
    return dialog;
}

}  // namespace

// The order of the create calls matters. The Schedule tab, the menus and the tool bar take
// pointers to actions, so the actions come first, and Form5 is given the finished tab widget. The
// connections follow once the objects they name exist.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setMinimumSize(800, 500);
    resize(934, 657);
    // The tool bar is fixed; no menu of tool bars on a right click.
    setContextMenuPolicy(Qt::NoContextMenu);

    createActions();
    createFileActions();
    createDialogs();
    createTabs();
    createMenus();
    createToolBar();
    AboutBox = std::make_unique<TAboutBox>();

    // Form4 has to exist before connectScalesAction, which reads its view scales and connects to
    // its signal.
    Form4 = std::make_unique<TForm4>(*this);
    // Form5 gets links to what it works with instead of the whole window. The lambda looks up
    // Form4 when it is called and passes the start setting on to it, so the setting is kept in one
    // place.
    Form5 = std::make_unique<TForm5>(
        TForm5::Links{OpenAction, HelpAction, PageControl1,
                      [this](bool open) { Form4->setManagementWindowAtStart(open); }},
        nullptr);
    // Keeps Form4's language choice in step with the board's flag, which showOpenedDataBase
    // switches on after a data base was installed.
    board_.subscribe([this] { Form4->setLanguageEnabled(board_.languageEnabled()); });
    connectScalesAction();

    connect(OpenAction, &QAction::triggered, this, &TForm1::OpenActionExecute);
    connect(OpenDatabaseAction, &QAction::triggered, this, &TForm1::openFromDatabase);
    connectProjectActions();
    connectFileActions();
    connectHelpAndTools();
    connect(ExitAction, &QAction::triggered, this, &TForm1::ExitActionExecute);
    connect(OptionsAction, &QAction::triggered, this, &TForm1::OptionsActionExecute);
    connect(SaveToBitmapAction, &QAction::triggered, this, &TForm1::SaveToBitmapActionExecute);
    connect(PrintAction, &QAction::triggered, this, &TForm1::PrintActionExecute);
    connect(mwaction, &QAction::triggered, this, &TForm1::mwactionExecute);
    connect(AboutAction, &QAction::triggered, this, &TForm1::AboutActionExecute);
    // Aborting a Schedule animation also empties the axis captions of the Phase portrait.
    connect(schedule_, &ScheduleTab::aborted, phase_, &PortraitTab::clearAxisLabels);

    // Runs last among the texts because it sets captions on items that createMenus and
    // createToolBar make, such as Converter1 and ToolBar1.
    showTranslatedTexts();
    FormResize();
}

// The tool bar's "Scales" acts on the active tab's view through its Options check box, and
// shows that box's state.
void TForm1::connectScalesAction() {
    // Copies the state of the active view into the action. On a page without scales there is no
    // view, so the action is disabled and unchecked.
    auto show = [this] {
        const auto view = activeScaledView();
        ScalesAction->setEnabled(view.has_value());
        ScalesAction->setChecked(view && Form4->viewScales(*view).scales);
    };
    // Listens to triggered and not to toggled: the setChecked in show emits only toggled, so
    // refreshing the button does not write the setting back.
    connect(ScalesAction, &QAction::triggered, this, [this](bool checked) {
        const auto view = activeScaledView();
        if (!view) return;
        // The whole scales record is read, one field changed and the record stored again, so the
        // view's other scale settings survive the click.
        velkora::ViewScales scales = Form4->viewScales(*view);
        scales.scales = checked;
        Form4->setViewScales(*view, scales);
    });
    connect(Form4.get(), &TForm4::viewScalesChanged, this, show);
    connect(PageControl1, &QTabWidget::currentChanged, this, show);
    // The signals report only later changes, so the starting state is set by hand.
    show();
}

// Page 0 is the data base and has no scales; the pages after it map to ScaledView values in tab
// order. Page 1 gives value 0 and page 2 gives value 1. An index of -1, which Qt uses for no page,
// fails the range test as well. Changing the order of the tabs or of the enumeration breaks this
// mapping.
std::optional<velkora::ScaledView> TForm1::activeScaledView() const {
    const int page = PageControl1->currentIndex();
    if (page < 1 || page > static_cast<int>(velkora::kScaledViews)) return std::nullopt;
    return static_cast<velkora::ScaledView>(page - 1);
}

// The last view is returned after the switch, so that each path returns a reference and the switch
// needs no default that would hide a missing case from the compiler. The tab stays owned by the
// tab widget.
velkora::ScaledTab& TForm1::scaledTab(velkora::ScaledView view) const {
    switch (view) {
        case velkora::ScaledView::Schedule:
            return *schedule_;
        case velkora::ScaledView::Phase:
            return *phase_;
        case velkora::ScaledView::PseudoPhase:
            return *pseudo_;
        case velkora::ScaledView::Five:
            break;
    }
    return *five_;
}

// The tabs go first, while the board they are bound to still exists.
TForm1::~TForm1() { delete takeCentralWidget(); }

// The window is the parent of these actions and deletes them. Saving a project, Undo, Redo, Clear,
// Abort and Stop start disabled, as there is nothing yet for them to act on. The menu bar, tool
// bar and tabs share these same objects, so enabling an action once changes it wherever it
// appears.
void TForm1::createActions() {
    OpenDatabaseAction = new QAction(this);
    OpenDatabaseAction->setObjectName(QStringLiteral("OpenDatabaseAction"));
    OpenDatabaseAction->setIcon(velkora::toolIcon(ToolIcon::OpenDataBase));
    OpenAction =
        makeAction(this, "OpenAction", QStringLiteral("&Open data base"),
                   QStringLiteral("Open data base"), QKeySequence(QStringLiteral("Ctrl+O")), true);
    OpenProjectAction =
        makeAction(this, "OpenProjectAction", QStringLiteral("Open project"),
                   QStringLiteral("Open project"), QKeySequence(QStringLiteral("Ctrl+F11")), true);
    SaveProjectAction =
        makeAction(this, "SaveProjectAction", QStringLiteral("Save project"),
                   QStringLiteral("Save project"), QKeySequence(QStringLiteral("Ctrl+S")), false);
    SaveProjectasAction = makeAction(this, "SaveProjectasAction", QStringLiteral("Save project as"),
                                     QStringLiteral("Save project as"),
                                     QKeySequence(QStringLiteral("Ctrl+Alt+S")), false);
    SaveToBitmapAction =
        makeAction(this, "SaveToBitmapAction", QString(), QStringLiteral("Save as a picture"),
                   QKeySequence(QStringLiteral("Shift+Ctrl+S")), true);
    PrintAction = makeAction(this, "PrintAction", QStringLiteral("&Print"), QStringLiteral("Print"),
                             QKeySequence(QStringLiteral("Ctrl+P")), true);
    ExitAction = makeAction(this, "ExitAction", QStringLiteral("E&xit"), QStringLiteral("Exit"),
                            QKeySequence(QStringLiteral("Alt+F4")), true);
    UndoAction = makeAction(this, "UndoAction", QStringLiteral("Undo"), QString(),
                            QKeySequence(QStringLiteral("Ctrl+Z")), false);
    RedoAction = makeAction(this, "RedoAction", QStringLiteral("Redo"), QString(),
                            QKeySequence(QStringLiteral("Shift+Ctrl+Z")), false);
    ClearAction = makeAction(this, "ClearAction", QStringLiteral("Clear"), QString(), {}, false);
    AbortAction = makeAction(this, "AbortAction", QStringLiteral("Abort"), QString(), {}, false);
    SSAction = makeAction(this, "SSAction", QStringLiteral("Stop"), QString(), {}, false);
    OptionsAction =
        makeAction(this, "OptionsAction", QStringLiteral("Options"), QStringLiteral("Options"),
                   QKeySequence(QStringLiteral("Shift+F1")), true);
    mwaction = makeAction(this, "mwaction", QString(), QString(), {}, true);
    HelpAction = makeAction(this, "HelpAction", QString(), QStringLiteral("Help"),
                            QKeySequence(QStringLiteral("F1")), true);
    AboutAction = makeAction(this, "AboutAction", QStringLiteral("&About"), QStringLiteral("About"),
                             QKeySequence(QStringLiteral("Ctrl+A")), true);
    // Checkable, because it shows a state as well as acting. It starts enabled, but
    // connectScalesAction soon sets both its state and its availability from the active page.
    ScalesAction = makeAction(this, "ScalesAction", QString(), QString(), {}, true);
    ScalesAction->setCheckable(true);
    ScalesAction->setIcon(velkora::toolIcon(ToolIcon::Scales));

    OpenAction->setIcon(velkora::toolIcon(ToolIcon::OpenDataBase));
    OpenProjectAction->setIcon(velkora::toolIcon(ToolIcon::OpenProject));
    SaveProjectAction->setIcon(velkora::toolIcon(ToolIcon::SaveProject));
    SaveProjectasAction->setIcon(velkora::toolIcon(ToolIcon::SaveProjectAs));
    SaveToBitmapAction->setIcon(velkora::toolIcon(ToolIcon::SavePicture));
    PrintAction->setIcon(velkora::toolIcon(ToolIcon::Print));
    ExitAction->setIcon(velkora::toolIcon(ToolIcon::Exit));
    UndoAction->setIcon(velkora::toolIcon(ToolIcon::Undo));
    RedoAction->setIcon(velkora::toolIcon(ToolIcon::Redo));
    OptionsAction->setIcon(velkora::toolIcon(ToolIcon::Options));
    mwaction->setIcon(velkora::toolIcon(ToolIcon::ManagementWindow));
    HelpAction->setIcon(velkora::toolIcon(ToolIcon::Help));
    AboutAction->setIcon(velkora::toolIcon(ToolIcon::About));
    // Shortcuts work wherever the focus is in the window, also with the menu bar closed.
    for (QAction* action :
         {OpenAction, OpenProjectAction, SaveProjectAction, SaveProjectasAction, SaveToBitmapAction,
          PrintAction, ExitAction, UndoAction, RedoAction, ClearAction, AbortAction, SSAction,
          OptionsAction, mwaction, HelpAction, AboutAction})
        addAction(action);
}

// The order of the addTab calls fixes the page numbers: Data Base 0, Schedule 1, Phase portrait 2,
// Pseudo-phase 3 and 5 Schedules 4. activeScaledView does arithmetic on these numbers and
// pictureChartOfPage is given them, so a tab moved or inserted here has to be matched there.
void TForm1::createTabs() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    PageControl1->setFont(velkora::designedFont(PageControl1->font()));
    setCentralWidget(PageControl1);

    // The grid's rows are sized before it takes the tab area's font.
    dataBase_ = new DataBaseTab;
    PageControl1->addTab(dataBase_, QStringLiteral("Data Base"));
    // Made between the data tab and the chart tabs: it reads the grid of the first and is handed
    // by reference to the others, so it has to outlive them. The destructor deletes the tabs
    // before the members go.
    columns_ = std::make_unique<ColumnReader>(dataBase_->grid(), board_, this);
    // The Schedule tab receives the edit and animation actions themselves, in this fixed order,
    // and so shares them with the menus.
    schedule_ = new ScheduleTab({UndoAction, RedoAction, ClearAction, AbortAction, SSAction},
                                board_, *columns_, session, PageControl1);
    PageControl1->addTab(schedule_, QStringLiteral("Schedule"));
    phase_ = new PortraitTab(velkora::PortraitKind::Phase, board_, *columns_, PageControl1);
    PageControl1->addTab(phase_, QStringLiteral("Phase portrait"));
    pseudo_ = new PortraitTab(velkora::PortraitKind::PseudoPhase, board_, *columns_, PageControl1);
    PageControl1->addTab(pseudo_, QStringLiteral("Pseudo-phase portait"));
    five_ = new FiveSchedulesTab(board_, *columns_, PageControl1);
    PageControl1->addTab(five_, QStringLiteral("5 Schedules"));
    // The "Data Base" tab has no picture to save.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        SaveToBitmapAction->setEnabled(velkora::pictureChartOfPage(index).has_value());
    });
    // Called after the connection above, so that the move from page 0 to page 1 already sets
    // whether a picture can be saved. createMenus later copies that state to its own item.
    PageControl1->setCurrentIndex(1);  // starts on "Schedule"
    // The tab area is watched as well as the window, so that the charts follow it also when
    // the tool bar is shown or hidden.
    if (QWidget* pages = dataBase_->parentWidget()) pages->installEventFilter(this);
}

// Apart from Save1 and the Tools entries created here, the items are shared actions, so their
// captions, shortcuts and enabled state need no upkeep in the menus. The recent-files menu and the
// reload, range and follow actions have to exist by now, which is why createFileActions runs
// earlier.
void TForm1::createMenus() {
    File1 = menuBar()->addMenu(QStringLiteral("File"));
    File1->setObjectName(QStringLiteral("File1"));
    File1->addAction(OpenAction);
    File1->addAction(OpenProjectAction);
    File1->addAction(OpenDatabaseAction);
    File1->addMenu(RecentMenu);
    File1->addAction(ReloadAction);
    File1->addAction(ReadRangeAction);
    File1->addAction(FollowAction);
    File1->addAction(SaveProjectAction);
    File1->addAction(SaveProjectasAction);
    // The picture item has a caption of its own; it mirrors the action and triggers it. It
    // holds the action's shortcut only while the menu is open, to show it there: a closed menu
    // can leave the focus on the menu bar, where two actions of one shortcut would both be
    // refused as ambiguous.
    Save1 = new QAction(QStringLiteral("&Save as a picture"), File1);
    Save1->setObjectName(QStringLiteral("Save1"));
    Save1->setIcon(SaveToBitmapAction->icon());
    Save1->setStatusTip(SaveToBitmapAction->statusTip());
    // Limits the shortcut to the menu the item stands in, so that it does not compete with the
    // window-wide shortcut of SaveToBitmapAction.
    Save1->setShortcutContext(Qt::WidgetShortcut);
    connect(File1, &QMenu::aboutToShow, Save1,
            [this] { Save1->setShortcut(SaveToBitmapAction->shortcut()); });
    connect(File1, &QMenu::aboutToHide, Save1, [this] { Save1->setShortcut({}); });
    // The present state is copied first, because enabledChanged reports only changes made after
    // the connection.
    Save1->setEnabled(SaveToBitmapAction->isEnabled());
    connect(SaveToBitmapAction, &QAction::enabledChanged, Save1, &QAction::setEnabled);
    connect(Save1, &QAction::triggered, SaveToBitmapAction, &QAction::trigger);
    File1->addAction(Save1);
    File1->addAction(PrintAction);
    File1->addSeparator();
    File1->addAction(ExitAction);

    Edit7 = menuBar()->addMenu(QStringLiteral("Edit"));
    Edit7->setObjectName(QStringLiteral("Edit7"));
    Edit7->addAction(UndoAction);
    Edit7->addAction(RedoAction);

    ools1 = menuBar()->addMenu(QStringLiteral("Tools"));
    ools1->setObjectName(QStringLiteral("ools1"));
    // Created without a caption: showTranslatedTexts gives both tools their text in the current
    // language.
    Converter1 = ools1->addAction(QString());
    Converter1->setObjectName(QStringLiteral("Converter1"));
    Graphmaking1 = ools1->addAction(QString());
    Graphmaking1->setObjectName(QStringLiteral("Graphmaking1"));
    ools1->addAction(mwaction);

    Servise1 = menuBar()->addMenu(QStringLiteral("Service"));
    Servise1->setObjectName(QStringLiteral("Servise1"));
    Servise1->addAction(OptionsAction);

    Help2 = menuBar()->addMenu(QStringLiteral("Help"));
    Help2->setObjectName(QStringLiteral("Help2"));
    Help2->addAction(HelpAction);
    Help2->addAction(AboutAction);
}

// The buttons show icons only, so the actions' tool tips are what names them to the user. The
// bar's own title is set in showTranslatedTexts.
void TForm1::createToolBar() {
    ToolBar1 = addToolBar(QString());
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->addAction(OpenAction);
    ToolBar1->addAction(OpenProjectAction);
    ToolBar1->addAction(OpenDatabaseAction);
    ToolBar1->addSeparator();
    ToolBar1->addAction(SaveProjectAction);
    ToolBar1->addAction(SaveToBitmapAction);
    ToolBar1->addAction(PrintAction);
    ToolBar1->addAction(ScalesAction);
    ToolBar1->addSeparator();
    ToolBar1->addAction(OptionsAction);
    ToolBar1->addAction(mwaction);
    ToolBar1->addAction(HelpAction);
}

// The order of the open filters is part of the logic. A filter's position plus one is the index
// from which kindForFilterIndex finds the reader, so "TXT (*.txt)", the third, stands for 3.
// otherFilterHint goes the opposite way, from a kind to the filter's text. A filter added or moved
// here needs the same change in that mapping.
void TForm1::createDialogs() {
    OpenDialog1 = makeDialog(
        this, "OpenDialog1", QStringLiteral("Open"),
        {QStringLiteral("Excel files (*.xls *.xlsx)"),
         QStringLiteral("VELKORA system data base (*.vsdb)"), QStringLiteral("TXT (*.txt)"),
         QStringLiteral("Measured data (*.csv *.tsv *.txt *.dat *.asc)")},
        QFileDialog::AcceptOpen);
    const QStringList projects = {QStringLiteral("VELKORA system project(*.vsp)")};
    OpenDialog2 = makeDialog(this, "OpenDialog2", QStringLiteral("Open project"), projects,
                             QFileDialog::AcceptOpen);
    SaveDialog2 = makeDialog(this, "SaveDialog2", QStringLiteral("Save project as"), projects,
                             QFileDialog::AcceptSave);
    // A name typed without an ending gets this one: "plan" is saved as "plan.vsp".
    SaveDialog2->setDefaultSuffix(QStringLiteral("vsp"));
    QStringList pictures;
    // Kept in the order of pictureFilters(), since SaveToBitmapActionExecute finds the format by
    // the position of the chosen filter.
    for (const velkora::gui::PictureFilter& picture : velkora::gui::pictureFilters())
        pictures.append(picture.filter);
    // No default suffix: the chart's suffix and the format's extension are added to the name.
    SaveDialog1 =
        makeDialog(this, "SaveDialog1", QStringLiteral("Save"), pictures, QFileDialog::AcceptSave);
    // The picture is written whether the file exists or not (it is not always the chosen one).
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
}

// Runs the dialog from its remembered folder and filter and returns whether a choice was accepted.
// The choice is stored only on acceptance, so Cancel leaves the remembered values alone. Without a
// settings file, or with one that cannot be read, the dialog still works but nothing is restored
// or stored.
bool TForm1::runFileDialog(QFileDialog* dialog) {
    const std::string name = dialog->objectName().toStdString();
    std::optional<velkora::SettingsFile> settings;
    if (velkora::SettingsFile::exists()) {
        try {
            settings.emplace();
        } catch (const std::runtime_error&) {
            // The settings file is reported at start-up; the dialog starts as it is.
        }
    }
    if (settings) {
        // The keys are the dialog's object name plus a suffix, for example "OpenDialog1Folder". A
        // folder that no longer exists is ignored.
        const QString folder =
            QString::fromStdString(settings->value(name + "Folder").value_or(""));
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog->setDirectory(folder);
        // Filters are stored counting from 1. A missing or non-numeric value turns into 0 and
        // fails the range test below, so the dialog keeps its present filter, whereas a stored "2"
        // selects the filter at position 1.
        const int filter =
            QString::fromStdString(settings->value(name + "Filter").value_or("")).toInt();
        if (filter >= 1 && filter <= dialog->nameFilters().size())
            dialog->selectNameFilter(dialog->nameFilters().at(filter - 1));
    }
    if (dialog->exec() != QDialog::Accepted) return false;
    if (settings) {
        // Should the selected filter not be found in the list, indexOf gives -1 and 0 is stored,
        // which the next run ignores.
        const int filter =
            static_cast<int>(dialog->nameFilters().indexOf(dialog->selectedNameFilter())) + 1;
        // The chosen file's folder: the one the dialog shows may not be it when a path was typed.
        const QStringList files = dialog->selectedFiles();
        const QString folder = files.isEmpty() ? dialog->directory().absolutePath()
                                               : QFileInfo(files.first()).absolutePath();
        settings->setValue(name + "Folder", folder.toStdString());
        settings->setValue(name + "Filter", std::to_string(filter));
        try {
            settings->save();
        } catch (const std::runtime_error&) {
            // Not remembered: the settings file says so when the program ends.
        }
    }
    // Reached also when saving the settings failed: the user's choice of a file stands whether or
    // not it could be remembered.
    return true;
}

// ---- Start-up, layout and closing ---------------------------------------------------------

void TForm1::FormCreate(const QString& argument) {
    // The language and the encoding of old texts are known before a file is read, so that an
    // old 8-bit file is decoded as the user chose.
    Form4->readEarlySettings();
    // Both values are read by FormShow, so they are set before the early return below. An argument
    // that names a missing file or a folder opens nothing, yet it still counts as an argument and
    // keeps the Management window from opening at start.
    created_ = true;
    argument_ = argument;
    const QFileInfo file(argument);
    if (argument.isEmpty() || !file.exists() || file.isDir()) return;

    // The file counts as opened only once it has been read: a load that fails throws and
    // leaves the window as it was, and the steps after it are skipped.
    const auto kind = velkora::fileKindOfName(QFile::encodeName(file.fileName()).toStdString());
    const bool project = kind == velkora::FileKind::Project;
    if (project) {
        openProject(argument);  // its record is rebuilt by the replay
    } else if (const auto reader = kind ? velkora::dataBaseKindOf(*kind) : std::nullopt) {
        // With an unknown ending, or a kind that has no data base reader, nothing is read and
        // control goes on to the steps below. Measured data passes through the import window
        // first; the other kinds are read directly.
        std::optional<velkora::DataBase> db;
        if (*reader == velkora::DataBaseKind::Measured) {
            db = importMeasured(argument);
            if (!db) return;  // the import window was cancelled: nothing is opened
        } else {
            db = readDataBase(QFile::encodeName(argument).toStdString(), *reader);
        }
        // The table has to be installed before the selectors are filled, because their entries are
        // taken from its first row.
        installDataBase(std::move(*db));
        ZapolnenieComboboxov();
        board_.offerConstruct(View::Schedule, true);
    }
    if (kind)
        rememberOpened(argument, *kind);
    else
        statusBar()->showMessage(
            tr("%1 was not read: the command line opens only .vsdb, .txt, .xls, .xlsx, .vsp, "
               ".csv, .tsv, .dat and .asc files (the ending all lower or all upper case).")
                .arg(file.fileName()));

    // Whatever the extension, also when no reader took the file, it counts as opened:
    session.dbOpened = true;
    // A project's record was built while the project was opened, so clearing it here would throw
    // it away. For a plain data file the record has to start empty.
    if (!project) session.projectRecord.clear();
    board_.offerConstruct(View::FiveSchedules, true);
    showFileInCaption(argument);
    board_.offerConstruct(View::Phase, true);
    board_.offerConstruct(View::PseudoPhase, true);
    SaveProjectasAction->setEnabled(true);
    SaveProjectAction->setEnabled(false);
}

void TForm1::FormShow() {
    // A setting that cannot be read ends FormShow here: the interface stays English.
    Form4->razm();
    // Only this language value needs a switch, as the interface starts in English.
    if (session.languageName == "Rus") Form4->landvibor(session.languageName);
    // At program start without a command-line argument, the Management window opens over the
    // main window once that is on the screen, as the setting asks.
    if (created_ && argument_.isEmpty() && Form4->managementWindowAtStart()) {
        // mwactionExecute runs a modal window and returns only when that is closed. Called
        // directly, it would hold up the show event and the reports that follow it.
        QTimer::singleShot(0, this, &TForm1::mwactionExecute);
    }
}

// Resizing the tabs can send new Resize events that lead back here through eventFilter. inResize_
// makes such nested calls return at once. The test of PageControl1 covers events that arrive
// before the tabs exist.
void TForm1::FormResize() {
    if (!PageControl1 || inResize_) return;
    inResize_ = true;
    // Every tab has the size of the tab area, also the ones not shown at the moment.
    QWidget* pages = dataBase_->parentWidget();
    // The tab's parent is the page area inside the tab widget. Should the tab have no parent, its
    // own geometry serves as the size for the others.
    const QRect area = pages ? pages->contentsRect() : dataBase_->geometry();
    for (int i = 0; i < PageControl1->count(); ++i) {
        QWidget* tab = PageControl1->widget(i);
        if (tab->geometry() != area) tab->setGeometry(area);
    }
    // The charts are laid out after the sizes are set, and hidden tabs too, so that a tab already
    // fits when the user switches to it.
    schedule_->layOut();
    phase_->layOut();
    pseudo_->layOut();
    five_->layOut();
    inResize_ = false;
}

void TForm1::FormClose() {
    // A store that cannot be written is reported once; the window closes all the same.
    velkora::runReportingErrors([this] { Form4->storeSettings(); });
}

// Goes through closeEvent, so leaving by the menu stores the settings just as closing the window
// does.
void TForm1::ExitActionExecute() { close(); }

void TForm1::OptionsActionExecute() {
    Form4->winId();  // the window exists, so that it can stay above this one
    if (windowHandle()) Form4->windowHandle()->setTransientParent(windowHandle());
    Form4->setWindowModality(Qt::ApplicationModal);
    // Centres the window over this one by subtracting half its size from the centre point. With
    // this window centred at (900, 500) and a Form4 of 400 by 300, whose own centre is (199, 149),
    // the top left corner goes to (701, 351).
    Form4->move(frameGeometry().center() - Form4->rect().center());
    Form4->exec();
}

void TForm1::AboutActionExecute() { AboutBox->exec(); }

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

// FormShow belongs to the first show only. Spontaneous events come from the window system, for
// example when a minimised window is restored, and are passed over like later shows.
void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    try {
        FormShow();
    } catch (...) {
        // No exception may leave an event handler and travel through Qt's event loop, so whatever
        // FormShow throws becomes a message here. A report function set beforehand takes the
        // message in place of the report window.
        const QString message = velkora::errorMessage(std::current_exception());
        if (startUpReport_)
            startUpReport_(message);
        else
            velkora::showErrorReportWhenShown(this, message);
    }
    // Stands outside the try block, so this report appears even when FormShow failed. The exchange
    // empties the text as it is taken, so it is not shown twice.
    if (!leftOutReport_.empty())
        velkora::showErrorReportWhenShown(
            this, QString::fromStdString(std::exchange(leftOutReport_, {})));
}

// Has an effect only if set before the first show, since showEvent consults it just that once.
void TForm1::setStartUpReport(std::function<void(const QString&)> report) {
    startUpReport_ = std::move(report);
}

// Closing is accepted without a question. The settings are stored first, while the window and
// Form4 still exist.
void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The area already has its new geometry when its Resize event arrives, so FormResize can
    // measure it here, before the area itself handles the event.
    if (event->type() == QEvent::Resize && PageControl1 && watched == dataBase_->parentWidget())
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

// ---- The data base: opening, selectors, column series ------------------------------------

const velkora::DataTable& TForm1::table() const { return dataBase_->table(); }

void TForm1::OpenActionExecute() {
    if (!runFileDialog(OpenDialog1)) return;
    const QStringList files = OpenDialog1->selectedFiles();
    if (files.isEmpty()) return;
    // Counts from 1, as kindForFilterIndex expects: the first filter gives 1, and a filter not
    // found gives 0.
    const int filterIndex =
        static_cast<int>(OpenDialog1->nameFilters().indexOf(OpenDialog1->selectedNameFilter())) + 1;
    // A file is remembered only once it was really opened. A cancelled import returns false, and a
    // failed read leaves by its exception; both skip the lines below.
    if (!openDataBase(files.first(), filterIndex)) return;
    if (const auto kind = velkora::kindForFilterIndex(filterIndex))
        rememberOpened(files.first(), velkora::fileKindOf(*kind));
}

// An index without a reader throws before the file or the present data base is touched.
bool TForm1::openDataBase(const QString& path, int filterIndex) {
    const auto kind = velkora::kindForFilterIndex(filterIndex);
    if (!kind) throw std::invalid_argument("No data base reader for the chosen file type.");
    return openDataBaseOfKind(path, *kind);
}

bool TForm1::openDataBaseOfKind(const QString& path, velkora::DataBaseKind kind) {
    // The file is read into a new data base before anything is emptied; measured data through
    // the import window, whose Cancel changes nothing.
    const std::string file = QFile::encodeName(path).toStdString();
    std::optional<velkora::DataBase> imported;
    // The assignment inside the condition runs only for measured data. An empty result means the
    // import was cancelled, and the previous data base stays as it is.
    if (kind == velkora::DataBaseKind::Measured && !(imported = importMeasured(path))) return false;
    velkora::DataBase db;
    try {
        db = imported ? std::move(*imported) : readDataBase(file, kind);
    } catch (const velkora::LoadError& e) {
        // Rethrown with the original text first. otherFilterHint returns an empty string when it
        // has nothing to suggest, so the message is then unchanged. Errors of the measured import
        // arise before this block and get no hint.
        throw velkora::LoadError(e.what() + otherFilterHint(file, kind));
    }
    // Up to this point nothing of the open data base has changed, so any failure above leaves the
    // window as it was.
    showOpenedDataBase(std::move(db), QFileInfo(path).fileName());
    return true;
}

void TForm1::showOpenedDataBase(velkora::DataBase db, const QString& shownName) {
    // Every animation ends as its Abort would end it, and both portraits are emptied.
    abortAnimations();
    ClearC2C3();
    // With no earlier data base there is no Schedule to clear. Otherwise Clear runs while the old
    // table is still installed, and Redo is then disabled, so that nothing drawn from the old
    // table can be brought back over the new one.
    if (session.dbOpened) {
        ClearAction->trigger();  // the Schedule's Clear; nothing while disabled
        RedoAction->setEnabled(false);
    }
    installDataBase(std::move(db));  // replaces the previous table as a whole
    rememberDatabaseSource(std::nullopt);
    ZapolnenieComboboxov();          // replaces the selectors' entries
    offerConstructs();
    session.dbOpened = true;
    captionFile_ = shownName;
    showCaption();
    board_.setLanguageEnabled(true);
    // A new, empty project record.
    session.projectRecord.clear();
    // Dropped together with the record, so that the new record is not tied to the file of the
    // project opened before.
    session.projectFileName.clear();
    SaveProjectasAction->setEnabled(true);
}

// Returns text only when the content is recognised as a kind other than the chosen one. The filter
// index counts from 1 and the list from 0, hence the subtraction: index 3 gives position 2, and
// the message names "TXT (*.txt)". value() returns an empty string for a position outside the
// list, where at() would fail.
std::string TForm1::otherFilterHint(const std::string& path, velkora::DataBaseKind chosen) const {
    const auto recognised = velkora::recognisedKind(path);
    if (!recognised || *recognised == chosen) return {};
    const QString filter =
        OpenDialog1->nameFilters().value(velkora::filterIndexForKind(*recognised) - 1);
    return " By its content it is read with the file type \"" + filter.toStdString() + "\".";
}

// The number format and the decoding are fixed before reading begins, so the reading function
// needs nothing from the window. readDataBaseFile_ is the replaceable step that does the actual
// reading.
velkora::DataBase TForm1::readDataBase(const std::string& path, velkora::DataBaseKind kind) {
    const velkora::NumberFormat format = velkora::numberFormatFromLocale();
    const velkora::TextDecoding decoding = textDecoding();
    return readBeside<velkora::DataBase>(
        [&] { return readDataBaseFile_(path, kind, format, decoding); });
}

template <typename Result>
Result TForm1::readBeside(const std::function<Result()>& read) {
    // The caption follows the language Form4 is showing now, which is looked up anew for each
    // read.
    const QString cancel =
        Form4->russianShown() ? QStringLiteral("Отмена") : QStringLiteral("Cancel");
    return velkora::gui::readBeside<Result>(*this, cancel, read);
}
// The template's body stands in this source file, so the result types needed by other source files
// are instantiated here. A further type used elsewhere needs its own line, or the program will not
// link. The DataBase version arises from its uses below and above.
template velkora::ProjectFile TForm1::readBeside(const std::function<velkora::ProjectFile()>&);
template velkora::sql::ReadResult TForm1::readBeside(
    const std::function<velkora::sql::ReadResult()>&);

std::optional<velkora::DataBase> TForm1::importMeasured(const QString& path) {
    velkora::gui::MeasuredImportWindow window(path, textDecoding(), session.languageName == "Rus",
                                              this);
    // Called before exec, which does not return until the window is closed; this is the last point
    // at which the hook can reach an open window.
    if (importWindowShown_) importWindowShown_(window);
    if (window.exec() != QDialog::Accepted) return std::nullopt;
    velkora::DataBase db = readMeasured(path, window.options());
    // Stored only after the read succeeded: a read that throws leaves the options of the last
    // successful import in place.
    importedOptions_ = window.options();
    return db;
}

// Reads with options already decided and shows no import window. Too great a length and lack of
// memory are turned into LoadError with the file's name, so that callers meet them as ordinary
// loading failures; other exceptions pass through unchanged.
velkora::DataBase TForm1::readMeasured(const QString& path,
                                       const velkora::MeasuredOptions& options) {
    const std::string file = QFile::encodeName(path).toStdString();
    const QString name = QFileInfo(path).fileName();
    const velkora::TextDecoding decoding = textDecoding();
    try {
        // Beside the window, with its progress and Cancel, as a file of the other kinds.
        return readBeside<velkora::DataBase>(
            [&] { return velkora::readMeasuredFile(file, options, decoding).db; });
    } catch (const std::length_error& e) {
        throw velkora::LoadError("\"" + name.toStdString() + "\" cannot be opened: " + e.what() +
                                 ".");
    } catch (const std::bad_alloc&) {
        throw velkora::LoadError("\"" + name.toStdString() +
                                 "\" is too large to open in the memory available.");
    }
}

// Built from the current settings at each call, so a change of encoding or language applies to the
// next file read.
velkora::TextDecoding TForm1::textDecoding() const {
    return {Form4->oldTextEncoding(), session.languageName == "Rus"};
}

void TForm1::installDataBase(velkora::DataBase db) {
    // The counts are copied before the move below, after which db no longer holds the table.
    session.dbColCount = db.dbColCount;
    session.dbRowCount = db.dbRowCount;
    dataBase_->setDataBase(std::move(db));
}

void TForm1::showFileInCaption(const QString& path) {
    captionFile_ = QFileInfo(path).fileName();
    showCaption();
}

// The file name is kept apart from the title, so a change of language can rebuild the title
// without knowing the path. With no file the program's name stands alone; otherwise the two are
// joined by " - ".
void TForm1::showCaption() {
    const QString program = tr("\"VELKORA\" system");
    setWindowTitle(captionFile_.isEmpty() ? program
                                          : program + QStringLiteral(" - ") + captionFile_);
}

// Runs once from the constructor and again on each change of language. A text passed through tr
// only where its item is created would keep the old language, so new translated captions belong
// here.
void TForm1::showTranslatedTexts() {
    OpenDatabaseAction->setText(tr("Open from &database…"));
    OpenDatabaseAction->setStatusTip(
        tr("Read a PostgreSQL or SQLite table or query as the data base"));
    SaveToBitmapAction->setText(tr("&Save to file"));
    mwaction->setText(tr("Management window"));  // its tool tip as well
    HelpAction->setText(tr("VELKORA system help"));
    ScalesAction->setText(tr("Scales: numbers on the axes"));
    Converter1->setText(tr("VELKORA converter"));
    Graphmaking1->setText(tr("Graph making"));
    ToolBar1->setWindowTitle(tr("ToolBar1"));
    // The menu item's hint is the action's, which the language file gives.
    Save1->setStatusTip(SaveToBitmapAction->statusTip());
    showCaption();
}

// The texts are renewed here because Qt does not translate strings already set on an action or a
// window.
void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) showTranslatedTexts();
    QMainWindow::changeEvent(event);
}

void TForm1::offerConstructs() {
    for (View view : {View::Schedule, View::Phase, View::PseudoPhase, View::FiveSchedules})
        board_.offerConstruct(view, true);
}

// Row 0 of the table holds the column names. The two lists run in parallel: entry c of textColumns
// tells whether column c, named by headers entry c, holds text. All four chart tabs receive the
// same lists, so a column has the same position in each of them. A table without columns gives
// empty lists.
void TForm1::ZapolnenieComboboxov() {
    const velkora::DataTable& data = table();
    QStringList headers;
    headers.reserve(static_cast<qsizetype>(data.columnCount()));
    std::vector<bool> textColumns(data.columnCount());
    for (std::size_t c = 0; c < data.columnCount(); ++c) {
        headers.append(velkora::GridModel::shownText(data.cell(c, 0)));
        textColumns[c] = dataBase_->grid().columnInfo(c).kind == velkora::ColumnKind::Text;
    }
    schedule_->setColumnNames(headers, textColumns);
    phase_->setColumnNames(headers, textColumns);
    pseudo_->setColumnNames(headers, textColumns);
    five_->setColumnNames(headers, textColumns);
}

std::optional<velkora::ColumnSeries> TForm1::CM(int combo) { return columns_->read(combo); }

void TForm1::setNoNumberReport(std::function<void(const std::string&)> report) {
    columns_->setNoNumberReport(std::move(report));
}

// Touches the two portraits only; the Schedule is emptied through ClearAction instead.
void TForm1::ClearC2C3() {
    phase_->clearPortrait();
    pseudo_->clearPortrait();
}

// The one place where every view's animation is ended, so that no later tick draws a
// construction of the previous table.
void TForm1::abortAnimations() {
    AbortAction->trigger();  // the Schedule's Abort, available only while it animates
    phase_->abort();
    pseudo_->abort();
    five_->abort();
}

// ---- Pictures and printing -------------------------------------------------------------------

QCustomPlot* TForm1::pictureChart(velkora::PictureChart chart) const {
    // The 5 Schedules view consists of several widgets and has no single chart, so it gives null.
    // Callers have to test the result or handle that view first.
    switch (chart) {
        case velkora::PictureChart::Schedule:
            return schedule_->mainChart();
        case velkora::PictureChart::Phase:
            return phase_->mainChart();
        case velkora::PictureChart::PseudoPhase:
            return pseudo_->mainChart();
        case velkora::PictureChart::FiveSchedules:
            break;
    }
    return nullptr;
}

// Null on a page without a picture, such as Data Base, and also on 5 Schedules.
QCustomPlot* TForm1::activeChart() const {
    const auto chart = velkora::pictureChartOfPage(PageControl1->currentIndex());
    return chart ? pictureChart(*chart) : nullptr;
}

void TForm1::SaveToBitmapActionExecute() {
    if (!runFileDialog(SaveDialog1)) return;
    const QStringList files = SaveDialog1->selectedFiles();
    if (files.isEmpty()) return;
    // The page decides what is saved, and a page without a picture ends the action here. The
    // dialog is modal, so the page is still the one the user was looking at.
    const auto chart = velkora::pictureChartOfPage(PageControl1->currentIndex());
    if (!chart) return;
    const QList<velkora::gui::PictureFilter> filters = velkora::gui::pictureFilters();
    const qsizetype filter = SaveDialog1->nameFilters().indexOf(SaveDialog1->selectedNameFilter());
    // The position is valid in both lists because createDialogs filled the dialog from the same
    // pictureFilters(). If the filter is not found, the picture is written as a bitmap.
    const velkora::PictureFormat format =
        filter < 0 ? velkora::PictureFormat::Bmp : filters.at(filter).format;
    const QString name = QString::fromStdString(
        velkora::pictureFileName(files.first().toStdString(), *chart, format));
    // This view has to be dealt with before the other branch, which dereferences pictureChart and
    // would meet null here.
    if (*chart == velkora::PictureChart::FiveSchedules)
        velkora::gui::saveWidgetsPicture(five_->pictureWidgets(), name, format);
    else
        velkora::gui::saveChartPicture(*pictureChart(*chart), name, format);
}

// Tested before a printer is asked for, so on Data Base and 5 Schedules the command does nothing.
void TForm1::PrintActionExecute() {
    if (!activeChart()) return;
    printActiveChart(*velkora::gui::defaultPrinter());
}

// Takes the printer from the caller, so the drawing does not depend on the default one. It repeats
// the test for a chart because it can be called without PrintActionExecute.
void TForm1::printActiveChart(QPrinter& printer) {
    const auto chart = velkora::pictureChartOfPage(PageControl1->currentIndex());
    if (!chart || !pictureChart(*chart)) return;
    // The job's name in the printer's queue.
    printer.setDocName(programTitle() + QStringLiteral(" - ") +
                       PageControl1->tabText(PageControl1->currentIndex()));
    velkora::gui::printChart(*pictureChart(*chart), velkora::printMargins(*chart), printer);
}

// ---- The Management window ------------------------------------------------------------------

void TForm1::mwactionExecute() {
    // The box is set from the stored setting each time, before the modal exec, so it shows the
    // present value even when the setting was changed elsewhere since the last opening.
    Form5->CheckBox1->setChecked(Form4->managementWindowAtStart());
    Form5->exec();
}
