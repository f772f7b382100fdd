// TForm1, the main window: tool bar, menus, actions, dialogs, the five tabs of
// PageControl1 with every designed control under its designed name, the timers, and the
// handlers of the application shell and of opening a data base.
//
// Every control is a public member named as designed, so that view code in other files
// (views/schedule_view.cpp and so on) reaches the controls of its tab without changing this
// window: Chart1, consGraph, UpDown2, Timer1, UndoAction, ... The shared non-window state is
// `session`.
//
// What is still to come is marked in main_window.cpp where it plugs in: the Options and
// Management windows, the about box, the language files and the project file.
#pragma once

#include <QMainWindow>
#include <QString>

#include "data/data_base.h"
#include "data/data_table.h"
#include "data/number_format.h"
#include "data/session_state.h"

class QAction;
class QCheckBox;
class QComboBox;
class QCustomPlot;
class QFileDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTableView;
class QTimer;
class QToolBar;

namespace velkora {
class ClickLabel;
class GridModel;
class UpDown;
struct AnimationStep;
struct ScheduleCurve;
namespace gui {
class PortraitView;
class ScheduleView;
}  // namespace gui
}  // namespace velkora

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- Start-up, layout and closing -------------------------------------------------------
    // Step B: argument is the first command-line argument (empty when there is none). A load
    // that fails throws LoadError and leaves the window as it was.
    void FormCreate(const QString& argument);
    // Step C; runs when the window is first shown.
    void FormShow();
    // Step D, the layout of the charts and their labels; runs on every change of the window's
    // (and the tab area's) size and may be called directly (the Options window does).
    void FormResize();
    // Runs when the window closes.
    void FormClose();
    void ExitActionExecute();
    void OptionsActionExecute();
    void AboutActionExecute();

    // ---- Data base ---------------------------------------------------------------------------
    // Shows OpenDialog1 and opens the chosen file with the reader of the chosen filter.
    void OpenActionExecute();
    // What OpenActionExecute does after its dialog: filterIndex counts the dialog's filters
    // from 1 (1 workbooks, 2 .vsdb, 3 .txt) and chooses the reader. All or nothing: the file is
    // read first; when that fails the LoadError propagates (to the general error report) and
    // the table, selectors, caption and project record stay exactly as they were.
    void openDataBase(const QString& path, int filterIndex);
    // Fills the nine column selectors from the header row (the selectors must be empty).
    void ZapolnenieComboboxov();
    // Turns column `combo` into session.columnData, pointCount and columnAbsMax; a column
    // without numbers shows "There is no number in column!" and sets session.columnError. A
    // cell that is not a number throws DataError (the general error report shows it) and leaves
    // the session as it was.
    void CM(int combo);

    // ---- The "Schedule" tab (defined in views/schedule_view.cpp) ---------------------------
    void consGraphClick();
    velkora::AnimationStep Timer1Timer();
    void timerend();
    void SSActionExecute();
    void AbortActionExecute();
    void UndoActionExecute();
    void RedoActionExecute();
    void ClearActionExecute();
    void CheckBox1Click(bool checked);
    void TrackBar1Change(int position);
    void UpDown2MouseDown();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Chart1Zoom();
    void Chart1UndoZoom();
    // The Schedule tab's chart slots, layers and animation.
    velkora::gui::ScheduleView* scheduleView = nullptr;

    // ---- Phase and Pseudo-phase portraits (defined in views/portrait_view.cpp) -------------
    void Button5Click();
    void Button3Click();
    void Button4Click();
    velkora::AnimationStep Timer2Timer();
    void CheckBox2Click(bool checked);
    void CheckBox4Click(bool checked);
    void CheckBox6Click(bool checked);
    void CheckBox7Click(bool checked);
    void RadioButton4Click();
    void RadioButton5Click();
    void UpDown3MouseDown();
    void TrackBar2Change(int position);
    void Chart2Zoom();
    void Chart2UndoZoom();
    void Button6Click();
    void Button8Click();
    void Button7Click();
    velkora::AnimationStep Timer3Timer();
    void timerend2();
    void CheckBox3Click(bool checked);
    void CheckBox8Click(bool checked);
    void CheckBox9Click(bool checked);
    void CheckBox10Click(bool checked);
    void RadioButton6Click();
    void RadioButton7Click();
    void UpDown1MouseDown();
    void TrackBar3Change(int position);
    void Chart3Zoom();
    void Chart3UndoZoom();
    // Empties both portraits; a portrait being animated is aborted first.
    void ClearC2C3();
    // Shows or hides the companion chart with its "Properties" group ("Show 2 schedules") and
    // lays the window out again.
    void showPhaseSchedules(bool shown);
    void showPseudoPhaseSchedules(bool shown);
    velkora::gui::PortraitView* phaseView = nullptr;
    velkora::gui::PortraitView* pseudoView = nullptr;

    // The loaded table (the store behind StringGrid1).
    const velkora::DataTable& table() const;
    // The number format of the user's regional settings, handed to every core call.
    velkora::NumberFormat numberFormat() const;

    // The state shared by the views and the data base.
    velkora::SessionState session;

    // ---- Actions (ActionList1) ------------------------------------------------------------
    QAction* OpenAction = nullptr;
    QAction* OpenProjectAction = nullptr;
    QAction* SaveProjectAction = nullptr;
    QAction* SaveProjectasAction = nullptr;
    QAction* SaveToBitmapAction = nullptr;
    QAction* PrintAction = nullptr;
    QAction* ExitAction = nullptr;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    QAction* ClearAction = nullptr;
    QAction* AbortAction = nullptr;
    QAction* SSAction = nullptr;
    QAction* OptionsAction = nullptr;
    QAction* mwaction = nullptr;
    QAction* HelpAction = nullptr;
    QAction* AboutAction = nullptr;

    // ---- Menus and tool bar ---------------------------------------------------------------
    QToolBar* ToolBar1 = nullptr;
    QMenu* File1 = nullptr;     // "File"
    QMenu* Edit7 = nullptr;     // "Edit"
    QMenu* ools1 = nullptr;     // "Tools"
    QMenu* Servise1 = nullptr;  // "Service"
    QMenu* Help2 = nullptr;     // "Help"
    // The File menu's item for SaveToBitmapAction, captioned "&Save as a picture"; it follows
    // the action's enabled state and triggers it.
    QAction* Save1 = nullptr;
    QAction* Converter1 = nullptr;    // "VELKORA converter"
    QAction* Graphmaking1 = nullptr;  // "Graph making"
    QMenu* PopupMenu1 = nullptr;      // context menu of Chart1

    // ---- Dialogs --------------------------------------------------------------------------
    QFileDialog* OpenDialog1 = nullptr;  // "Open": workbooks, data bases, text
    QFileDialog* OpenDialog2 = nullptr;  // "Open project"
    QFileDialog* SaveDialog2 = nullptr;  // "Save project as"
    QFileDialog* SaveDialog1 = nullptr;  // "Save": bitmap pictures

    // ---- Timers (all stopped at start) ----------------------------------------------------
    QTimer* Timer1 = nullptr;  // Schedule
    QTimer* Timer2 = nullptr;  // Phase portrait
    QTimer* Timer3 = nullptr;  // Pseudo-phase portrait
    QTimer* Timer4 = nullptr;  // 5 Schedules, "No" and "LSM"
    QTimer* Timer5 = nullptr;  // 5 Schedules, "Spline"

    // ---- PageControl1 ---------------------------------------------------------------------
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;  // "Data Base"
    QWidget* TabSheet2 = nullptr;  // "Schedule"
    QWidget* TabSheet3 = nullptr;  // "Phase portrait"
    QWidget* TabSheet4 = nullptr;  // "Pseudo-phase portait"
    QWidget* TabSheet5 = nullptr;  // "5 Schedules"

    // "Data Base"
    QTableView* StringGrid1 = nullptr;
    velkora::GridModel* gridModel = nullptr;

    // "Schedule"
    QComboBox* ComboBox1 = nullptr;
    QGroupBox* GroupBox5 = nullptr;        // "Smoothing"
    QRadioButton* RadioButton3 = nullptr;  // "No"
    QRadioButton* RadioButton1 = nullptr;  // "LSM"
    QRadioButton* RadioButton2 = nullptr;  // "Spline"
    QGroupBox* GroupBox2 = nullptr;        // the buttons; 102 high, 149 with "Animate:"
    QPushButton* consGraph = nullptr;      // "Construct"
    QPushButton* BClear = nullptr;         // ClearAction
    QPushButton* BStartStop = nullptr;     // SSAction
    QPushButton* Button1 = nullptr;        // AbortAction
    QCheckBox* CheckBox5 = nullptr;        // "Derivative"
    velkora::UpDown* UpDown2 = nullptr;
    QLabel* Label11 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Animate:"
    QSlider* TrackBar1 = nullptr;
    QLabel* Label12 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* GroupBox3 = nullptr;  // "Schedule info"
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QCustomPlot* Chart1 = nullptr;
    QPushButton* Button2 = nullptr;  // hidden, no handler

    // "Phase portrait"
    QComboBox* ComboBox2 = nullptr;
    QGroupBox* GroupBox6 = nullptr;        // "Smoothing"
    QRadioButton* RadioButton4 = nullptr;  // "LSM"
    QRadioButton* RadioButton5 = nullptr;  // "Spline"
    QGroupBox* GroupBox1 = nullptr;        // the buttons; 94 high
    QPushButton* Button5 = nullptr;        // "Construct"
    QPushButton* Button3 = nullptr;        // "Stop"
    QPushButton* Button4 = nullptr;        // "Abort"
    QLabel* Label3 = nullptr;              // "LSM degree"
    velkora::UpDown* UpDown3 = nullptr;
    QLabel* Label13 = nullptr;
    QCheckBox* CheckBox2 = nullptr;  // "Animate:"
    QSlider* TrackBar2 = nullptr;
    QLabel* Label14 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QCustomPlot* Chart2 = nullptr;
    QLabel* Label1 = nullptr;         // inside Chart2, vertical axis
    QLabel* Label2 = nullptr;         // inside Chart2, horizontal axis
    QLabel* Label32 = nullptr;        // red legend of Chart9
    QLabel* Label33 = nullptr;        // blue legend of Chart9
    QCustomPlot* Chart9 = nullptr;    // bottom-aligned, hidden
    QGroupBox* GroupBox10 = nullptr;  // "Properties", hidden
    QCheckBox* CheckBox4 = nullptr;   // "Fat portait"
    QCheckBox* CheckBox6 = nullptr;   // "Fat red schedule"
    QCheckBox* CheckBox7 = nullptr;   // "Fat blue schedule"

    // "Pseudo-phase portait"
    QLabel* Label9 = nullptr;  // "X - "
    QComboBox* ComboBox3 = nullptr;
    QLabel* Label10 = nullptr;  // "Y - "
    QComboBox* ComboBox4 = nullptr;
    QGroupBox* GroupBox7 = nullptr;        // "Smoothing"
    QRadioButton* RadioButton6 = nullptr;  // "LSM"
    QRadioButton* RadioButton7 = nullptr;  // "Spline"
    QGroupBox* GroupBox4 = nullptr;        // the buttons; 93 high
    QPushButton* Button6 = nullptr;        // "Construct"
    QPushButton* Button7 = nullptr;        // "Abort"
    QPushButton* Button8 = nullptr;        // "Stop"
    QLabel* Label8 = nullptr;              // "LSM degree"
    velkora::UpDown* UpDown1 = nullptr;
    QLabel* Label15 = nullptr;
    QCheckBox* CheckBox3 = nullptr;  // "Animate"
    QSlider* TrackBar3 = nullptr;
    QLabel* Label16 = nullptr;
    QProgressBar* ProgressBar3 = nullptr;
    QCustomPlot* Chart3 = nullptr;
    QLabel* Label22 = nullptr;        // inside Chart3, vertical axis (Y)
    QLabel* Label23 = nullptr;        // inside Chart3, horizontal axis (X)
    QLabel* Label34 = nullptr;        // red legend of Chart10
    QLabel* Label35 = nullptr;        // blue legend of Chart10
    QCustomPlot* Chart10 = nullptr;   // bottom-aligned, hidden
    QGroupBox* GroupBox11 = nullptr;  // "Properties", hidden
    QCheckBox* CheckBox8 = nullptr;   // "Fat portait"
    QCheckBox* CheckBox9 = nullptr;   // "Fat red schedule"
    QCheckBox* CheckBox10 = nullptr;  // "Fat blue schedule"

    // "5 Schedules"
    QComboBox* ComboBox5 = nullptr;
    QComboBox* ComboBox6 = nullptr;
    QComboBox* ComboBox7 = nullptr;
    QComboBox* ComboBox8 = nullptr;
    QComboBox* ComboBox9 = nullptr;
    QGroupBox* GroupBox8 = nullptr;         // "Smoothing"
    QRadioButton* RadioButton8 = nullptr;   // "No"
    QRadioButton* RadioButton9 = nullptr;   // "LSM"
    QRadioButton* RadioButton10 = nullptr;  // "Spline"
    QGroupBox* GroupBox9 = nullptr;         // the buttons
    QPushButton* Button9 = nullptr;         // "Construct"
    QPushButton* Button10 = nullptr;        // "Stop"
    QPushButton* Button11 = nullptr;        // "Abort"
    QLabel* Label17 = nullptr;              // "LSM degree"
    velkora::UpDown* UpDown4 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label18 = nullptr;  // "Animate"
    QSlider* TrackBar4 = nullptr;
    QLabel* Label21 = nullptr;
    QProgressBar* ProgressBar4 = nullptr;
    QLabel* Label20 = nullptr;  // "T= 0 s."
    QCustomPlot* Chart4 = nullptr;
    QCustomPlot* Chart5 = nullptr;
    QCustomPlot* Chart6 = nullptr;
    QCustomPlot* Chart7 = nullptr;
    QCustomPlot* Chart8 = nullptr;
    // Name and maximum labels beside each chart (clickable).
    velkora::ClickLabel* Label6 = nullptr;
    velkora::ClickLabel* Label7 = nullptr;
    velkora::ClickLabel* Label24 = nullptr;
    velkora::ClickLabel* Label25 = nullptr;
    velkora::ClickLabel* Label26 = nullptr;
    velkora::ClickLabel* Label27 = nullptr;
    velkora::ClickLabel* Label28 = nullptr;
    velkora::ClickLabel* Label29 = nullptr;
    velkora::ClickLabel* Label30 = nullptr;
    velkora::ClickLabel* Label31 = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createDialogs();
    void createTimers();
    void createDataBaseTab();
    void createScheduleTab();
    void setUpScheduleView();
    void setUpPortraitViews();
    void createPhaseTab();
    void createPseudoPhaseTab();
    void createFiveSchedulesTab();
    void layOutPortrait(QWidget* tab, QCustomPlot* chart, QCustomPlot* companion, QLabel* redLabel,
                        QLabel* blueLabel, QGroupBox* properties, QLabel* verticalLabel,
                        QLabel* horizontalLabel);

    // Puts a successfully read data base into the grid and the session.
    void installDataBase(velkora::DataBase db);
    // The caption naming the file: "\"VELKORA\" system - " and the name without its folder.
    void showFileInCaption(const QString& path);

    bool shown_ = false;
    bool inResize_ = false;
};
