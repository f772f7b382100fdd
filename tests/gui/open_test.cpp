// Opening a data base: the command-line branches of FormCreate, the open
// action and its all-or-nothing rule, the selectors (ZapolnenieComboboxov) and CM.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "app/main_window.h"
#include "data/column_series.h"
#include "data/grid_model.h"
#include "data/load_error.h"
#include "gui_test_support.h"

using velkora::test::MessageBoxWatcher;

namespace {

// Writes lines, each ended by CR LF, and returns the file's path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QStringList& lines) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    for (const QString& line : lines) file.write(line.toUtf8() + "\r\n");
    return path;
}

const QStringList kTxy = {"3", "4", "t", "0", "1", "2", "x", "5", "6", "7", "y", "8", "9", "10"};

QStringList items(const QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i) list.append(combo->itemText(i));
    return list;
}

QString cell(const TForm1& form, int column, int row) {
    return form.StringGrid1->model()->index(row, column).data().toString();
}

QList<QComboBox*> selectors(const TForm1& form) {
    return {form.ComboBox1, form.ComboBox2, form.ComboBox3, form.ComboBox4, form.ComboBox5,
            form.ComboBox6, form.ComboBox7, form.ComboBox8, form.ComboBox9};
}

// What a test compares to see that a failed open left the window as it was.
struct WindowState {
    QString caption;
    int rows = 0;
    int columns = 0;
    QStringList cells;
    QList<QStringList> selectorItems;
    QList<int> selected;
    QList<bool> construct;
    bool saveAs = false;
    bool dbOpened = false;
    std::vector<std::string> record;
    std::string projectFile;
    std::size_t dbColCount = 0, dbRowCount = 0;

    static WindowState of(const TForm1& form) {
        WindowState s;
        s.caption = form.windowTitle();
        s.rows = form.StringGrid1->model()->rowCount();
        s.columns = form.StringGrid1->model()->columnCount();
        for (int c = 0; c < s.columns; ++c)
            for (int r = 0; r < s.rows; ++r) s.cells.append(cell(form, c, r));
        for (const QComboBox* combo : selectors(form)) {
            s.selectorItems.append(items(combo));
            s.selected.append(combo->currentIndex());
        }
        for (const QPushButton* b : {form.consGraph, form.Button5, form.Button6, form.Button9})
            s.construct.append(b->isEnabled());
        s.saveAs = form.SaveProjectasAction->isEnabled();
        s.dbOpened = form.session.dbOpened;
        s.record = form.session.projectRecord;
        s.projectFile = form.session.projectFileName;
        s.dbColCount = form.session.dbColCount;
        s.dbRowCount = form.session.dbRowCount;
        return s;
    }
    bool operator==(const WindowState&) const = default;
};

// Answers the next file dialog that opens: chooses `path` under filter `filterIndex` (from 1),
// or cancels when path is empty. Tries again every 20 ms until the dialog has closed, so a
// dialog that opens late or a busy machine does not leave the test waiting.
void answerFileDialog(const QString& path, int filterIndex, int triesLeft = 250) {
    QTimer::singleShot(triesLeft == 250 ? 0 : 20, qApp, [path, filterIndex, triesLeft] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (triesLeft == 0) qFatal("no file dialog open");
            answerFileDialog(path, filterIndex, triesLeft - 1);
            return;
        }
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectNameFilter(dialog->nameFilters().at(filterIndex - 1));
        // As a user types the path: selectFile leaves a focused file name box alone.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) qFatal("no file name box in the dialog");
        edit->setText(path);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as the Open button
        if (dialog->isVisible() && triesLeft > 0)
            answerFileDialog(path, filterIndex, triesLeft - 1);
    });
}

}  // namespace

class OpenTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();

    void commandLineVsdb();
    void commandLineTxt();
    void commandLineBranches_data();
    void commandLineBranches();
    void commandLineWorkbookGoesToTheWorkbookReader();
    void commandLineFailureLeavesEverything();

    void openFillsGridSelectorsButtonsCaptionAndRecord();
    void openReplacesThePreviousDataBase();
    void openFailureLeavesEverythingAsItWas_data();
    void openFailureLeavesEverythingAsItWas();
    void filterIndexChoosesTheReader();
    void openActionDrivesTheDialog();
    void openActionFailureIsShownByTheGeneralErrorReport();

    void cmTakesTheColumnToTheFirstEmptyCell();
    void cmWithoutNumberShowsTheMessage_data();
    void cmWithoutNumberShowsTheMessage();
    void cmCellThatIsNoNumberThrowsAndKeepsTheSession();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void OpenTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void OpenTest::commandLineVsdb() {
    const QString path = writeFile(*dir_, "txy.vsdb", kTxy);
    TForm1 form;
    form.FormCreate(path);
    QCOMPARE(form.StringGrid1->model()->columnCount(), 3);
    QCOMPARE(form.StringGrid1->model()->rowCount(), 4);
    QCOMPARE(cell(form, 0, 0), QStringLiteral("t"));
    QCOMPARE(cell(form, 1, 3), QStringLiteral("7"));
    QCOMPARE(cell(form, 2, 2), QStringLiteral("9"));
    QCOMPARE(form.session.dbColCount, 3u);
    QCOMPARE(form.session.dbRowCount, 4u);
    for (QComboBox* combo : {form.ComboBox1, form.ComboBox2, form.ComboBox3, form.ComboBox4}) {
        QCOMPARE(items(combo), (QStringList{"t", "x", "y"}));
        QCOMPARE(combo->currentIndex(), 0);
    }
    for (QComboBox* combo :
         {form.ComboBox5, form.ComboBox6, form.ComboBox7, form.ComboBox8, form.ComboBox9}) {
        QCOMPARE(items(combo), (QStringList{"", "t", "x", "y"}));
        QCOMPARE(combo->currentIndex(), 0);
    }
    for (QPushButton* b : {form.consGraph, form.Button5, form.Button6, form.Button9})
        QVERIFY(b->isEnabled());
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system - txy.vsdb"));
    QVERIFY(form.SaveProjectasAction->isEnabled());
    QVERIFY(!form.SaveProjectAction->isEnabled());
    QVERIFY(form.session.dbOpened);
    QVERIFY(form.session.projectRecord.empty());
}

void OpenTest::commandLineTxt() {
    const QString path = writeFile(*dir_, "v.txt", {"v", "1", "2", "3"});
    TForm1 form;
    form.FormCreate(path);
    QCOMPARE(form.StringGrid1->model()->columnCount(), 1);
    QCOMPARE(form.StringGrid1->model()->rowCount(), 4);
    QCOMPARE(form.session.dbColCount, 1u);
    QCOMPARE(form.session.dbRowCount, 4u);
    QCOMPARE(items(form.ComboBox1), QStringList{"v"});
    QCOMPARE(items(form.ComboBox9), (QStringList{"", "v"}));
    QVERIFY(form.consGraph->isEnabled());
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system - v.txt"));
}

void OpenTest::commandLineBranches_data() {
    QTest::addColumn<QString>("name");     // the file's name; empty: no argument
    QTest::addColumn<bool>("create");      // whether the file exists
    QTest::addColumn<int>("columns");      // the grid's columns afterwards
    QTest::addColumn<bool>("constructs");  // consGraph enabled
    QTest::addColumn<bool>("opened");      // the file counted as opened
    QTest::newRow("no argument") << QString() << false << 1 << false << false;
    QTest::newRow("missing file") << "gone.vsdb" << false << 1 << false << false;
    QTest::newRow(".vsdb") << "a.vsdb" << true << 3 << true << true;
    QTest::newRow(".VSDB") << "a.VSDB" << true << 3 << true << true;
    QTest::newRow(".Vsdb matches nothing") << "a.Vsdb" << true << 1 << false << true;
    QTest::newRow(".TXT") << "a.TXT" << true << 1 << true << true;
    QTest::newRow(".Txt matches nothing") << "a.Txt" << true << 1 << false << true;
    QTest::newRow(".Xlsx matches nothing") << "book.Xlsx" << true << 1 << false << true;
    QTest::newRow("no extension") << "data" << true << 1 << false << true;
    QTest::newRow("dot in the folder only") << "folder.vsdb/data" << true << 1 << false << true;
}

