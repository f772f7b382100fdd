// Reading from a real PostgreSQL server (the suite's throwaway cluster, reached through the
// socket folder in VELKORA_PG_SOCKET) and from SQLite files made here.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>

#include "converter/sql_conversion.h"
#include "database/sql_source.h"
#include "tests/support/sqlite_file.h"

using namespace velkora;
using namespace velkora::sql;

namespace QTest {
template <>
inline char* toString(const std::string& t) {
    return qstrdup(t.c_str());
}
}  // namespace QTest

namespace {

std::string conninfo(const std::string& extra = {}) {
    return "host='" + qEnvironmentVariable("VELKORA_PG_SOCKET").toStdString() +
           "' dbname=measurements user=velkora " + extra;
}

std::string cell(const DataBase& db, std::size_t column, std::size_t row) {
    return std::string(db.table.cell(column, row));
}

ReadResult readTable(const std::string& schema, const std::string& table,
                     ReadOptions options = {}) {
    SqlSource source(parseConnection(conninfo()));
    ReadRequest request;
    request.schema = schema;
    request.table = table;
    return source.read(request, options);
}

std::string exact(double value) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

}  // namespace

class SqlSourceTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("VELKORA_PG_SOCKET"))
            QSKIP("no PostgreSQL test server (VELKORA_PG_SOCKET is not set)");
    }

    void typesBecomeCellsInTheirExactForm() {
        const ReadResult r = readTable("public", "regular");
        const DataBase& db = r.db;
        QCOMPARE(db.dbColCount, 4u);
        QCOMPARE(db.dbRowCount, 1001u);
        QCOMPARE(cell(db, 0, 0), std::string("t"));
        QCOMPARE(cell(db, 3, 0), std::string("r"));
        QCOMPARE(cell(db, 0, 1), std::string("2024-01-01 00:00:00"));
        QCOMPARE(cell(db, 0, 1000), std::string("2024-01-01 00:16:39"));
        QCOMPARE(std::stod(cell(db, 1, 2)), std::sin(1 / 10.0));  // round trip, to the bit
        QCOMPARE(cell(db, 2, 1000), std::string("999"));
        QCOMPARE(cell(db, 3, 2), std::string("0.125"));
        QVERIFY(!r.reduced);
    }

    void theTimeColumnBecomesTheTimeBase() {
        SqlSource source(parseConnection(conninfo()));
        ReadRequest request;
        request.table = "regular";
        request.timeColumn = "t";
        request.valueColumns = {"v", "n", "r"};
        const DataBase db = source.read(request, {}).db;
        QCOMPARE(db.timeBase.kind, TimeBase::Kind::Column);
        QCOMPARE(db.timeBase.column, 0u);
        QVERIFY(db.timeBase.dates);
        QCOMPARE(db.timeBase.times.size(), 1000u);
        QCOMPARE(db.timeBase.timeOf(0), 1704067200.0);
        QCOMPARE(db.timeBase.timeOf(999), 1704067200.0 + 999);
        QCOMPARE(cell(db, 0, 1000), std::string("1704068199"));  // the time as seconds
        QCOMPARE(db.columnInfo(0).kind, ColumnKind::Time);
        for (std::size_t c = 1; c < 4; ++c) QCOMPARE(db.columnInfo(c).kind, ColumnKind::Number);

        // A typed query's first column of timestamps is its time base, read in its zone; a
        // unit in brackets in a name is the column's unit.
        request = {};
        request.query =
            "SELECT station, \"when\", \"Temp °C\" AS \"T [°C]\" FROM \"odd "
            "\"\"schema\"\"\".\"Temp "
            "°C\" ORDER BY 2";
        const DataBase typed = source.read(request, {}).db;
        QCOMPARE(typed.timeBase.kind, TimeBase::Kind::Column);
        QCOMPARE(typed.timeBase.column, 1u);
        const std::vector<double> expected{1711845000.0, 1711848600.0, 1717261200.125};
        QCOMPARE(typed.timeBase.times, expected);
        QCOMPARE(typed.columnInfo(0).kind, ColumnKind::Text);
        QCOMPARE(typed.columnInfo(2).kind, ColumnKind::Number);
        QCOMPARE(typed.columnInfo(2).unit, std::string("°C"));
        QVERIFY(typed.keepsGaps);
    }

    void nullsAreGapsThatKeepTheirRows() {
        const DataBase db = readTable("", "gaps").db;
        QVERIFY(db.keepsGaps);
        QCOMPARE(db.dbRowCount, 31u);
        for (std::size_t i = 0; i < 30; ++i) {
            QCOMPARE(cell(db, 1, i + 1).empty(), i % 3 == 0);
            QCOMPARE(cell(db, 2, i + 1).empty(), i % 5 == 0);
            if (i % 5 != 0) QCOMPARE(cell(db, 2, i + 1), std::to_string(-static_cast<long>(i)));
        }
        QCOMPARE(cell(db, 0, 4), std::string("1.5"));
    }

    void namesThatNeedQuotingAndTimesInOtherZones() {
        const DataBase db = readTable("odd \"schema\"", "Temp °C").db;
        QCOMPARE(cell(db, 1, 0), std::string("Temp °C"));
        QCOMPARE(cell(db, 2, 0), std::string("it's \"quoted\""));
        QCOMPARE(cell(db, 0, 1), std::string("2024-03-31 00:30:00"));
        QCOMPARE(cell(db, 0, 2), std::string("2024-03-31 01:30:00"));
        QCOMPARE(cell(db, 0, 3), std::string("2024-06-01 17:00:00.125"));
        QCOMPARE(cell(db, 1, 3), std::string("1e+300"));
        QCOMPARE(cell(db, 2, 3), std::string());
        QCOMPARE(cell(db, 3, 2), std::string("South"));
    }

    void onlyOneReadOnlySelectRuns() {
        SqlSource source(parseConnection(conninfo()));
        ReadRequest request;
        // Nor can a typed query reach past the parentheses it is read in.
        for (const char* statement :
             {"SELECT 1; DROP TABLE regular", "DELETE FROM regular",
              "SELECT 1 $$; DROP TABLE regular; $$",
              "SELECT 1 AS a\n) AS q) TO PROGRAM 'touch /tmp/velkora-escaped' --",
              "SELECT E'\\'' AS a) TO PROGRAM 'touch /tmp/velkora-escaped' --'"}) {
            request.query = statement;
            QVERIFY(!errorOf([&] { source.read(request, {}); }).empty());
        }
        // A SELECT that would write is stopped by the read-only transaction.
        request.query = "SELECT nextval('counter')";
        const std::string refused = errorOf([&] { source.read(request, {}); });
        QVERIFY2(refused.find("read-only") != std::string::npos, refused.c_str());
        QCOMPARE(readTable("", "regular").db.dbRowCount, 1001u);
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/velkora-escaped")));
        // The connection is still usable after a refusal; a comment may end the query.
        request.query = "SELECT 2 AS two -- the answer";
        QCOMPARE(cell(source.read(request, {}).db, 0, 1), std::string("2"));
        // Text with tabs, line breaks and backslashes comes as it is.
        request.query = "SELECT E'a\\tb\\nc\\\\d' AS s, NULL AS n, '\\N' AS backslash_n";
        const DataBase text = source.read(request, {}).db;
        QCOMPARE(cell(text, 0, 1), std::string("a\tb\nc\\d"));
        QCOMPARE(cell(text, 1, 1), std::string());
        QCOMPARE(cell(text, 2, 1), std::string("\\N"));
    }

    void aLongQueryIsCancelledOnTheServerAndTimesOut() {
        SqlSource source(parseConnection(conninfo()));
        ReadRequest request;
        request.query = "SELECT pg_sleep(30)";
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            source.cancel();
        });
        QElapsedTimer clock;
        clock.start();
        const std::string cancelled = errorOf([&] { source.read(request, {}); });
        canceller.join();
        QVERIFY2(cancelled.find("cancelled") != std::string::npos, cancelled.c_str());
        QVERIFY(clock.elapsed() < 10'000);

        ReadOptions quick;
        quick.timeoutSeconds = 1;
        const std::string timedOut = errorOf([&] { source.read(request, quick); });
        QVERIFY2(timedOut.find("statement timeout") != std::string::npos, timedOut.c_str());
    }

    void whatProgressThrowsEndsTheReadAndTheConnectionStaysUsable() {
        SqlSource source(parseConnection(conninfo()));
        ReadRequest request;
        request.table = "regular";
        ReadOptions options;
        options.batchRows = 100;
        const std::string thrown = errorOf([&] {
            source.read(request, options, [](long long, long long) -> bool {
                throw std::runtime_error("stopped by the reader's window");
            });
        });
        QCOMPARE(thrown, std::string("stopped by the reader's window"));
        QCOMPARE(source.read(request, {}).db.dbRowCount, 1001u);
    }

    void aRefusedLoginSaysWhy() {
        const auto login = [](const std::optional<std::string>& password) {
            SqlSource source(
                parseConnection("host='" + qEnvironmentVariable("VELKORA_PG_SOCKET").toStdString() +
                                "' dbname=measurements user=guarded"),
                password);
        };
        try {
            login(std::nullopt);
            QFAIL("a login without a password was accepted");
        } catch (const SqlError& e) {
            QVERIFY2(SqlSource::needsPassword(e), e.what());
        }
        const std::string wrong = errorOf([&] { login(std::string("wrong")); });
        QVERIFY2(wrong.find("password authentication failed") != std::string::npos, wrong.c_str());
        login(std::string("fixture-only"));
        QVERIFY(errorOf([] { parseConnection("host='unclosed"); }).find("cannot be read") !=
                std::string::npos);
        const std::string shown = parseConnection("host=h password=secret dbname=d").shown();
        QVERIFY2(shown.find("secret") == std::string::npos, shown.c_str());
        QVERIFY2(shown.find("host='h'") != std::string::npos &&
                     shown.find("dbname='d'") != std::string::npos,
                 shown.c_str());
    }

    void aDroppedConnectionEndsTheReadWithTheServersMessage() {
        // Named so that only its own connection is ended, not those of tests beside it.
        SqlSource source(parseConnection(conninfo("application_name=dropped_reader")));
        SqlSource killer(parseConnection(conninfo()));
        ReadRequest request;
        request.table = "long_series";
        request.rowLimit = 1'000'000;
        ReadOptions options;
        options.rowBound = 100'000'000;  // read it whole, in small batches
        options.batchRows = 1000;
        bool killed = false;
        const std::string dropped = errorOf([&] {
            source.read(request, options, [&](long long, long long) {
                if (!killed) {
                    ReadRequest kill;
                    kill.query =
                        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                        "application_name = 'dropped_reader'";
                    killer.read(kill, {});
                    killed = true;
                }
                return true;
            });
        });
        QVERIFY(killed);
        QVERIFY2(!dropped.empty(), "the read went on over a dropped connection");
    }

    void theServerReducesALongRangeKeepingEveryExtreme() {
        SqlSource source(parseConnection(conninfo()));
        ReadRequest request;
        request.table = "long_series";
        request.timeColumn = "t";
        request.valueColumns = {"x", "y"};
        ReadOptions options;
        options.rowBound = 20'000;
        const ReadResult r = source.read(request, options);
        QVERIFY(r.reduced);
        QCOMPARE(r.sourceRows, 10'000'000LL);
        QVERIFY(r.db.dbRowCount - 1 <= 20'000u);
        QCOMPARE(r.db.timeBase.kind, TimeBase::Kind::Column);
        QCOMPARE(r.db.timeBase.timeOf(0), 1704067200.0);
        QCOMPARE(r.db.timeBase.timeOf(1), 1704067200.0 + r.bucketWidth / 2);
        double top = -HUGE_VAL, bottom = HUGE_VAL;
        for (std::size_t row = 1; row < r.db.dbRowCount; ++row) {
            top = std::max(top, std::stod(cell(r.db, 1, row)));
            bottom = std::min(bottom, std::stod(cell(r.db, 1, row)));
        }
        QCOMPARE(top, 1000.0);
        QCOMPARE(bottom, -1000.0);
        // Each bucket's extremes are the direct query's over the bucket's own rows (the last bucket
        // ends with the last row).
        const double lo = 1704067200.0;  // 2024-01-01 in epoch seconds
        for (const std::size_t bucket : {0u, 4321u, 9999u}) {
            ReadRequest direct;
            direct.query =
                "SELECT min(x), max(x), min(y), max(y) FROM long_series WHERE "
                "extract(epoch FROM t) >= " +
                exact(lo + bucket * r.bucketWidth) + " AND extract(epoch FROM t) " +
                (bucket == 9999 ? "<= " : "< ") + exact(lo + (bucket + 1) * r.bucketWidth);
            const DataBase d = source.read(direct, {}).db;
            const std::size_t minRow = 1 + 2 * bucket;
            QCOMPARE(cell(r.db, 1, minRow), cell(d, 0, 1));
            QCOMPARE(cell(r.db, 1, minRow + 1), cell(d, 1, 1));
            QCOMPARE(cell(r.db, 2, minRow), cell(d, 2, 1));
            QCOMPARE(cell(r.db, 2, minRow + 1), cell(d, 3, 1));
        }
        // A range that fits the bound is read whole.
        request.hasFrom = request.hasTo = true;
        request.from = "2024-01-01 00:00:10";
        request.to = "2024-01-01 00:00:19.99";
        const ReadResult part = source.read(request, options);
        QVERIFY(!part.reduced);
        QCOMPARE(part.db.dbRowCount, 1001u);  // 1000 samples and the names
        QCOMPARE(part.db.timeBase.timeOf(0), 1704067210.0);
        QCOMPARE(part.db.timeBase.timeOf(999), 1704067219.99);
    }

    void theConverterWritesAQueryAsAWholeVsdb() {
        QTemporaryDir dir;
        const std::string out = dir.filePath(QStringLiteral("q.vsdb")).toStdString();
        const auto warnings = converter::convertQuery(conninfo(), "SELECT * FROM gaps ORDER BY t",
                                                      out, NumberFormat{});
        QCOMPARE(warnings.size(), 1u);
        QCOMPARE(warnings[0].substr(0, 8), std::string("14 rows "));
        const DataBase db = loadDataBase(out, DataBaseKind::Vsdb, NumberFormat{});
        QCOMPARE(db.dbColCount, 3u);
        QCOMPARE(db.dbRowCount, 17u);  // rows 1, 2, 4, 7, 8, ... of 30, and the names
        QCOMPARE(cell(db, 0, 1), std::string("0.5"));
        QCOMPARE(cell(db, 2, 1), std::string("-1"));
        // Timestamps are written as seconds, with the note that makes them the time base.
        converter::convertQuery(conninfo(), "SELECT t, v FROM regular ORDER BY t", out, {});
        const DataBase timed = loadDataBase(out, DataBaseKind::Vsdb, NumberFormat{});
        QCOMPARE(timed.dbColCount, 2u);
        QCOMPARE(timed.timeBase.kind, TimeBase::Kind::Column);
        QVERIFY(timed.timeBase.dates);
        QCOMPARE(timed.timeBase.timeOf(999), 1704067200.0 + 999);
        QVERIFY(errorOf([&] {
                    converter::convertQuery(conninfo(), "DELETE FROM gaps", out, {});
                }).empty() == false);
    }

    void sqliteTimesWrittenAsTextBecomeTheTimeBase() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("times.sqlite"));
        QCOMPARE(writeSqliteFile(path, {QStringLiteral("CREATE TABLE m (at TEXT, v REAL, s TEXT)"),
                                        QStringLiteral("INSERT INTO m VALUES "
                                                       "('2024-01-01 00:00:00', 1, 'a'), "
                                                       "('2024-01-01T00:00:01.5Z', 2, 'b'), "
                                                       "('2024-01-01 03:00:00+02:00', NULL, 'c'), "
                                                       "('not a time', 4, 'd')")}),
                 QString());
        SqlSource source(parseConnection("sqlite:" + path.toStdString()));
        ReadRequest request;
        request.table = "m";
        request.timeColumn = "at";
        const DataBase db = source.read(request, {}).db;
        QCOMPARE(db.dbColCount, 3u);
        const std::vector<double>& times = db.timeBase.times;
        QCOMPARE(times.size(), 4u);
        QCOMPARE(times[0], 1704067200.0);
        QCOMPARE(times[1], 1704070800.0);  // 03:00 at +02:00
        QCOMPARE(times[2], 1704067201.5);
        QVERIFY(std::isnan(times[3]));
        QCOMPARE(cell(db, 0, 4), std::string("not a time"));  // kept as it was written
        QCOMPARE(db.columnInfo(1).kind, ColumnKind::Number);
        QCOMPARE(db.columnInfo(2).kind, ColumnKind::Text);
    }

    void sqliteFilesAreReadReadOnly() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.sqlite"));
        QCOMPARE(writeSqliteFile(
                     path, {QStringLiteral("CREATE TABLE \"m \"\"1\"\"\" (t REAL, v REAL, s TEXT)"),
                            QStringLiteral("INSERT INTO \"m \"\"1\"\"\" VALUES (0, 1.5, 'a'), "
                                           "(1, NULL, 'b'), (2, -3, NULL)")}),
                 QString());
        SqlSource source(parseConnection("sqlite:" + path.toStdString()));
        QCOMPARE(source.tables().size(), 1u);
        QCOMPARE(source.tables()[0].table, std::string("m \"1\""));
        const auto columns = source.columns(source.tables()[0]);
        QCOMPARE(columns.size(), 3u);
        QVERIFY(columns[1].isNumber && !columns[2].isNumber);
        ReadRequest request;
        request.table = "m \"1\"";
        request.timeColumn = "t";
        request.timeIsTimestamp = false;
        request.valueColumns = {"v"};
        const DataBase db = source.read(request, {}).db;
        QCOMPARE(db.dbColCount, 2u);
        QCOMPARE(db.timeBase.kind, TimeBase::Kind::Column);
        QVERIFY(!db.timeBase.dates);
        QCOMPARE(db.timeBase.times, (std::vector<double>{0, 1, 2}));
        QCOMPARE(cell(db, 1, 1), std::string("1.5"));
        QCOMPARE(cell(db, 1, 2), std::string());
        QCOMPARE(cell(db, 1, 3), std::string("-3"));
        request.table.clear();
        request.query = "DELETE FROM \"m \"\"1\"\"\"";
        QVERIFY(!errorOf([&] { source.read(request, {}); }).empty());
        QVERIFY(!errorOf([] {
                     SqlSource missing(parseConnection("sqlite:/no/such/file.sqlite"));
                 }).empty());
    }
};

QTEST_GUILESS_MAIN(SqlSourceTest)
#include "sql_source_test.moc"
