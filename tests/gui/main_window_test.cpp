// The main window at start: designed names, captions, actions, menus, tool bar,
// dialogs, tabs and the initial states of the controls.

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "views/controls.h"
#include "views/five_schedules_tab.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_tab.h"
#include "window_controls.h"

using velkora::test::findNamed;

namespace {

QStringList actionTexts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

using Ui = velkora::test::WindowControls;

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void designedNamesExist_data();
    void designedNamesExist();
    void caption();
    void actions_data();
    void actions();
    void constructStopAndAbortButtonsAreDisabled();
    void actionButtonsFollowTheirActions();
    void menus();
    void popupMenuOfChart1();
    void toolBar();
    void dialogs();
    void tabs();
    void initialStatesOfTheControls();
    void chartsAndHiddenParts();
    void timersAreStopped();
    void gridStartsAsOneEmptyCell();
};

void MainWindowTest::designedNamesExist_data() {
    QTest::addColumn<QString>("name");
    const char* names[] = {
        // actions, menus, tool bar, dialogs, timers
        "OpenAction", "OpenProjectAction", "SaveProjectAction", "SaveProjectasAction",
        "SaveToBitmapAction", "PrintAction", "ExitAction", "UndoAction", "RedoAction",
        "ClearAction", "AbortAction", "SSAction", "OptionsAction", "mwaction", "HelpAction",
        "AboutAction", "ToolBar1", "File1", "Edit7", "ools1", "Servise1", "Help2", "Save1",
        "Converter1", "Graphmaking1", "PopupMenu1", "OpenDialog1", "OpenDialog2", "SaveDialog1",
        "SaveDialog2", "Timer1", "Timer2", "Timer3", "Timer4", "Timer5", "PageControl1",
        "TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5",
        // Data Base
        "StringGrid1",
        // Schedule
        "ComboBox1", "GroupBox5", "RadioButton1", "RadioButton2", "RadioButton3", "GroupBox2",
        "consGraph", "BClear", "BStartStop", "Button1", "CheckBox5", "UpDown2", "Label11",
        "CheckBox1", "TrackBar1", "Label12", "ProgressBar1", "GroupBox3", "Label4", "Label5",
        "Chart1", "Button2",
        // Phase portrait
        "ComboBox2", "GroupBox6", "RadioButton4", "RadioButton5", "GroupBox1", "Button5", "Button3",
        "Button4", "Label3", "UpDown3", "Label13", "CheckBox2", "TrackBar2", "Label14",
        "ProgressBar2", "Chart2", "Label1", "Label2", "Label32", "Label33", "Chart9", "GroupBox10",
        "CheckBox4", "CheckBox6", "CheckBox7",
        // Pseudo-phase portrait
        "Label9", "ComboBox3", "Label10", "ComboBox4", "GroupBox7", "RadioButton6", "RadioButton7",
        "GroupBox4", "Button6", "Button7", "Button8", "Label8", "UpDown1", "Label15", "CheckBox3",
        "TrackBar3", "Label16", "ProgressBar3", "Chart3", "Label22", "Label23", "Label34",
        "Label35", "Chart10", "GroupBox11", "CheckBox8", "CheckBox9", "CheckBox10",
        // 5 Schedules
        "ComboBox5", "ComboBox6", "ComboBox7", "ComboBox8", "ComboBox9", "GroupBox8",
        "RadioButton8", "RadioButton9", "RadioButton10", "GroupBox9", "Button9", "Button10",
        "Button11", "Label17", "UpDown4", "Label19", "Label18", "TrackBar4", "Label21",
        "ProgressBar4", "Label20", "Chart4", "Chart5", "Chart6", "Chart7", "Chart8", "Label6",
        "Label7", "Label24", "Label25", "Label26", "Label27", "Label28", "Label29", "Label30",
        "Label31"};
    for (const char* name : names) QTest::newRow(name) << QString::fromLatin1(name);
}