void OpenTest::commandLineBranches() {
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(int, columns);
    QFETCH(bool, constructs);
    QFETCH(bool, opened);
    QString argument;
    if (!name.isEmpty()) {
        argument = dir_->filePath(name);
        if (create) {
            QDir().mkpath(QFileInfo(argument).path());
            writeFile(*dir_, name, kTxy);
        }
    }
    TForm1 form;
    form.FormCreate(argument);
    QCOMPARE(form.StringGrid1->model()->columnCount(), columns);
    QCOMPARE(form.consGraph->isEnabled(), constructs);
    QCOMPARE(form.session.dbOpened, opened);
    // The caption and the portrait buttons follow whenever the file exists, whatever its
    // extension.
    QCOMPARE(form.Button5->isEnabled(), opened);
    QCOMPARE(form.Button6->isEnabled(), opened);
    QCOMPARE(form.Button9->isEnabled(), opened);
    QCOMPARE(form.SaveProjectasAction->isEnabled(), opened);
    QVERIFY(!form.SaveProjectAction->isEnabled());
    QCOMPARE(form.windowTitle(), opened ? "\"VELKORA\" system - " + QFileInfo(argument).fileName()
                                        : QStringLiteral("\"VELKORA\" system"));
    QCOMPARE(form.ComboBox1->count(), constructs ? columns : 0);
}

void OpenTest::commandLineWorkbookGoesToTheWorkbookReader() {
    // A text file named .xlsx: the text reader would take it, the workbook reader refuses it.
    const QString path = writeFile(*dir_, "book.xlsx", {"v", "1", "2"});
    TForm1 form;
    const WindowState before = WindowState::of(form);
    QVERIFY_THROWS_EXCEPTION(velkora::LoadError, form.FormCreate(path));
    QVERIFY(WindowState::of(form) == before);
}

void OpenTest::commandLineFailureLeavesEverything() {
    const QString path = writeFile(*dir_, "broken.vsdb", {"three", "4", "t", "1"});
    TForm1 form;
    const WindowState before = WindowState::of(form);
    try {
        form.FormCreate(path);
        QFAIL("no error for a broken data base");
    } catch (const velkora::LoadError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("broken.vsdb")), e.what());
    }
    QVERIFY(WindowState::of(form) == before);
    QVERIFY(!form.session.dbOpened);
    QVERIFY(!form.Button9->isEnabled());
}

void OpenTest::openFillsGridSelectorsButtonsCaptionAndRecord() {
    const QString path = writeFile(*dir_, "txy.vsdb", kTxy);
    TForm1 form;
    form.session.projectRecord = {"0", "2", "0", "7"};
    form.session.projectFileName = "old.vsp";
    form.openDataBase(path, 2);
    QCOMPARE(form.StringGrid1->model()->columnCount(), 3);
    QCOMPARE(form.StringGrid1->model()->rowCount(), 4);
    QCOMPARE(cell(form, 1, 0), QStringLiteral("x"));
    QCOMPARE(items(form.ComboBox3), (QStringList{"t", "x", "y"}));
    QCOMPARE(items(form.ComboBox7), (QStringList{"", "t", "x", "y"}));
    for (QComboBox* combo : selectors(form)) QCOMPARE(combo->currentIndex(), 0);
    for (QPushButton* b : {form.consGraph, form.Button5, form.Button6, form.Button9})
        QVERIFY(b->isEnabled());
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system - txy.vsdb"));
    QVERIFY(form.session.dbOpened);
    QVERIFY(form.session.projectRecord.empty());
    QVERIFY(form.session.projectFileName.empty());
    QVERIFY(form.SaveProjectasAction->isEnabled());
    QVERIFY(!form.SaveProjectAction->isEnabled());  // not changed by an open
}

