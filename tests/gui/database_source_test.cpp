// A data base read from a database keeps its source: Reload reads it again (asking for the
// password when the server wants one), and a project saved on it remembers the source, never
// the password. SQLite files are made here; the PostgreSQL cases use the suite's throwaway
// server (VELKORA_PG_SOCKET) and are skipped without it.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "app/application.h"
#include "app/main_window.h"
#include "database/database_window.h"
#include "gui_test_support.h"
#include "settings_test_support.h"
#include "tests/support/sqlite_file.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_tab.h"

using velkora::gui::DatabaseWindow;
using velkora::sql::SourceRecord;
using velkora::test::StartedWindow;

namespace {

// Rows first..last of m: t = i, v = i * i.
QString rowsOfM(int first, int last) {
    // Builds a single INSERT for the whole range: rowsOfM(0, 2) ends in (0, 0), (1, 1), (2, 4).
    // The range must not be empty, since VALUES without a row is not valid SQL.
    QStringList values;
    for (int i = first; i <= last; ++i) values << QStringLiteral("(%1, %2)").arg(i).arg(i * i);
    return QStringLiteral("INSERT INTO m VALUES ") + values.join(QStringLiteral(", "));
}

velkora::sql::ReadResult readOnce(const SourceRecord& source,
                                  const std::optional<std::string>& password = {}) {
    // Opens a source of its own for each call and reads outside the window, with default limits
    // instead of those in the settings file. Tests pass the result to openDatabaseResult() as the
    // starting data base.
    velkora::sql::SqlSource reader(velkora::sql::parseConnection(source.connection), password);
    return reader.read(source.request, {});
}

QString fileText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty string, so check that the save succeeded before
    // testing that some text is absent.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// Each test makes its own database or connects to the test server, opens a first result through
// openDatabaseResult() and then works through the window's actions. The expected dbRowCount is one
// more than the samples, because row 0 of the table holds the column names. Modal windows block
// the calling test, so the tests that meet one answer it from a timer.
class DatabaseSourceTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void reloadReadsTheSourceAgainAndAProjectRemembersIt() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("m.sqlite"));
        // writeSqliteFile() returns the error as text, so an empty string means success. Called
        // again on the same file, it adds to the table already there.
        QCOMPARE(writeSqliteFile(
                     file, {QStringLiteral("CREATE TABLE m (t REAL, v REAL)"), rowsOfM(0, 9)}),
                 QString());
        SourceRecord source;
        source.connection = "sqlite:" + file.toStdString();
        source.request.table = "m";
        source.request.timeColumn = "t";
        // t is a plain number here, not a date and time.
        source.request.timeIsTimestamp = false;
        source.request.valueColumns = {"v"};

        StartedWindow window;
        window.start();
        TForm1& form = *window.form;
        auto* reload = window.find<QAction>("ReloadAction");
        // The record goes in along with the result; it is what Reload reads from later.
        form.openDatabaseResult(readOnce(source), source, std::nullopt,
                                QStringLiteral("database: m"));
        QVERIFY(reload->isEnabled());
        QVERIFY(!window.find<QAction>("FollowAction")->isEnabled());
        // Column 1 is v, since the time column t comes first in the table.
        form.schedule().setChoice({1, "v", velkora::Smoothing::None, false, 3, "3"});
        form.schedule().construct();

        // New rows on the server: Reload reads them and draws the layer again.
        QCOMPARE(writeSqliteFile(file, {rowsOfM(10, 14)}), QString());
        reload->trigger();
        // Ten rows, five new ones and the row of names make 16.
        QCOMPARE(form.session.dbRowCount, 16u);
        // Table row 15 is sample 14, and 14 * 14 = 196.
        QCOMPARE(form.table().cell(1, 15), "196");
        // Still one layer: Reload redraws the existing one and does not add a second.
        QCOMPARE(form.schedule().layerCount(), 1);

        // The project keeps its source; opened again, its Reload reads the database.
        const QString project = dir.filePath(QStringLiteral("p.vsp"));
        QVERIFY(form.saveProject(project));
        // A second window starts without a data base, so what it shows can only come from the
        // project file.
        StartedWindow later;
        later.start();
        later.form->openProject(project);
        QCOMPARE(later.form->databaseSource(), std::optional<SourceRecord>(source));
        QCOMPARE(later.form->session.dbRowCount, 16u);  // opened without the server
        QCOMPARE(writeSqliteFile(file, {rowsOfM(15, 19)}), QString());
        auto* laterReload = later.find<QAction>("ReloadAction");
        laterReload->trigger();
        // 20 samples and the names. A count still at 16 would mean that Reload kept the rows
        // stored in the project.
        QCOMPARE(later.form->session.dbRowCount, 21u);

        // A source that cannot be read says why and changes nothing.
        QVERIFY(QFile::remove(file));
        // runReportingErrors() returns false when the action ended in an error, which it has then
        // reported in a message box.
        QVERIFY(!velkora::runReportingErrors([&] { laterReload->trigger(); }));
        // (Each window's watcher answers every message box: the first may take it.)
        const auto reported = [&] { return window.messages.texts + later.messages.texts; };
        // The box may be answered a little later, from the event loop, so the check waits for the
        // text.
        QTRY_COMPARE(reported().size(), 1);
        QVERIFY2(reported()[0].contains(QStringLiteral("m.sqlite")), qPrintable(reported()[0]));
        // The failed read leaves the rows of the last good one in place.
        QCOMPARE(later.form->session.dbRowCount, 21u);

        // A data base from a file has no database source, nor has a project saved on it.
        const QString vsdb =
            velkora::test::writeFile(dir, QStringLiteral("d.vsdb"), {"1", "3", "x", "1", "2"});
        later.form->openFile(vsdb);
        QVERIFY(!later.form->databaseSource());
        // Saves over the earlier project, which did hold a source, so the check below also shows
        // that the old entry is gone.
        QVERIFY(later.form->saveProject(project));
        QVERIFY(!fileText(project).contains(QStringLiteral("DatabaseSource")));
    }

    void theRangeInSightIsReadAgainAtFullResolution() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("m.sqlite"));
        QCOMPARE(writeSqliteFile(
                     file, {QStringLiteral("CREATE TABLE m (t REAL, v REAL)"), rowsOfM(0, 999)}),
                 QString());
        SourceRecord source;
        source.connection = "sqlite:" + file.toStdString();
        source.request.table = "m";
        source.request.timeColumn = "t";
        source.request.timeIsTimestamp = false;
        source.request.valueColumns = {"v"};
        StartedWindow window;
        window.start();
        TForm1& form = *window.form;
        auto* readRange = window.find<QAction>("ReadRangeAction");
        // With no data base open there is no source to read a range from.
        QVERIFY(!readRange->isEnabled());
        form.openDatabaseResult(readOnce(source), source, std::nullopt,
                                QStringLiteral("database: m"));
        QVERIFY(readRange->isEnabled());
        // Nothing drawn yet: nothing is in sight.
        QVERIFY(!velkora::runReportingErrors([&] { readRange->trigger(); }));
        QTRY_COMPARE(window.messages.texts.size(), 1);
        // All 1000 samples and the names are still there: the refused action read nothing.
        QCOMPARE(form.session.dbRowCount, 1001u);

        // The action takes its range from the chart's x axis, so a layer has to be drawn first.
        form.schedule().setChoice({1, "v", velkora::Smoothing::None, false, 3, "3"});
        form.schedule().construct();
        // Times 100.5 to 200.2 in sight, samples 101 to 200 (the chart draws t = 0..999 over
        // 0..1).
        form.schedule().mainChart()->xAxis->setRange(100.5 / 999, 200.2 / 999);
        readRange->trigger();
        // Samples 101 to 200 are 100 rows, plus the names.
        QCOMPARE(form.session.dbRowCount, 101u);
        QCOMPARE(form.table().cell(0, 1), "101");
        // The last row is t = 200, and 200 * 200 = 40000.
        QCOMPARE(form.table().cell(1, 100), "40000");
        QCOMPARE(form.schedule().layerCount(), 1);
        // The limits are kept as text and come from scaling the axis back by 999, so they are
        // compared with a small tolerance for rounding.
        QVERIFY(std::abs(std::stod(form.databaseSource()->request.from) - 100.5) < 1e-9);
        QVERIFY(std::abs(std::stod(form.databaseSource()->request.to) - 200.2) < 1e-9);
        // Reload reads that range from then on.
        form.ReloadActionExecute();
        // Reading the whole table again would give 1001.
        QCOMPARE(form.session.dbRowCount, 101u);
    }

    void theBoundAndTheTimeoutAreKeptInTheSettingsFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("m.sqlite"));
        QCOMPARE(writeSqliteFile(
                     file, {QStringLiteral("CREATE TABLE m (t REAL, v REAL)"), rowsOfM(0, 4999)}),
                 QString());
        StartedWindow window;
        window.config.writeDefaultStore(
            {QStringLiteral("DatabaseRowBound=1000"), QStringLiteral("DatabaseTimeout=7")});
        window.start();
        TForm1& form = *window.form;
        // The window shows the stored limits; its user sets the bound to 2,000 and reads.
        int shownBound = 0, shownTimeout = 0;
        // openFromDatabase() does not return while its window is open, so a timer plays the user
        // from inside the window's own event loop.
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, this, [&] {
            auto* w = qobject_cast<DatabaseWindow*>(QApplication::activeModalWidget());
            if (w == nullptr || !w->isVisible() || !w->readButton()->isEnabled()) {
                // An empty table list means that the window is not connected yet. Once the list is
                // filled, later ticks skip this and just wait for the Read button.
                if (w != nullptr && w->table()->count() == 0) {
                    w->kind()->setCurrentIndex(1);
                    w->connection()->setText(file);
                    w->connectButton()->click();
                }
                return;
            }
            // The timer keeps firing while the read runs; a bound already noted shows that Read
            // was clicked, so it is clicked only once.
            if (shownBound != 0) return;
            // Both limits are noted before the bound is changed, or the test would see its own
            // 2000 instead of the stored 1000.
            shownBound = w->rowBound()->value();
            shownTimeout = w->timeout()->value();
            w->timeColumn()->setCurrentText(QStringLiteral("t"));
            w->rowBound()->setValue(2000);
            w->readButton()->click();
        });
        user.start();
        form.openFromDatabase();
        user.stop();
        QCOMPARE(shownBound, 1000);
        QCOMPARE(shownTimeout, 7);
        // Reading stores the bound the user chose; the timeout was not touched and keeps its 7.
        QCOMPARE(window.config.stored(QStringLiteral("DatabaseRowBound")), QStringLiteral("2000"));
        QCOMPARE(window.config.stored(QStringLiteral("DatabaseTimeout")), QStringLiteral("7"));
        QVERIFY(form.databaseSource());
        // The row of names is taken off before comparing with the bound.
        QVERIFY(form.session.dbRowCount - 1 <= 2000u);  // 5,000 rows reduced on the server
        QVERIFY(form.statusBar()->currentMessage().startsWith(QStringLiteral("Reduced")));

        // Reload reads with the stored bound too.
        window.config.writeDefaultStore({QStringLiteral("DatabaseRowBound=10000")});
        form.ReloadActionExecute();
        // All 5000 rows fit under the new bound, so none are reduced. The store was rewritten
        // while the window was open, so Reload must look the bound up each time.
        QCOMPARE(form.session.dbRowCount, 5001u);
    }

    void aStatementPastTheStoredTimeoutIsCancelled() {
        const QString socket = qEnvironmentVariable("VELKORA_PG_SOCKET");
        if (socket.isEmpty()) QSKIP("no PostgreSQL test server (VELKORA_PG_SOCKET is not set)");
        SourceRecord source;
        source.connection = "host='" + socket.toStdString() + "' dbname=measurements user=velkora";
        source.request.query = "SELECT v, pg_sleep(0.002) FROM regular";  // 2 s in all
        StartedWindow window;
        window.config.writeDefaultStore({QStringLiteral("DatabaseTimeout=1")});
        window.start();
        TForm1& form = *window.form;
        // The first read is made by readOnce(), which does not use the stored timeout, so the
        // two-second query completes here. Reload below runs the same query under the limit of one
        // second.
        form.openDatabaseResult(readOnce(source), source, std::nullopt, QStringLiteral("q"));
        QVERIFY(!velkora::runReportingErrors([&] { form.ReloadActionExecute(); }));
        QTRY_COMPARE(window.messages.texts.size(), 1);
        QVERIFY2(window.messages.texts[0].contains(QStringLiteral("statement timeout")),
                 qPrintable(window.messages.texts[0]));
        // The cancelled read leaves the 1000 rows and the names of the first one.
        QCOMPARE(form.session.dbRowCount, 1001u);
    }

    void aPasswordIsAskedForAndNeverSaved() {
        const QString socket = qEnvironmentVariable("VELKORA_PG_SOCKET");
        if (socket.isEmpty()) QSKIP("no PostgreSQL test server (VELKORA_PG_SOCKET is not set)");
        SourceRecord source;
        source.connection = "host='" + socket.toStdString() + "' dbname=measurements user=guarded";
        source.request.query = "SELECT t, v FROM regular ORDER BY t";
        StartedWindow window;
        window.start();
        TForm1& form = *window.form;
        // As after opening a project: the source without its password.
        form.openDatabaseResult(readOnce(source, std::string("fixture-only")), source, std::nullopt,
                                QStringLiteral("database: query"));
        int asked = 0;
        QTimer answer;
        answer.setInterval(20);
        // The password dialog is modal and holds up Reload, so the timer fills it in and accepts
        // it, counting each time it appears.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) return;
            ++asked;
            dialog->setTextValue(QStringLiteral("fixture-only"));
            dialog->accept();
        });
        answer.start();
        auto* reload = window.find<QAction>("ReloadAction");
        reload->trigger();
        QCOMPARE(asked, 1);
        QCOMPARE(form.session.dbRowCount, 1001u);
        reload->trigger();  // the password given is used again
        // The timer is still running, so a second dialog would have been answered as well and made
        // this 2.
        QCOMPARE(asked, 1);

        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("p.vsp"));
        QVERIFY(form.saveProject(project));
        const QString text = fileText(project);
        // Shows first that the source was written at all, so that the missing password below means
        // something.
        QVERIFY(text.contains(QStringLiteral("DatabaseSource connection=")));
        QVERIFY(text.contains(QStringLiteral("guarded")));
        QVERIFY(!text.contains(QStringLiteral("fixture-only")));
    }
};

VELKORA_GUI_TEST_MAIN(DatabaseSourceTest)
#include "database_source_test.moc"
