// Opening a data base: the command-line branches of FormCreate, the open
// action and its all-or-nothing rule, the selectors (ZapolnenieComboboxov) and CM.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "app/main_window.h"
#include "data/column_series.h"
#include "data/grid_model.h"
#include "data/load_error.h"
#include "gui_test_support.h"
#include "settings_test_support.h"
#include "views/data_base_tab.h"

using velkora::test::answerFileDialog;
using velkora::test::findNamed;
using velkora::test::MessageBoxWatcher;
using velkora::test::writeFile;

namespace {

const QStringList kTxy = {"3", "4", "t", "0", "1", "2", "x", "5", "6", "7", "y", "8", "9", "10"};

QAbstractItemModel* model(const TForm1& form) {
    return findNamed<QTableView>(form, "StringGrid1")->model();
}
QComboBox* combo(const TForm1& form, const char* name) { return findNamed<QComboBox>(form, name); }
QPushButton* button(const TForm1& form, const char* name) {
    return findNamed<QPushButton>(form, name);
}
QAction* action(const TForm1& form, const char* name) { return findNamed<QAction>(form, name); }

QStringList items(const QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i) list.append(combo->itemText(i));
    return list;
}

QString cell(const TForm1& form, int column, int row) {
    return model(form)->index(row, column).data().toString();
}

QList<QComboBox*> selectors(const TForm1& form) {
    return {combo(form, "ComboBox1"), combo(form, "ComboBox2"), combo(form, "ComboBox3"),
            combo(form, "ComboBox4"), combo(form, "ComboBox5"), combo(form, "ComboBox6"),
            combo(form, "ComboBox7"), combo(form, "ComboBox8"), combo(form, "ComboBox9")};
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
        s.rows = model(form)->rowCount();
        s.columns = model(form)->columnCount();
        for (int c = 0; c < s.columns; ++c)
            for (int r = 0; r < s.rows; ++r) s.cells.append(cell(form, c, r));
        for (const QComboBox* combo : selectors(form)) {
            s.selectorItems.append(items(combo));
            s.selected.append(combo->currentIndex());
        }
        for (const QPushButton* b : {button(form, "consGraph"), button(form, "Button5"),
                                     button(form, "Button6"), button(form, "Button9")})
            s.construct.append(b->isEnabled());
        s.saveAs = action(form, "SaveProjectasAction")->isEnabled();
        s.dbOpened = form.session.dbOpened;
        s.record = form.session.projectRecord;
        s.projectFile = form.session.projectFileName;
        s.dbColCount = form.session.dbColCount;
        s.dbRowCount = form.session.dbRowCount;
        return s;
    }
    bool operator==(const WindowState&) const = default;
};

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
    void aRefusedFileSaysWhichFileTypeReadsIt_data();
    void aRefusedFileSaysWhichFileTypeReadsIt();
    void theDialogsRememberTheirFolderAndFilter();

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
    QCOMPARE(model(form)->columnCount(), 3);
    QCOMPARE(model(form)->rowCount(), 4);
    QCOMPARE(cell(form, 0, 0), QStringLiteral("t"));
    QCOMPARE(cell(form, 1, 3), QStringLiteral("7"));
    QCOMPARE(cell(form, 2, 2), QStringLiteral("9"));
    QCOMPARE(form.session.dbColCount, 3u);
    QCOMPARE(form.session.dbRowCount, 4u);
    for (QComboBox* combo : {combo(form, "ComboBox1"), combo(form, "ComboBox2"),
                             combo(form, "ComboBox3"), combo(form, "ComboBox4")}) {
        QCOMPARE(items(combo), (QStringList{"t", "x", "y"}));
        QCOMPARE(combo->currentIndex(), 0);
    }
    for (QComboBox* combo :
         {combo(form, "ComboBox5"), combo(form, "ComboBox6"), combo(form, "ComboBox7"),
          combo(form, "ComboBox8"), combo(form, "ComboBox9")}) {
        QCOMPARE(items(combo), (QStringList{"", "t", "x", "y"}));
        QCOMPARE(combo->currentIndex(), 0);
    }
    for (QPushButton* b : {button(form, "consGraph"), button(form, "Button5"),
                           button(form, "Button6"), button(form, "Button9")})
        QVERIFY(b->isEnabled());
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system - txy.vsdb"));
    QVERIFY(action(form, "SaveProjectasAction")->isEnabled());
    QVERIFY(!action(form, "SaveProjectAction")->isEnabled());
    QVERIFY(form.session.dbOpened);
    QVERIFY(form.session.projectRecord.empty());
}

