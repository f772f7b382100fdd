#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <stdexcept>
#include "views/qcustomplot_include.h"

#include "app/controls.h"
#include "app/icons.h"
#include "app/locale_format.h"
#include "data/column_series.h"
#include "data/grid_model.h"
#include "data/load_error.h"

using velkora::ToolIcon;

namespace {

const QString kCaption = QStringLiteral("\"VELKORA\" system");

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

QFileDialog* makeDialog(QWidget* parent, const char* name, const QString& title,
                        const QStringList& filters, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(parent, title);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setNameFilters(filters);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    return dialog;
}

QTimer* makeTimer(QObject* parent, const char* name, int interval) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(interval);
    return timer;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    setMinimumSize(800, 500);
    resize(934, 657);
    // The tool bar is fixed; no menu of tool bars on a right click.
    setContextMenuPolicy(Qt::NoContextMenu);

    createActions();
    createDialogs();
    createTimers();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    // The designed font, Tahoma 8 pt (a close sans-serif where Tahoma is missing).
    QFont font = PageControl1->font();
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
    font.setPointSize(8);
    PageControl1->setFont(font);
    setCentralWidget(PageControl1);

    createDataBaseTab();
    createScheduleTab();
    createPhaseTab();
    createPseudoPhaseTab();
    createFiveSchedulesTab();
    PageControl1->setCurrentIndex(1);  // starts on "Schedule"
    // The tab area is watched as well as the window, so that the charts follow it also when
    // the tool bar is shown or hidden.
    if (QWidget* pages = TabSheet1->parentWidget()) pages->installEventFilter(this);

    createMenus();
    createToolBar();

    connect(OpenAction, &QAction::triggered, this, &TForm1::OpenActionExecute);
    connect(ExitAction, &QAction::triggered, this, &TForm1::ExitActionExecute);
    connect(OptionsAction, &QAction::triggered, this, &TForm1::OptionsActionExecute);
    connect(AboutAction, &QAction::triggered, this, &TForm1::AboutActionExecute);
    setUpScheduleView();   // the Schedule tab's handlers (views/schedule_view.cpp)
    setUpPortraitViews();  // the portrait tabs' handlers (views/portrait_view.cpp)
    // The handlers of the other actions belong to their Parts: OpenProjectAction,
    // SaveProjectAction, SaveProjectasAction (5.1), SaveToBitmapAction, PrintAction (7.1),
    // mwaction, HelpAction, Converter1, Graphmaking1 (1.2).

    FormResize();
}

TForm1::~TForm1() = default;