void MainWindowTest::designedNamesExist() {
    QFETCH(QString, name);
    TForm1 form;
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    const QList<QObject*> found = form.findChildren<QObject*>(name);
    QCOMPARE(found.size(), 1);
}

void MainWindowTest::caption() {
    TForm1 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system"));
    QCOMPARE(form.minimumSize(), QSize(800, 500));
}

void MainWindowTest::actions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    auto row = [](const char* name, const char* caption, const char* hint, const char* shortcut,
                  bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                            << QString::fromLatin1(hint) << QString::fromLatin1(shortcut)
                            << enabled;
    };
    row("OpenAction", "&Open data base", "Open data base", "Ctrl+O", true);
    row("OpenProjectAction", "Open project", "Open project", "Ctrl+F11", true);
    // Saving a project waits for something to save.
    row("SaveProjectAction", "Save project", "Save project", "Ctrl+S", false);
    row("SaveProjectasAction", "Save project as", "Save project as", "Ctrl+Alt+S", false);
    row("SaveToBitmapAction", "&Save to file", "Save as a picture", "Shift+Ctrl+S", true);
    row("PrintAction", "&Print", "Print", "Ctrl+P", true);
    row("ExitAction", "E&xit", "Exit", "Alt+F4", true);
    row("UndoAction", "Undo", "", "Ctrl+Z", false);
    row("RedoAction", "Redo", "", "Shift+Ctrl+Z", false);
    row("ClearAction", "Clear", "", "", false);
    row("AbortAction", "Abort", "", "", false);
    row("SSAction", "Stop", "", "", false);
    row("OptionsAction", "Options", "Options", "Shift+F1", true);
    row("mwaction", "Management window", "", "", true);
    row("HelpAction", "VELKORA system help", "Help", "F1", true);
    row("AboutAction", "&About", "About", "Ctrl+A", true);
}

void MainWindowTest::actions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    TForm1 form;
    auto* action = form.findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->statusTip(), hint);
    if (!hint.isEmpty()) QCOMPARE(action->toolTip(), hint);
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(action->isEnabled(), enabled);
}

void MainWindowTest::constructStopAndAbortButtonsAreDisabled() {
    TForm1 form;
    const Ui ui(form);
    for (QPushButton* button :
         {ui.consGraph, ui.Button5, ui.Button6, ui.Button9, ui.BStartStop, ui.Button1, ui.Button3,
          ui.Button4, ui.Button7, ui.Button8, ui.Button10, ui.Button11})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    QCOMPARE(ui.consGraph->text(), QStringLiteral("Construct"));
    QCOMPARE(ui.Button5->text(), QStringLiteral("Construct"));
    QCOMPARE(ui.Button6->text(), QStringLiteral("Construct"));
    QCOMPARE(ui.Button9->text(), QStringLiteral("Construct"));
    for (QPushButton* stop : {ui.BStartStop, ui.Button3, ui.Button8, ui.Button10})
        QCOMPARE(stop->text(), QStringLiteral("Stop"));
    for (QPushButton* abort : {ui.Button1, ui.Button4, ui.Button7, ui.Button11})
        QCOMPARE(abort->text(), QStringLiteral("Abort"));
    QVERIFY(!ui.BClear->isEnabled());
    QCOMPARE(ui.BClear->text(), QStringLiteral("Clear"));
    QVERIFY(ui.Button2->isHidden());
}