void OpenTest::commandLineTxt() {
    const QString path = writeFile(*dir_, "v.txt", {"v", "1", "2", "3"});
    TForm1 form;
    form.FormCreate(path);
    QCOMPARE(model(form)->columnCount(), 1);
    QCOMPARE(model(form)->rowCount(), 4);
    QCOMPARE(form.session.dbColCount, 1u);
    QCOMPARE(form.session.dbRowCount, 4u);
    QCOMPARE(items(combo(form, "ComboBox1")), QStringList{"v"});
    QCOMPARE(items(combo(form, "ComboBox9")), (QStringList{"", "v"}));
    QVERIFY(button(form, "consGraph")->isEnabled());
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
    QCOMPARE(model(form)->columnCount(), columns);
    QCOMPARE(button(form, "consGraph")->isEnabled(), constructs);
    QCOMPARE(form.session.dbOpened, opened);
    // The caption and the portrait buttons follow whenever the file exists, whatever its
    // extension.
    QCOMPARE(button(form, "Button5")->isEnabled(), opened);
    QCOMPARE(button(form, "Button6")->isEnabled(), opened);
    QCOMPARE(button(form, "Button9")->isEnabled(), opened);
    QCOMPARE(action(form, "SaveProjectasAction")->isEnabled(), opened);
    QVERIFY(!action(form, "SaveProjectAction")->isEnabled());
    QCOMPARE(form.windowTitle(), opened ? "\"VELKORA\" system - " + QFileInfo(argument).fileName()
                                        : QStringLiteral("\"VELKORA\" system"));
    QCOMPARE(combo(form, "ComboBox1")->count(), constructs ? columns : 0);
    // A file no reader took says so, and why.
    const QString said = form.statusBar()->currentMessage();
    QCOMPARE(said.contains(QFileInfo(argument).fileName() + " was not read"),
             opened && !constructs);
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
    QVERIFY(!button(form, "Button9")->isEnabled());
}

void OpenTest::openFillsGridSelectorsButtonsCaptionAndRecord() {
    const QString path = writeFile(*dir_, "txy.vsdb", kTxy);
    TForm1 form;
    form.session.projectRecord = {"0", "2", "0", "7"};
    form.session.projectFileName = "old.vsp";
    form.openDataBase(path, 2);
    QCOMPARE(model(form)->columnCount(), 3);
    QCOMPARE(model(form)->rowCount(), 4);
    QCOMPARE(cell(form, 1, 0), QStringLiteral("x"));
    QCOMPARE(items(combo(form, "ComboBox3")), (QStringList{"t", "x", "y"}));
    QCOMPARE(items(combo(form, "ComboBox7")), (QStringList{"", "t", "x", "y"}));
    for (QComboBox* combo : selectors(form)) QCOMPARE(combo->currentIndex(), 0);
    for (QPushButton* b : {button(form, "consGraph"), button(form, "Button5"),
                           button(form, "Button6"), button(form, "Button9")})
        QVERIFY(b->isEnabled());
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system - txy.vsdb"));
    QVERIFY(form.session.dbOpened);
    QVERIFY(form.session.projectRecord.empty());
    QVERIFY(form.session.projectFileName.empty());
    QVERIFY(action(form, "SaveProjectasAction")->isEnabled());
    QVERIFY(!action(form, "SaveProjectAction")->isEnabled());
}

void OpenTest::openReplacesThePreviousDataBase() {
    const QString first = writeFile(*dir_, "txy.vsdb", kTxy);
    const QString second = writeFile(*dir_, "v.txt", {"v", "1", "2"});
    TForm1 form;
    int clears = 0;
    QObject::connect(action(form, "ClearAction"), &QAction::triggered, &form,
                     [&clears] { ++clears; });
    action(form, "ClearAction")->setEnabled(true);  // as after a Schedule construction
    action(form, "RedoAction")->setEnabled(true);
    form.openDataBase(first, 2);
    QCOMPARE(clears, 0);  // nothing was open before
    QVERIFY(action(form, "RedoAction")->isEnabled());
    form.openDataBase(second, 3);
    QCOMPARE(clears, 1);
    QVERIFY(!action(form, "RedoAction")->isEnabled());
    QCOMPARE(model(form)->columnCount(), 1);
    QCOMPARE(model(form)->rowCount(), 3);
    QVERIFY(form.table().cell(1, 0).empty());  // the old cells are gone, also those not shown
    QVERIFY(form.table().cell(0, 3).empty());
    QCOMPARE(items(combo(form, "ComboBox1")), QStringList{"v"});
    QCOMPARE(items(combo(form, "ComboBox5")), (QStringList{"", "v"}));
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
    QCOMPARE(model(form)->columnCount(), 1);
    QCOMPARE(model(form)->rowCount(), kTxy.size());
    QCOMPARE(cell(form, 0, 0), QStringLiteral("3"));
    QCOMPARE(cell(form, 0, 2), QStringLiteral("t"));
    QCOMPARE(items(combo(form, "ComboBox1")), QStringList{"3"});
}