void TForm1::createActions() {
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
    SaveToBitmapAction = makeAction(this, "SaveToBitmapAction", QStringLiteral("&Save to file"),
                                    QStringLiteral("Save as a picture"),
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
    mwaction =
        makeAction(this, "mwaction", QStringLiteral("Management window"), QString(), {}, true);
    HelpAction = makeAction(this, "HelpAction", QStringLiteral("VELKORA system help"),
                            QStringLiteral("Help"), QKeySequence(QStringLiteral("F1")), true);
    AboutAction = makeAction(this, "AboutAction", QStringLiteral("&About"), QStringLiteral("About"),
                             QKeySequence(QStringLiteral("Ctrl+A")), true);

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

void TForm1::createMenus() {
    File1 = menuBar()->addMenu(QStringLiteral("File"));
    File1->setObjectName(QStringLiteral("File1"));
    File1->addAction(OpenAction);
    File1->addAction(OpenProjectAction);
    File1->addAction(SaveProjectAction);
    File1->addAction(SaveProjectasAction);
    // The picture item has a caption of its own; it mirrors the action and triggers it. Its
    // shortcut is shown in the menu and acts only while the menu is open (the action's own
    // shortcut serves the window), so the two never clash.
    Save1 = new QAction(QStringLiteral("&Save as a picture"), File1);
    Save1->setObjectName(QStringLiteral("Save1"));
    Save1->setIcon(SaveToBitmapAction->icon());
    Save1->setStatusTip(SaveToBitmapAction->statusTip());
    Save1->setShortcut(SaveToBitmapAction->shortcut());
    Save1->setShortcutContext(Qt::WidgetShortcut);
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
    Converter1 = ools1->addAction(QStringLiteral("VELKORA converter"));
    Converter1->setObjectName(QStringLiteral("Converter1"));
    Graphmaking1 = ools1->addAction(QStringLiteral("Graph making"));
    Graphmaking1->setObjectName(QStringLiteral("Graphmaking1"));
    ools1->addAction(mwaction);

    Servise1 = menuBar()->addMenu(QStringLiteral("Service"));
    Servise1->setObjectName(QStringLiteral("Servise1"));
    Servise1->addAction(OptionsAction);

    Help2 = menuBar()->addMenu(QStringLiteral("Help"));
    Help2->setObjectName(QStringLiteral("Help2"));
    Help2->addAction(HelpAction);
    Help2->addAction(AboutAction);

    PopupMenu1 = new QMenu(Chart1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(UndoAction);
    PopupMenu1->addAction(RedoAction);
    PopupMenu1->addAction(ClearAction);
    PopupMenu1->addAction(AbortAction);
    PopupMenu1->addAction(SSAction);
    connect(Chart1, &QWidget::customContextMenuRequested, PopupMenu1,
            [this](const QPoint& at) { PopupMenu1->popup(Chart1->mapToGlobal(at)); });
}

void TForm1::createToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->addAction(OpenAction);
    ToolBar1->addAction(OpenProjectAction);
    ToolBar1->addSeparator();
    ToolBar1->addAction(SaveProjectAction);
    ToolBar1->addAction(SaveToBitmapAction);
    ToolBar1->addAction(PrintAction);
    ToolBar1->addSeparator();
    ToolBar1->addAction(OptionsAction);
    ToolBar1->addAction(mwaction);
    ToolBar1->addAction(HelpAction);
}

void TForm1::createDialogs() {
    OpenDialog1 = makeDialog(
        this, "OpenDialog1", QStringLiteral("Open"),
        {QStringLiteral("Excel files (*.xls *.xlsx)"),
         QStringLiteral("VELKORA system data base (*.vsdb)"), QStringLiteral("TXT (*.txt)")},
        QFileDialog::AcceptOpen);
    const QStringList projects = {QStringLiteral("VELKORA system project(*.vsp)")};
    OpenDialog2 = makeDialog(this, "OpenDialog2", QStringLiteral("Open project"), projects,
                             QFileDialog::AcceptOpen);
    SaveDialog2 = makeDialog(this, "SaveDialog2", QStringLiteral("Save project as"), projects,
                             QFileDialog::AcceptSave);
    SaveDialog2->setDefaultSuffix(QStringLiteral("vsp"));
    SaveDialog1 = makeDialog(this, "SaveDialog1", QStringLiteral("Save"),
                             {QStringLiteral("bitmap file(*.bmp)")}, QFileDialog::AcceptSave);
}

void TForm1::createTimers() {
    Timer1 = makeTimer(this, "Timer1", 0);
    Timer2 = makeTimer(this, "Timer2", 1000);  // the toolkit's default interval
    Timer3 = makeTimer(this, "Timer3", 1);
    Timer4 = makeTimer(this, "Timer4", 1);
    Timer5 = makeTimer(this, "Timer5", 1);
}

// ---- Start-up, layout and closing ---------------------------------------------------------

void TForm1::FormCreate(const QString& argument) {
    // The Options window and the about box are created here once they exist. The portraits
    // keep their points in insertion order because they are drawn as QCPCurve.

    const QFileInfo file(argument);
    if (argument.isEmpty() || !file.exists() || file.isDir()) return;

    // The file counts as opened only once it has been read: a load that fails throws and
    // leaves the window as it was, and the steps after it are skipped.
    const QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    auto isOneOf = [&extension](std::initializer_list<const char*> list) {
        for (const char* candidate : list)
            if (extension == QLatin1String(candidate)) return true;
        return false;
    };
    const std::string path = QFile::encodeName(argument).toStdString();
    auto load = [&](velkora::DataBaseKind kind) {
        velkora::DataBase db = velkora::loadDataBase(
            path, kind, numberFormat(),
            {velkora::TextEncoding::Automatic, session.languageName == "Rus"});
        session.dbOpened = true;
        session.projectRecord.clear();
        installDataBase(std::move(db));
        ZapolnenieComboboxov();
        consGraph->setEnabled(true);
    };
    bool matched = false;
    if (isOneOf({".XLS", ".xls", ".xlsx", ".XLSX"})) {
        load(velkora::DataBaseKind::Workbook);
        matched = true;
    }
    if (isOneOf({".vsp", ".VSP"})) {
        // The project reader plugs in here (OpenProjPostr, ProjectFileName, consGraph by
        // LayerCount).
    }
    if (isOneOf({".vsdb", ".VSDB"})) {
        load(velkora::DataBaseKind::Vsdb);
        matched = true;
    }
    if (isOneOf({".txt", ".TXT"})) {
        load(velkora::DataBaseKind::Text);
        matched = true;
    }
    if (!matched) {
        // A file that no reader took still counts as opened.
        session.dbOpened = true;
        session.projectRecord.clear();
    }

    // Whatever the extension:
    Button9->setEnabled(true);
    showFileInCaption(argument);
    Button5->setEnabled(true);
    Button6->setEnabled(true);
    SaveProjectasAction->setEnabled(true);
    SaveProjectAction->setEnabled(false);
}

void TForm1::FormShow() {
    // The Management window, the settings and the language files plug in here: create the
    // Management window, read the persisted settings (razm), apply the Russian texts when
    // LanguageName is "Rus" (landvibor), and show the Management window modally when there is no
    // command-line argument and its option is on.
}

void TForm1::FormResize() {
    if (!PageControl1 || inResize_) return;
    inResize_ = true;
    // Every tab has the size of the tab area, also the ones not shown at the moment.
    QWidget* pages = TabSheet1->parentWidget();
    const QRect area = pages ? pages->contentsRect() : TabSheet1->geometry();
    for (QWidget* tab : {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5})
        if (tab->geometry() != area) tab->setGeometry(area);
    const int width = area.width();
    const int height = area.height();

    // 1, 2
    Chart1->setGeometry(Chart1->x(), Chart1->y(), width - 140, height);
    // 3 to 5, and 6 on the Pseudo-phase tab
    layOutPortrait(TabSheet3, Chart2, Chart9, Label32, Label33, GroupBox10, Label1, Label2);
    layOutPortrait(TabSheet4, Chart3, Chart10, Label34, Label35, GroupBox11, Label22, Label23);
    // 7 to 13
    const int chartWidth = width - session.fiveChartsLeft;
    const int h = height / 5;
    QCustomPlot* charts[5] = {Chart4, Chart5, Chart6, Chart7, Chart8};
    QLabel* names[5] = {Label6, Label24, Label26, Label28, Label30};
    QLabel* maxima[5] = {Label7, Label25, Label27, Label29, Label31};
    for (int k = 0; k < 5; ++k) {
        const int top = k == 0 ? charts[0]->y() : k * h + (k - 1);
        charts[k]->setGeometry(session.fiveChartsLeft, top, chartWidth, h);
        names[k]->move(names[k]->x(), top);
        maxima[k]->move(maxima[k]->x(), top + 25);
    }
    inResize_ = false;
}

void TForm1::layOutPortrait(QWidget* tab, QCustomPlot* chart, QCustomPlot* companion,
                            QLabel* redLabel, QLabel* blueLabel, QGroupBox* properties,
                            QLabel* verticalLabel, QLabel* horizontalLabel) {
    const int width = tab->width();
    const int height = tab->height();
    if (!companion->isVisibleTo(tab)) {
        chart->setGeometry(chart->x(), chart->y(), width - 139, height);
    } else {
        const int chartHeight = height / 3 * 2;
        // The companion is bottom-aligned: the whole width, under the chart.
        const int companionHeight = chartHeight / 2;
        companion->setGeometry(0, height - companionHeight, width, companionHeight);
        chart->setGeometry(chart->x(), chart->y(), chartHeight + 100, chartHeight);
        const int right = chart->x() + chart->width();
        redLabel->setGeometry(right + 20, redLabel->y(), std::max(0, width - right - 20),
                              redLabel->height());
        blueLabel->setGeometry(redLabel->x(), blueLabel->y(), redLabel->width(),
                               blueLabel->height());
        properties->move(right + 10, properties->y());
    }
    verticalLabel->move(chart->width() / 2 + 20, verticalLabel->y());
    horizontalLabel->move(horizontalLabel->x(), chart->height() / 2 - 30);
}

void TForm1::FormClose() {
    // The settings are stored here, and the Options and Management windows freed, once they
    // exist.
}

void TForm1::ExitActionExecute() { close(); }

void TForm1::OptionsActionExecute() {
    // Shows the Options window modally once it exists.
}

void TForm1::AboutActionExecute() {
    // Shows the about box modally once it exists.
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    FormShow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && PageControl1 && TabSheet1 &&
        watched == TabSheet1->parentWidget())
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

// ---- The data base: opening, selectors, column series ------------------------------------

const velkora::DataTable& TForm1::table() const { return gridModel->table(); }

velkora::NumberFormat TForm1::numberFormat() const { return velkora::numberFormatFromLocale(); }

void TForm1::OpenActionExecute() {
    if (OpenDialog1->exec() != QDialog::Accepted) return;
    const QStringList files = OpenDialog1->selectedFiles();
    if (files.isEmpty()) return;
    const int filterIndex =
        static_cast<int>(OpenDialog1->nameFilters().indexOf(OpenDialog1->selectedNameFilter())) + 1;
    openDataBase(files.first(), filterIndex);
}

void TForm1::openDataBase(const QString& path, int filterIndex) {
    const auto kind = velkora::kindForFilterIndex(filterIndex);
    if (!kind) throw std::invalid_argument("No data base reader for the chosen file type.");
    // Step 3 first: the file is read into a new data base before anything is emptied.
    velkora::DataBase db =
        velkora::loadDataBase(QFile::encodeName(path).toStdString(), *kind, numberFormat(),
                              {velkora::TextEncoding::Automatic, session.languageName == "Rus"});
    // 11, before anything is emptied: a portrait being animated ends as its Abort would end it,
    // and both portraits are emptied.
    ClearC2C3();
    // Step 2
    if (session.dbOpened) {
        ClearAction->trigger();  // the Schedule's Clear; nothing while disabled
        for (QComboBox* combo : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6,
                                 ComboBox7, ComboBox8, ComboBox9}) {
            const QSignalBlocker blocker(combo);
            combo->clear();
        }
        RedoAction->setEnabled(false);
    }
    installDataBase(std::move(db));  // replaces the previous table as a whole
    ZapolnenieComboboxov();          // 4
    for (QPushButton* construct : {consGraph, Button5, Button6, Button9})
        construct->setEnabled(true);  // 5
    session.dbOpened = true;          // 6
    showFileInCaption(path);          // 7
    // 8: the Options window's "Language" group is enabled here once it exists.
    session.projectRecord.clear();  // 9
    session.projectFileName.clear();
    SaveProjectasAction->setEnabled(true);  // 10
}

void TForm1::installDataBase(velkora::DataBase db) {
    session.dbColCount = db.dbColCount;
    session.dbRowCount = db.dbRowCount;
    gridModel->setTable(std::move(db.table));
}

void TForm1::showFileInCaption(const QString& path) {
    setWindowTitle(kCaption + QStringLiteral(" - ") + QFileInfo(path).fileName());
}

void TForm1::ZapolnenieComboboxov() {
    const velkora::DataTable& data = table();
    QStringList headers;
    headers.reserve(static_cast<qsizetype>(data.columnCount()));
    for (std::size_t c = 0; c < data.columnCount(); ++c) {
        const std::string_view text = data.cell(c, 0);
        headers.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    for (QComboBox* combo : {ComboBox5, ComboBox6, ComboBox7, ComboBox8, ComboBox9}) {
        const QSignalBlocker blocker(combo);
        combo->addItem(QString());
    }
    for (QComboBox* combo : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6,
                             ComboBox7, ComboBox8, ComboBox9}) {
        const QSignalBlocker blocker(combo);
        combo->addItems(headers);
        combo->setCurrentIndex(0);
    }
}

void TForm1::CM(int combo) {
    // Step 1: the Options window's "Language" group is disabled here once it exists.
    try {
        velkora::ColumnSeries series = velkora::columnSeries(table(), combo, numberFormat());
        session.columnData = std::move(series.values);
        session.pointCount = session.columnData.size();
        session.columnAbsMax = series.absMax;
    } catch (const velkora::NoNumberInColumn& e) {
        session.columnData.clear();
        session.pointCount = 0;
        session.columnError = true;
        QMessageBox::critical(this, QStringLiteral("Error"), QString::fromUtf8(e.what()),
                              QMessageBox::Ok);
    }
}