void MainWindowTest::actionButtonsFollowTheirActions() {
    TForm1 form;
    const Ui ui(form);
    int triggered = 0;
    QObject::connect(ui.SSAction, &QAction::triggered, &form, [&triggered] { ++triggered; });
    ui.SSAction->setEnabled(true);
    ui.SSAction->setText(QStringLiteral("Start"));
    QVERIFY(ui.BStartStop->isEnabled());
    QCOMPARE(ui.BStartStop->text(), QStringLiteral("Start"));
    ui.BStartStop->click();
    QCOMPARE(triggered, 1);
    ui.SSAction->setEnabled(false);
    QVERIFY(!ui.BStartStop->isEnabled());
    ui.BStartStop->click();  // a disabled button does nothing
    QCOMPARE(triggered, 1);

    // The File menu's picture item follows its action and triggers it.
    int saved = 0;
    QObject::connect(ui.SaveToBitmapAction, &QAction::triggered, &form, [&saved] { ++saved; });
    QVERIFY(ui.Save1->isEnabled());
    velkora::test::answerFileDialog(QString(), 1);  // the save dialog, cancelled
    ui.Save1->trigger();
    QCOMPARE(saved, 1);
    ui.SaveToBitmapAction->setEnabled(false);
    QVERIFY(!ui.Save1->isEnabled());
}

void MainWindowTest::menus() {
    TForm1 form;
    const Ui ui(form);
    QStringList titles;
    for (const QAction* action : form.menuBar()->actions()) titles.append(action->text());
    QCOMPARE(titles, (QStringList{"File", "Edit", "Tools", "Service", "Help"}));
    QCOMPARE(actionTexts(ui.File1->actions()),
             (QStringList{"&Open data base", "Open project", "Open from &database…", "Recent",
                          "Reload", "Read this range", "Follow", "Save project", "Save project as",
                          "&Save as a picture", "&Print", "-", "E&xit"}));
    QCOMPARE(ui.File1->actions().at(0), ui.OpenAction);
    QCOMPARE(ui.File1->actions().at(12), ui.ExitAction);
    QCOMPARE(actionTexts(ui.Edit7->actions()), (QStringList{"Undo", "Redo"}));
    QCOMPARE(actionTexts(ui.ools1->actions()),
             (QStringList{"VELKORA converter", "Graph making", "Management window"}));
    QCOMPARE(ui.ools1->actions().at(2), ui.mwaction);
    QVERIFY(ui.Converter1->isEnabled());
    QVERIFY(ui.Graphmaking1->isEnabled());
    QCOMPARE(ui.Servise1->actions(), (QList<QAction*>{ui.OptionsAction}));
    QCOMPARE(ui.Help2->actions(), (QList<QAction*>{ui.HelpAction, ui.AboutAction}));
}

void MainWindowTest::popupMenuOfChart1() {
    TForm1 form;
    const Ui ui(form);
    QCOMPARE(ui.PopupMenu1->actions(),
             (QList<QAction*>{ui.UndoAction, ui.RedoAction, ui.ClearAction, ui.AbortAction,
                              ui.SSAction}));
    QCOMPARE(ui.Chart1->contextMenuPolicy(), Qt::CustomContextMenu);
}

void MainWindowTest::toolBar() {
    TForm1 form;
    const Ui ui(form);
    QCOMPARE(ui.ToolBar1->actions(),
             (QList<QAction*>{ui.OpenAction, ui.OpenProjectAction,
                              form.findChild<QAction*>(QStringLiteral("OpenDatabaseAction")),
                              ui.ToolBar1->actions().at(3), ui.SaveProjectAction,
                              ui.SaveToBitmapAction, ui.PrintAction,
                              form.findChild<QAction*>(QStringLiteral("ScalesAction")),
                              ui.ToolBar1->actions().at(8), ui.OptionsAction, ui.mwaction,
                              ui.HelpAction}));
    QVERIFY(ui.ToolBar1->actions().at(3)->isSeparator());
    QVERIFY(ui.ToolBar1->actions().at(8)->isSeparator());
    QCOMPARE(ui.ToolBar1->iconSize(), QSize(32, 32));
    for (QAction* action : ui.ToolBar1->actions())
        if (!action->isSeparator()) QVERIFY(!action->icon().isNull());
}