void OpenTest::openActionDrivesTheDialog() {
    const QString path = writeFile(*dir_, "txy.vsdb", kTxy);
    TForm1 form;
    answerFileDialog(QString(), 2);  // cancelled: nothing happens
    action(form, "OpenAction")->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system"));
    QVERIFY(!form.session.dbOpened);

    answerFileDialog(path, 2);
    action(form, "OpenAction")->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system - txy.vsdb"));
    QCOMPARE(model(form)->columnCount(), 3);

    answerFileDialog(path, 3);  // the same file through the text filter
    action(form, "OpenAction")->trigger();
    QCOMPARE(model(form)->columnCount(), 1);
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
    QWidget* button = form.toolBar()->widgetForAction(action(form, "OpenAction"));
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
    QTRY_COMPARE(model(form)->columnCount(), 1);
    QCOMPARE(watcher.texts.size(), 1);
}

// The chosen file type's reader refuses a file that another reader recognises by its content:
// the message says which file type reads it.
void OpenTest::aRefusedFileSaysWhichFileTypeReadsIt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("hint");  // empty: none
    QTest::newRow("a data base under the workbook type")
        << QByteArray("2\r\n3\r\nt\r\n1\r\n2\r\nx\r\n5\r\n6\r\n") << 1
        << "VELKORA system data base (*.vsdb)";
    QTest::newRow("a workbook under the data base type")
        << QByteArray("PK\x03\x04\x14\0\0\0garbage", 15) << 2 << "Excel files (*.xls *.xlsx)";
    QTest::newRow("a broken data base") << QByteArray("2\r\nmany\r\nt\r\n") << 2 << QString();
}

void OpenTest::aRefusedFileSaysWhichFileTypeReadsIt() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, filter);
    QFETCH(QString, hint);
    const QString path = dir_->filePath(QStringLiteral("data"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    TForm1 form;
    try {
        form.openDataBase(path, filter);
        QFAIL("the file was read");
    } catch (const velkora::LoadError& e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(QStringLiteral("\"data\"")), qPrintable(message));
        if (hint.isEmpty())
            QVERIFY2(!message.contains(QStringLiteral("file type")), qPrintable(message));
        else
            QVERIFY2(message.contains("read with the file type \"" + hint + "\""),
                     qPrintable(message));
    }
}

// Each file dialog starts in the folder and with the file type it had when last accepted, as
// the settings file keeps them for the next start.
void OpenTest::theDialogsRememberTheirFolderAndFilter() {
    velkora::test::ConfigFolder config;
    config.writeDefaultStore();
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("sub"))));
    const QString path = writeFile(*dir_, "sub/txy.vsdb", kTxy);
    {
        TForm1 form;
        answerFileDialog(path, 2);
        action(form, "OpenAction")->trigger();
        QCOMPARE(model(form)->columnCount(), 3);
    }
    QCOMPARE(config.stored("OpenDialog1Filter"), QStringLiteral("2"));
    TForm1 later;
    QString folder, type;
    QTimer::singleShot(0, &later, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        folder = dialog->directory().absolutePath();
        type = dialog->selectedNameFilter();
        dialog->reject();
    });
    action(later, "OpenAction")->trigger();
    QCOMPARE(folder, QFileInfo(path).absolutePath());
    QCOMPARE(type, QStringLiteral("VELKORA system data base (*.vsdb)"));
}

void OpenTest::cmTakesTheColumnToTheFirstEmptyCell() {
    const QString path = writeFile(*dir_, "gap.txt", {"v", "1", "-2.5", "", "4"});
    TForm1 form;
    form.openDataBase(path, 3);
    const auto series = form.CM(0);
    QVERIFY(series);
    QCOMPARE(series->values, (velkora::Samples{1, -2.5}));
    QCOMPARE(series->absMax, 2.5);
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
    const velkora::SessionState before = form.session;
    MessageBoxWatcher watcher;
    QVERIFY(!form.CM(combo));  // no series: nothing to keep or to clear
    QCOMPARE(watcher.texts, QStringList{"There is no number in column!"});
    QCOMPARE(watcher.icons.first(), QMessageBox::Critical);
    QCOMPARE(watcher.buttonCounts.first(), 1);
    QVERIFY(form.session == before);
    QCOMPARE(form.CM(0)->absMax, 2.0);  // the other columns read as before
}

void OpenTest::cmCellThatIsNoNumberThrowsAndKeepsTheSession() {
    const QString path = writeFile(*dir_, "t.vsdb", {"1", "3", "t", "1", "2"});
    TForm1 form;
    form.openDataBase(path, 2);
    const velkora::SessionState before = form.session;
    form.dataBase().setTable([] {
        velkora::DataTable table;
        table.setDisplaySize(1, 3);
        table.setCell(0, 0, "v");
        table.setCell(0, 1, "1");
        table.setCell(0, 2, "1.000,5");
        return table;
    }());
    QVERIFY_THROWS_EXCEPTION(velkora::DataError, form.CM(0));
    QVERIFY(form.session == before);
}

VELKORA_GUI_TEST_MAIN(OpenTest)
#include "open_test.moc"
