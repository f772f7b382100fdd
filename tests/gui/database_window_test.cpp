// The "Open from database" window on SQLite files made here: connecting lists the tables and
// their columns, Read fills the result beside the window, errors are shown as plain text.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "database/database_window.h"
#include "tests/support/sqlite_file.h"
#include "views/data_base_tab.h"

using velkora::gui::DatabaseWindow;

// Drives DatabaseWindow through its own widgets: choose the file kind, connect, pick a table or
// type a query, read, then look at the result, the source record or the status text. All tests
// share one SQLite file, made once in initTestCase(), and none of them changes it. Reading may
// finish after the click, so waitForResult() comes before any check of its outcome.
class DatabaseWindowTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir dir_;
    QString path_;

    void waitForResult(DatabaseWindow& w) {
        // Ends on a result or on a status text with a full stop in it, as an error message has. A
        // timeout returns from this helper only, so callers check the result themselves.
        QTRY_VERIFY_WITH_TIMEOUT(
            w.result().has_value() || w.status()->text().contains(QLatin1Char('.')), 10'000);
    }

  private Q_SLOTS:
    void initTestCase() {
        path_ = dir_.filePath(QStringLiteral("m.sqlite"));
        // The table's name is itself markup and needs quoting in SQL, so it shows both that names
        // are quoted and that they appear as typed.
        QStringList statements{
            QStringLiteral("CREATE TABLE \"<b>bold</b>\" (t REAL, v REAL, note TEXT)")};
        for (int i = 0; i < 50; ++i)
            statements << QStringLiteral("INSERT INTO \"<b>bold</b>\" VALUES (%1, %2, 'n')")
                              .arg(i)
                              .arg(i * i);
        QCOMPARE(writeSqliteFile(path_, statements), QString());
    }

    void connectListsTablesAndReadFillsTheResult() {
        DatabaseWindow w;
        // Index 1 is the kind that takes a file path.
        w.kind()->setCurrentIndex(1);
        w.connection()->setText(path_);
        w.connectButton()->click();
        QCOMPARE(w.table()->count(), 1);
        QCOMPARE(w.table()->currentText(), QStringLiteral("<b>bold</b>"));
        // The list holds all three columns, the time column included; numbers start out checked
        // and text does not.
        QCOMPARE(w.valueColumns()->count(), 3);
        QCOMPARE(w.valueColumns()->item(1)->checkState(), Qt::Checked);
        QCOMPARE(w.valueColumns()->item(2)->checkState(), Qt::Unchecked);  // text
        w.timeColumn()->setCurrentText(QStringLiteral("t"));
        w.from()->setText(QStringLiteral("10"));
        w.to()->setText(QStringLiteral("19"));
        w.readButton()->click();
        waitForResult(w);
        QVERIFY(w.result());
        const velkora::DataBase& db = w.result()->db;
        QCOMPARE(db.dbColCount, 2u);
        // Both limits are included: t = 10 to 19 is ten rows, plus the row of names.
        QCOMPARE(db.dbRowCount, 11u);
        QCOMPARE(std::string(db.table.cell(1, 1)), std::string("100"));
        // The time base counts samples, not table rows, so its index 0 is the first sample, t =
        // 10.
        QCOMPARE(db.timeBase.timeOf(0), 10.0);
        // What Reload and a project need to read it again.
        const velkora::sql::SourceRecord& source = w.sourceRecord();
        QCOMPARE(source.connection, "sqlite:" + path_.toStdString());
        QCOMPARE(source.request.table, std::string("<b>bold</b>"));
        QCOMPARE(source.request.timeColumn, std::string("t"));
        QCOMPARE(source.request.from, std::string("10"));
        QVERIFY(source.request.hasTo && !source.request.timeIsTimestamp);
    }

    void errorsAreShownAsPlainText() {
        DatabaseWindow w;
        w.kind()->setCurrentIndex(1);
        w.connection()->setText(path_);
        w.connectButton()->click();
        w.typedQuery()->setChecked(true);
        // The statement is refused, so the rows are still there for the next test, which counts
        // them.
        w.query()->setPlainText(QStringLiteral("DELETE FROM \"<b>bold</b>\""));
        w.readButton()->click();
        waitForResult(w);
        QVERIFY(!w.result());
        QCOMPARE(w.status()->textFormat(), Qt::PlainText);
        QVERIFY(w.status()->text().contains(QStringLiteral("Only a SELECT")));
        w.connection()->setText(dir_.filePath(QStringLiteral("missing.sqlite")));
        w.connectButton()->click();
        QVERIFY(w.status()->text().contains(QStringLiteral("missing.sqlite")));
        // A failed connection also clears the tables listed by the earlier one.
        QCOMPARE(w.table()->count(), 0);
    }

    void theMainWindowPutsTheTableInAsAnOpenedFile() {
        TForm1 form;
        DatabaseWindow w;
        w.kind()->setCurrentIndex(1);
        w.connection()->setText(path_);
        w.connectButton()->click();
        // With no limits entered the whole table is read: 50 rows, and 51 with the names.
        w.readButton()->click();
        waitForResult(w);
        QVERIFY(w.result());
        // The data base is moved out of the window's result, so do not read it from there
        // afterwards.
        form.showOpenedDataBase(std::move(w.result()->db), QStringLiteral("database: x"));
        QCOMPARE(form.session.dbRowCount, 51u);
        QVERIFY(form.windowTitle().endsWith(QStringLiteral("database: x")));
        QCOMPARE(std::string(form.table().cell(0, 0)), std::string("t"));
        QVERIFY(form.findChild<QAction*>(QStringLiteral("OpenDatabaseAction")) != nullptr);
    }
};

QTEST_MAIN(DatabaseWindowTest)
#include "database_window_test.moc"