void MainWindowTest::dialogs() {
    TForm1 form;
    const Ui ui(form);
    QCOMPARE(ui.OpenDialog1->windowTitle(), QStringLiteral("Open"));
    QCOMPARE(ui.OpenDialog1->nameFilters(),
             (QStringList{"Excel files (*.xls *.xlsx)", "VELKORA system data base (*.vsdb)",
                          "TXT (*.txt)", "Measured data (*.csv *.tsv *.txt *.dat *.asc)"}));
    QCOMPARE(ui.OpenDialog1->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(ui.OpenDialog2->windowTitle(), QStringLiteral("Open project"));
    QCOMPARE(ui.OpenDialog2->nameFilters(), (QStringList{"VELKORA system project(*.vsp)"}));
    QCOMPARE(ui.SaveDialog2->windowTitle(), QStringLiteral("Save project as"));
    QCOMPARE(ui.SaveDialog2->nameFilters(), ui.OpenDialog2->nameFilters());
    QCOMPARE(ui.SaveDialog2->defaultSuffix(), QStringLiteral("vsp"));
    QCOMPARE(ui.SaveDialog2->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(ui.SaveDialog1->windowTitle(), QStringLiteral("Save"));
    QCOMPARE(ui.SaveDialog1->nameFilters(),
             (QStringList{"bitmap file(*.bmp)", "PNG picture(*.png)", "SVG drawing(*.svg)",
                          "PDF document(*.pdf)"}));
    QCOMPARE(ui.SaveDialog1->defaultSuffix(), QString());
    QCOMPARE(ui.SaveDialog1->acceptMode(), QFileDialog::AcceptSave);

    // The completions of a typed name come up while the dialog is open, and not when the
    // folder's listing arrives after the dialog was closed.
    for (QFileDialog* dialog : {ui.OpenDialog1, ui.OpenDialog2, ui.SaveDialog1, ui.SaveDialog2}) {
        QCompleter* completer =
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->completer();
        QVERIFY(completer);
        dialog->show();
        completer->complete();
        QTest::qWait(20);
        QVERIFY(completer->popup()->isVisible());
        dialog->hide();
        QTRY_VERIFY(!completer->popup()->isVisible());
        completer->complete();  // the listing, late
        QTest::qWait(20);
        QVERIFY2(!completer->popup()->isVisible(), qPrintable(dialog->objectName()));
    }
}

void MainWindowTest::tabs() {
    TForm1 form;
    const Ui ui(form);
    QCOMPARE(ui.PageControl1->count(), 5);
    const QStringList captions = {"Data Base", "Schedule", "Phase portrait", "Pseudo-phase portait",
                                  "5 Schedules"};
    const QList<QWidget*> sheets = {ui.TabSheet1, ui.TabSheet2, ui.TabSheet3, ui.TabSheet4,
                                    ui.TabSheet5};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(ui.PageControl1->tabText(i), captions.at(i));
        QCOMPARE(ui.PageControl1->widget(i), sheets.at(i));
    }
    QCOMPARE(ui.PageControl1->currentIndex(), 1);
    QVERIFY(ui.TabSheet1->isAncestorOf(ui.StringGrid1));
    QVERIFY(ui.TabSheet2->isAncestorOf(ui.Chart1));
    QVERIFY(ui.TabSheet3->isAncestorOf(ui.Chart9));
    QVERIFY(ui.TabSheet4->isAncestorOf(ui.GroupBox11));
    QVERIFY(ui.TabSheet5->isAncestorOf(ui.Label31));
    QVERIFY(ui.Chart2->isAncestorOf(ui.Label1));
    QVERIFY(ui.Chart3->isAncestorOf(ui.Label23));
}

void MainWindowTest::initialStatesOfTheControls() {
    TForm1 form;
    const Ui ui(form);
    // Smoothing
    QVERIFY(!ui.RadioButton3->isChecked());
    QVERIFY(ui.RadioButton1->isChecked());
    QVERIFY(!ui.RadioButton2->isChecked());
    QCOMPARE(ui.RadioButton3->text(), QStringLiteral("No"));
    QCOMPARE(ui.RadioButton1->text(), QStringLiteral("LSM"));
    QCOMPARE(ui.RadioButton2->text(), QStringLiteral("Spline"));
    QVERIFY(ui.RadioButton4->isChecked());
    QVERIFY(!ui.RadioButton5->isChecked());
    QVERIFY(ui.RadioButton6->isChecked());
    QVERIFY(!ui.RadioButton7->isChecked());
    QVERIFY(!ui.RadioButton8->isChecked());
    QVERIFY(ui.RadioButton9->isChecked());
    QVERIFY(!ui.RadioButton10->isChecked());
    for (QGroupBox* group : {ui.GroupBox5, ui.GroupBox6, ui.GroupBox7, ui.GroupBox8})
        QCOMPARE(group->title(), QStringLiteral("Smoothing"));
    QCOMPARE(ui.GroupBox3->title(), QStringLiteral("Schedule info"));
    QCOMPARE(ui.GroupBox2->height(), 102);
    QCOMPARE(ui.GroupBox1->height(), 94);
    QCOMPARE(ui.GroupBox4->height(), 93);
    // Degrees and speeds
    for (velkora::UpDown* upDown : {ui.UpDown1, ui.UpDown2, ui.UpDown3, ui.UpDown4}) {
        QCOMPARE(upDown->minimum(), 1);
        QCOMPARE(upDown->maximum(), 10);
        QCOMPARE(upDown->position(), 7);
    }
    for (QLabel* degree : {ui.Label11, ui.Label13, ui.Label15, ui.Label19})
        QCOMPARE(degree->text(), QStringLiteral("7"));
    for (QSlider* speed : {ui.TrackBar1, ui.TrackBar2, ui.TrackBar3, ui.TrackBar4}) {
        QCOMPARE(speed->minimum(), 1);
        QCOMPARE(speed->maximum(), 100);
        QCOMPARE(speed->value(), 50);
    }
    for (QLabel* speed : {ui.Label12, ui.Label14, ui.Label16, ui.Label21})
        QCOMPARE(speed->text(), QStringLiteral("50 ms/p"));
    for (QProgressBar* progress :
         {ui.ProgressBar1, ui.ProgressBar2, ui.ProgressBar3, ui.ProgressBar4})
        QCOMPARE(progress->value(), 0);
    // Check boxes and labels
    QCOMPARE(ui.CheckBox5->text(), QStringLiteral("Derivative"));
    QCOMPARE(ui.CheckBox1->text(), QStringLiteral("Animate:"));
    QCOMPARE(ui.CheckBox2->text(), QStringLiteral("Animate:"));
    QCOMPARE(ui.CheckBox3->text(), QStringLiteral("Animate"));
    QCOMPARE(ui.Label18->text(), QStringLiteral("Animate"));
    for (QCheckBox* box : {ui.CheckBox1, ui.CheckBox2, ui.CheckBox3, ui.CheckBox4, ui.CheckBox5,
                           ui.CheckBox6, ui.CheckBox7, ui.CheckBox8, ui.CheckBox9, ui.CheckBox10})
        QVERIFY(!box->isChecked());
    QCOMPARE(ui.CheckBox4->text(), QStringLiteral("Fat portait"));
    QCOMPARE(ui.CheckBox6->text(), QStringLiteral("Fat red schedule"));
    QCOMPARE(ui.CheckBox10->text(), QStringLiteral("Fat blue schedule"));
    QCOMPARE(ui.GroupBox10->title(), QStringLiteral("Properties"));
    for (QLabel* degreeCaption : {ui.Label3, ui.Label8, ui.Label17})
        QCOMPARE(degreeCaption->text(), QStringLiteral("LSM degree"));
    QCOMPARE(ui.Label9->text(), QStringLiteral("X - "));
    QCOMPARE(ui.Label10->text(), QStringLiteral("Y - "));
    QCOMPARE(ui.Label20->text(), QStringLiteral("T= 0 s."));
    for (QLabel* empty : std::initializer_list<QLabel*>{
             ui.Label1, ui.Label2, ui.Label4, ui.Label5, ui.Label6, ui.Label7, ui.Label22,
             ui.Label23, ui.Label31, ui.Label32, ui.Label35})
        QVERIFY(empty->text().isEmpty());
    // Selectors: empty, drop-down lists
    for (QComboBox* combo : {ui.ComboBox1, ui.ComboBox2, ui.ComboBox3, ui.ComboBox4, ui.ComboBox5,
                             ui.ComboBox6, ui.ComboBox7, ui.ComboBox8, ui.ComboBox9}) {
        QCOMPARE(combo->count(), 0);
        QVERIFY(!combo->isEditable());
    }
    QCOMPARE(ui.ComboBox1->width(), 137);
    QCOMPARE(ui.ComboBox6->y() - ui.ComboBox5->y(), 27);
    QCOMPARE(ui.ComboBox9->y() - ui.ComboBox8->y(), 27);
    // Shared state
    QVERIFY(!form.session.dbOpened);
    QCOMPARE(form.fiveSchedules().chartsLeft(), 204);
    QCOMPARE(form.schedule().layerCount(), 0);
}

void MainWindowTest::chartsAndHiddenParts() {
    TForm1 form;
    const Ui ui(form);
    for (QCustomPlot* chart : {ui.Chart1, ui.Chart2, ui.Chart3, ui.Chart9, ui.Chart10}) {
        QCOMPARE(chart->yAxis->range().lower, -1.01);
        QCOMPARE(chart->yAxis->range().upper, 1.01);
    }
    QCOMPARE(ui.Chart1->graphCount(), 6);  // the six empty layer slots
    for (QCustomPlot* chart : {ui.Chart4, ui.Chart5, ui.Chart6, ui.Chart7, ui.Chart8}) {
        QCOMPARE(chart->yAxis->range().lower, -1.02);
        QCOMPARE(chart->yAxis->range().upper, 1.02);
        QCOMPARE(chart->x(), 204);
    }
    QCOMPARE(ui.Chart1->x(), 138);
    QCOMPARE(ui.Chart2->x(), 139);
    QCOMPARE(ui.Chart3->x(), 139);
    QCOMPARE(ui.Chart4->y(), -1);
    QVERIFY(ui.Chart9->isHidden());
    QVERIFY(ui.Chart10->isHidden());
    QVERIFY(ui.GroupBox10->isHidden());
    QVERIFY(ui.GroupBox11->isHidden());
    QVERIFY(!ui.Chart1->isHidden());
}

void MainWindowTest::timersAreStopped() {
    TForm1 form;
    const Ui ui(form);
    const QList<QTimer*> timers = {ui.Timer1, ui.Timer2, ui.Timer3, ui.Timer4, ui.Timer5};
    const QList<int> intervals = {0, 1000, 1, 1, 1};
    for (int i = 0; i < timers.size(); ++i) {
        QVERIFY(!timers.at(i)->isActive());
        QCOMPARE(timers.at(i)->interval(), intervals.at(i));
        QCOMPARE(timers.at(i)->timerType(), Qt::PreciseTimer);
    }
}

void MainWindowTest::gridStartsAsOneEmptyCell() {
    TForm1 form;
    const Ui ui(form);
    QCOMPARE(ui.StringGrid1->model()->rowCount(), 1);
    QCOMPARE(ui.StringGrid1->model()->columnCount(), 1);
    QVERIFY(ui.StringGrid1->model()->index(0, 0).data().toString().isEmpty());
    QCOMPARE(ui.StringGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!(ui.StringGrid1->model()->flags(ui.StringGrid1->model()->index(0, 0)) &
              Qt::ItemIsEditable));
}

VELKORA_GUI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