void OpenTest::openReplacesThePreviousDataBase() {
    const QString first = writeFile(*dir_, "txy.vsdb", kTxy);
    const QString second = writeFile(*dir_, "v.txt", {"v", "1", "2"});
    TForm1 form;
    int clears = 0;
    QObject::connect(form.ClearAction, &QAction::triggered, &form, [&clears] { ++clears; });
    form.ClearAction->setEnabled(true);  // as after a Schedule construction
    form.RedoAction->setEnabled(true);
    form.openDataBase(first, 2);
    QCOMPARE(clears, 0);  // nothing was open before
    QVERIFY(form.RedoAction->isEnabled());
    form.openDataBase(second, 3);
    QCOMPARE(clears, 1);
    QVERIFY(!form.RedoAction->isEnabled());
    QCOMPARE(form.StringGrid1->model()->columnCount(), 1);
    QCOMPARE(form.StringGrid1->model()->rowCount(), 3);
    QVERIFY(form.table().cell(1, 0).empty());  // the old cells are gone, also those not shown
    QVERIFY(form.table().cell(0, 3).empty());
    QCOMPARE(items(form.ComboBox1), QStringList{"v"});
    QCOMPARE(items(form.ComboBox5), (QStringList{"", "v"}));
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system - v.txt"));
    QCOMPARE(form.session.dbColCount, 1u);
    QCOMPARE(form.session.dbRowCount, 3u);
}

void OpenTest::openFailureLeavesEverythingAsItWas_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("filterIndex");
    QTest::newRow("count not an integer") << QStringList{"2", "x", "t", "1"} << 2;
    QTest::newRow("one line only") << QStringList{"2"} << 2;
    QTest::newRow("negative count") << QStringList{"-2", "4", "t"} << 2;
    QTest::newRow("absurd column count") << QStringList{"4000000000", "4", "t"} << 2;
    QTest::newRow("empty text file") << QStringList{} << 3;
    QTest::newRow("text as a workbook") << QStringList{"v", "1"} << 1;
}

void OpenTest::openFailureLeavesEverythingAsItWas() {
    QFETCH(QStringList, lines);
    QFETCH(int, filterIndex);
    const QString good = writeFile(*dir_, "txy.vsdb", kTxy);
    const QString bad = writeFile(*dir_, "bad.data", lines);
    TForm1 form;
    form.openDataBase(good, 2);
    form.session.projectRecord = {"1", "2", "0", "7"};
    const WindowState before = WindowState::of(form);
    try {
        form.openDataBase(bad, filterIndex);
        QFAIL("no error");
    } catch (const velkora::LoadError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("bad.data")), e.what());
    }
    QVERIFY(WindowState::of(form) == before);
}

void OpenTest::filterIndexChoosesTheReader() {
    // A .vsdb file read with the text filter: one column of its lines.
    const QString path = writeFile(*dir_, "txy.vsdb", kTxy);
    TForm1 form;
    form.openDataBase(path, 3);
    QCOMPARE(form.StringGrid1->model()->columnCount(), 1);
    QCOMPARE(form.StringGrid1->model()->rowCount(), kTxy.size());
    QCOMPARE(cell(form, 0, 0), QStringLiteral("3"));
    QCOMPARE(cell(form, 0, 2), QStringLiteral("t"));
    QCOMPARE(items(form.ComboBox1), QStringList{"3"});
}

void OpenTest::openActionDrivesTheDialog() {
    const QString path = writeFile(*dir_, "txy.vsdb", kTxy);
    TForm1 form;
    answerFileDialog(QString(), 2);  // cancelled: nothing happens
    form.OpenAction->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system"));
    QVERIFY(!form.session.dbOpened);

    answerFileDialog(path, 2);
    form.OpenAction->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system - txy.vsdb"));
    QCOMPARE(form.StringGrid1->model()->columnCount(), 3);

    answerFileDialog(path, 3);  // the same file through the text filter
    form.OpenAction->trigger();
    QCOMPARE(form.StringGrid1->model()->columnCount(), 1);
}

