// The main window at start: designed names, captions, actions, menus, tool bar,
// dialogs, tabs and the initial states of the controls.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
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

#include "app/controls.h"
#include "app/main_window.h"
#include "gui_test_support.h"
#include "views/qcustomplot_include.h"

namespace {

QStringList actionTexts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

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
    for (QPushButton* button :
         {form.consGraph, form.Button5, form.Button6, form.Button9, form.BStartStop, form.Button1,
          form.Button3, form.Button4, form.Button7, form.Button8, form.Button10, form.Button11})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    QCOMPARE(form.consGraph->text(), QStringLiteral("Construct"));
    QCOMPARE(form.Button5->text(), QStringLiteral("Construct"));
    QCOMPARE(form.Button6->text(), QStringLiteral("Construct"));
    QCOMPARE(form.Button9->text(), QStringLiteral("Construct"));
    for (QPushButton* stop : {form.BStartStop, form.Button3, form.Button8, form.Button10})
        QCOMPARE(stop->text(), QStringLiteral("Stop"));
    for (QPushButton* abort : {form.Button1, form.Button4, form.Button7, form.Button11})
        QCOMPARE(abort->text(), QStringLiteral("Abort"));
    QVERIFY(!form.BClear->isEnabled());
    QCOMPARE(form.BClear->text(), QStringLiteral("Clear"));
    QVERIFY(form.Button2->isHidden());
}

void MainWindowTest::actionButtonsFollowTheirActions() {
    TForm1 form;
    int triggered = 0;
    QObject::connect(form.SSAction, &QAction::triggered, &form, [&triggered] { ++triggered; });
    form.SSAction->setEnabled(true);
    form.SSAction->setText(QStringLiteral("Start"));
    QVERIFY(form.BStartStop->isEnabled());
    QCOMPARE(form.BStartStop->text(), QStringLiteral("Start"));
    form.BStartStop->click();
    QCOMPARE(triggered, 1);
    form.SSAction->setEnabled(false);
    QVERIFY(!form.BStartStop->isEnabled());
    form.BStartStop->click();  // a disabled button does nothing
    QCOMPARE(triggered, 1);

    // The File menu's picture item follows its action and triggers it.
    int saved = 0;
    QObject::connect(form.SaveToBitmapAction, &QAction::triggered, &form, [&saved] { ++saved; });
    form.Save1->trigger();
    QCOMPARE(saved, 1);
    form.SaveToBitmapAction->setEnabled(false);
    QVERIFY(!form.Save1->isEnabled());
}

void MainWindowTest::menus() {
    TForm1 form;
    QStringList titles;
    for (const QAction* action : form.menuBar()->actions()) titles.append(action->text());
    QCOMPARE(titles, (QStringList{"File", "Edit", "Tools", "Service", "Help"}));
    QCOMPARE(actionTexts(form.File1->actions()),
             (QStringList{"&Open data base", "Open project", "Save project", "Save project as",
                          "&Save as a picture", "&Print", "-", "E&xit"}));
    QCOMPARE(form.File1->actions().at(0), form.OpenAction);
    QCOMPARE(form.File1->actions().at(7), form.ExitAction);
    QCOMPARE(actionTexts(form.Edit7->actions()), (QStringList{"Undo", "Redo"}));
    QCOMPARE(actionTexts(form.ools1->actions()),
             (QStringList{"VELKORA converter", "Graph making", "Management window"}));
    QCOMPARE(form.ools1->actions().at(2), form.mwaction);
    QCOMPARE(form.Servise1->actions(), (QList<QAction*>{form.OptionsAction}));
    QCOMPARE(form.Help2->actions(), (QList<QAction*>{form.HelpAction, form.AboutAction}));
}

void MainWindowTest::popupMenuOfChart1() {
    TForm1 form;
    QCOMPARE(form.PopupMenu1->actions(),
             (QList<QAction*>{form.UndoAction, form.RedoAction, form.ClearAction, form.AbortAction,
                              form.SSAction}));
    QCOMPARE(form.Chart1->contextMenuPolicy(), Qt::CustomContextMenu);
}

void MainWindowTest::toolBar() {
    TForm1 form;
    QCOMPARE(
        form.ToolBar1->actions(),
        (QList<QAction*>{form.OpenAction, form.OpenProjectAction, form.ToolBar1->actions().at(2),
                         form.SaveProjectAction, form.SaveToBitmapAction, form.PrintAction,
                         form.ToolBar1->actions().at(6), form.OptionsAction, form.mwaction,
                         form.HelpAction}));
    QVERIFY(form.ToolBar1->actions().at(2)->isSeparator());
    QVERIFY(form.ToolBar1->actions().at(6)->isSeparator());
    QCOMPARE(form.ToolBar1->iconSize(), QSize(32, 32));
    for (QAction* action : form.ToolBar1->actions())
        if (!action->isSeparator()) QVERIFY(!action->icon().isNull());
}