void OpenTest::openActionFailureIsShownByTheGeneralErrorReport() {
    const QString good = writeFile(*dir_, "txy.vsdb", kTxy);
    const QString bad = writeFile(*dir_, "bad.vsdb", {"2", "many", "t"});
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.openDataBase(good, 2);
    const WindowState before = WindowState::of(form);

    MessageBoxWatcher watcher;
    answerFileDialog(bad, 2);
    // A click on the tool bar button, as a user gives it: the error leaves the handler and
    // reaches the general error report.
    QWidget* button = form.ToolBar1->widgetForAction(form.OpenAction);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(watcher.texts.size(), 1);
    QVERIFY2(watcher.texts.first().contains(QStringLiteral("bad.vsdb")),
             qPrintable(watcher.texts.first()));
    QCOMPARE(watcher.icons.first(), QMessageBox::Critical);
    QCOMPARE(watcher.buttonCounts.first(), 1);
    QVERIFY(WindowState::of(form) == before);

    // The program goes on: the next open works.
    answerFileDialog(good, 3);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(form.StringGrid1->model()->columnCount(), 1);
    QCOMPARE(watcher.texts.size(), 1);
}

void OpenTest::cmTakesTheColumnToTheFirstEmptyCell() {
    const QString path = writeFile(*dir_, "gap.txt", {"v", "1", "-2.5", "", "4"});
    TForm1 form;
    form.openDataBase(path, 3);
    form.CM(0);
    QCOMPARE(form.session.columnData, (std::vector<double>{1, -2.5}));
    QCOMPARE(form.session.pointCount, 2u);
    QCOMPARE(form.session.columnAbsMax, 2.5);
    QVERIFY(!form.session.columnError);
}

void OpenTest::cmWithoutNumberShowsTheMessage_data() {
    QTest::addColumn<int>("combo");
    QTest::newRow("header only") << 1;
    QTest::newRow("no entry selected") << -1;
    QTest::newRow("beyond the last column") << 7;
}

void OpenTest::cmWithoutNumberShowsTheMessage() {
    QFETCH(int, combo);
    const QString path = writeFile(*dir_, "h.vsdb", {"2", "3", "t", "1", "2", "empty"});
    TForm1 form;
    form.openDataBase(path, 2);
    form.CM(0);
    QCOMPARE(form.session.columnAbsMax, 2.0);
    MessageBoxWatcher watcher;
    form.CM(combo);
    QCOMPARE(watcher.texts, QStringList{"There is no number in column!"});
    QCOMPARE(watcher.icons.first(), QMessageBox::Critical);
    QCOMPARE(watcher.buttonCounts.first(), 1);
    QVERIFY(form.session.columnError);
    QCOMPARE(form.session.pointCount, 0u);
    QVERIFY(form.session.columnData.empty());
    QCOMPARE(form.session.columnAbsMax, 2.0);  // kept
}

void OpenTest::cmCellThatIsNoNumberThrowsAndKeepsTheSession() {
    const QString path = writeFile(*dir_, "t.vsdb", {"1", "3", "t", "1", "2"});
    TForm1 form;
    form.openDataBase(path, 2);
    form.CM(0);
    const velkora::SessionState before = form.session;
    form.gridModel->setTable([] {
        velkora::DataTable table;
        table.setDisplaySize(1, 3);
        table.setCell(0, 0, "v");
        table.setCell(0, 1, "1");
        table.setCell(0, 2, "1.000,5");
        return table;
    }());
    QVERIFY_THROWS_EXCEPTION(velkora::DataError, form.CM(0));
    QCOMPARE(form.session.columnData, before.columnData);
    QCOMPARE(form.session.pointCount, before.pointCount);
    QCOMPARE(form.session.columnAbsMax, before.columnAbsMax);
    QCOMPARE(form.session.columnError, before.columnError);
}

VELKORA_GUI_TEST_MAIN(OpenTest)
#include "open_test.moc"