void MainWindowTest::dialogs() {
    TForm1 form;
    QCOMPARE(form.OpenDialog1->windowTitle(), QStringLiteral("Open"));
    QCOMPARE(form.OpenDialog1->nameFilters(),
             (QStringList{"Excel files (*.xls *.xlsx)", "VELKORA system data base (*.vsdb)",
                          "TXT (*.txt)"}));
    QCOMPARE(form.OpenDialog1->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(form.OpenDialog2->windowTitle(), QStringLiteral("Open project"));
    QCOMPARE(form.OpenDialog2->nameFilters(), (QStringList{"VELKORA system project(*.vsp)"}));
    QCOMPARE(form.SaveDialog2->windowTitle(), QStringLiteral("Save project as"));
    QCOMPARE(form.SaveDialog2->nameFilters(), form.OpenDialog2->nameFilters());
    QCOMPARE(form.SaveDialog2->defaultSuffix(), QStringLiteral("vsp"));
    QCOMPARE(form.SaveDialog2->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(form.SaveDialog1->windowTitle(), QStringLiteral("Save"));
    QCOMPARE(form.SaveDialog1->nameFilters(), (QStringList{"bitmap file(*.bmp)"}));
    QCOMPARE(form.SaveDialog1->defaultSuffix(), QString());
    QCOMPARE(form.SaveDialog1->acceptMode(), QFileDialog::AcceptSave);
}

void MainWindowTest::tabs() {
    TForm1 form;
    QCOMPARE(form.PageControl1->count(), 5);
    const QStringList captions = {"Data Base", "Schedule", "Phase portrait", "Pseudo-phase portait",
                                  "5 Schedules"};
    const QList<QWidget*> sheets = {form.TabSheet1, form.TabSheet2, form.TabSheet3, form.TabSheet4,
                                    form.TabSheet5};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(form.PageControl1->tabText(i), captions.at(i));
        QCOMPARE(form.PageControl1->widget(i), sheets.at(i));
    }
    QCOMPARE(form.PageControl1->currentIndex(), 1);
    QVERIFY(form.TabSheet1->isAncestorOf(form.StringGrid1));
    QVERIFY(form.TabSheet2->isAncestorOf(form.Chart1));
    QVERIFY(form.TabSheet3->isAncestorOf(form.Chart9));
    QVERIFY(form.TabSheet4->isAncestorOf(form.GroupBox11));
    QVERIFY(form.TabSheet5->isAncestorOf(form.Label31));
    QVERIFY(form.Chart2->isAncestorOf(form.Label1));
    QVERIFY(form.Chart3->isAncestorOf(form.Label23));
}

void MainWindowTest::initialStatesOfTheControls() {
    TForm1 form;
    // Smoothing
    QVERIFY(!form.RadioButton3->isChecked());
    QVERIFY(form.RadioButton1->isChecked());
    QVERIFY(!form.RadioButton2->isChecked());
    QCOMPARE(form.RadioButton3->text(), QStringLiteral("No"));
    QCOMPARE(form.RadioButton1->text(), QStringLiteral("LSM"));
    QCOMPARE(form.RadioButton2->text(), QStringLiteral("Spline"));
    QVERIFY(form.RadioButton4->isChecked());
    QVERIFY(!form.RadioButton5->isChecked());
    QVERIFY(form.RadioButton6->isChecked());
    QVERIFY(!form.RadioButton7->isChecked());
    QVERIFY(!form.RadioButton8->isChecked());
    QVERIFY(form.RadioButton9->isChecked());
    QVERIFY(!form.RadioButton10->isChecked());
    for (QGroupBox* group : {form.GroupBox5, form.GroupBox6, form.GroupBox7, form.GroupBox8})
        QCOMPARE(group->title(), QStringLiteral("Smoothing"));
    QCOMPARE(form.GroupBox3->title(), QStringLiteral("Schedule info"));
    QCOMPARE(form.GroupBox2->height(), 102);
    QCOMPARE(form.GroupBox1->height(), 94);
    QCOMPARE(form.GroupBox4->height(), 93);
    // Degrees and speeds
    for (velkora::UpDown* upDown : {form.UpDown1, form.UpDown2, form.UpDown3, form.UpDown4}) {
        QCOMPARE(upDown->minimum(), 1);
        QCOMPARE(upDown->maximum(), 10);
        QCOMPARE(upDown->position(), 7);
    }
    for (QLabel* degree : {form.Label11, form.Label13, form.Label15, form.Label19})
        QCOMPARE(degree->text(), QStringLiteral("7"));
    for (QSlider* speed : {form.TrackBar1, form.TrackBar2, form.TrackBar3, form.TrackBar4}) {
        QCOMPARE(speed->minimum(), 1);
        QCOMPARE(speed->maximum(), 100);
        QCOMPARE(speed->value(), 50);
    }
    for (QLabel* speed : {form.Label12, form.Label14, form.Label16, form.Label21})
        QCOMPARE(speed->text(), QStringLiteral("50 ms/p"));
    for (QProgressBar* progress :
         {form.ProgressBar1, form.ProgressBar2, form.ProgressBar3, form.ProgressBar4})
        QCOMPARE(progress->value(), 0);
    // Check boxes and labels
    QCOMPARE(form.CheckBox5->text(), QStringLiteral("Derivative"));
    QCOMPARE(form.CheckBox1->text(), QStringLiteral("Animate:"));
    QCOMPARE(form.CheckBox2->text(), QStringLiteral("Animate:"));
    QCOMPARE(form.CheckBox3->text(), QStringLiteral("Animate"));
    QCOMPARE(form.Label18->text(), QStringLiteral("Animate"));
    for (QCheckBox* box :
         {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4, form.CheckBox5,
          form.CheckBox6, form.CheckBox7, form.CheckBox8, form.CheckBox9, form.CheckBox10})
        QVERIFY(!box->isChecked());
    QCOMPARE(form.CheckBox4->text(), QStringLiteral("Fat portait"));
    QCOMPARE(form.CheckBox6->text(), QStringLiteral("Fat red schedule"));
    QCOMPARE(form.CheckBox10->text(), QStringLiteral("Fat blue schedule"));
    QCOMPARE(form.GroupBox10->title(), QStringLiteral("Properties"));
    for (QLabel* degreeCaption : {form.Label3, form.Label8, form.Label17})
        QCOMPARE(degreeCaption->text(), QStringLiteral("LSM degree"));
    QCOMPARE(form.Label9->text(), QStringLiteral("X - "));
    QCOMPARE(form.Label10->text(), QStringLiteral("Y - "));
    QCOMPARE(form.Label20->text(), QStringLiteral("T= 0 s."));
    for (QLabel* empty : std::initializer_list<QLabel*>{
             form.Label1, form.Label2, form.Label4, form.Label5, form.Label6, form.Label7,
             form.Label22, form.Label23, form.Label31, form.Label32, form.Label35})
        QVERIFY(empty->text().isEmpty());
    // Selectors: empty, drop-down lists
    for (QComboBox* combo :
         {form.ComboBox1, form.ComboBox2, form.ComboBox3, form.ComboBox4, form.ComboBox5,
          form.ComboBox6, form.ComboBox7, form.ComboBox8, form.ComboBox9}) {
        QCOMPARE(combo->count(), 0);
        QVERIFY(!combo->isEditable());
    }
    QCOMPARE(form.ComboBox1->width(), 137);
    QCOMPARE(form.ComboBox6->y() - form.ComboBox5->y(), 27);
    QCOMPARE(form.ComboBox9->y() - form.ComboBox8->y(), 27);
    // Shared state
    QVERIFY(!form.session.dbOpened);
    QCOMPARE(form.session.fiveChartsLeft, 204);
    QCOMPARE(form.session.layerCount, 0);
}

void MainWindowTest::chartsAndHiddenParts() {
    TForm1 form;
    for (QCustomPlot* chart : {form.Chart1, form.Chart2, form.Chart3, form.Chart9, form.Chart10}) {
        QCOMPARE(chart->yAxis->range().lower, -1.01);
        QCOMPARE(chart->yAxis->range().upper, 1.01);
    }
    QCOMPARE(form.Chart1->graphCount(), 6);  // the six empty layer slots
    for (QCustomPlot* chart : {form.Chart4, form.Chart5, form.Chart6, form.Chart7, form.Chart8}) {
        QCOMPARE(chart->yAxis->range().lower, -1.02);
        QCOMPARE(chart->yAxis->range().upper, 1.02);
        QCOMPARE(chart->x(), 204);
    }
    QCOMPARE(form.Chart1->x(), 138);
    QCOMPARE(form.Chart2->x(), 139);
    QCOMPARE(form.Chart3->x(), 139);
    QCOMPARE(form.Chart4->y(), -1);
    QVERIFY(form.Chart9->isHidden());
    QVERIFY(form.Chart10->isHidden());
    QVERIFY(form.GroupBox10->isHidden());
    QVERIFY(form.GroupBox11->isHidden());
    QVERIFY(!form.Chart1->isHidden());
}

void MainWindowTest::timersAreStopped() {
    TForm1 form;
    const QList<QTimer*> timers = {form.Timer1, form.Timer2, form.Timer3, form.Timer4, form.Timer5};
    const QList<int> intervals = {0, 1000, 1, 1, 1};
    for (int i = 0; i < timers.size(); ++i) {
        QVERIFY(!timers.at(i)->isActive());
        QCOMPARE(timers.at(i)->interval(), intervals.at(i));
        QCOMPARE(timers.at(i)->timerType(), Qt::PreciseTimer);
    }
}

void MainWindowTest::gridStartsAsOneEmptyCell() {
    TForm1 form;
    QCOMPARE(form.StringGrid1->model()->rowCount(), 1);
    QCOMPARE(form.StringGrid1->model()->columnCount(), 1);
    QVERIFY(form.StringGrid1->model()->index(0, 0).data().toString().isEmpty());
    QCOMPARE(form.StringGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!(form.StringGrid1->model()->flags(form.StringGrid1->model()->index(0, 0)) &
              Qt::ItemIsEditable));
}

VELKORA_GUI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
