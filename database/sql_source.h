// Reading a database table or query into a data base: PostgreSQL through libpq (its password
// file, service file, environment and sslmode apply; a password is asked for, never stored),
// SQLite files through Qt SQL, opened read-only. Every PostgreSQL read runs in a read-only
// transaction with a statement timeout; its rows stream by COPY of a SELECT the server has
// parsed alone first, and every statement is sent with the extended protocol, so that a typed
// query is exactly one SELECT. When the range holds more rows than the bound, the server
// reduces it to each value column's minimum and maximum per time bucket.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data_base.h"
#include "database/sql_text.h"

namespace velkora::sql {

// A failure of the connection or the query: the message is the server's, for the user.
class SqlError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where to connect: "sqlite:PATH", or a libpq connection string or URI ("host=... dbname=...",
// "postgresql://...").
struct ConnectionTarget {
    Dialect dialect = Dialect::PostgreSql;
    std::string conninfo;    // PostgreSQL: the libpq text as given
    std::string sqlitePath;  // SQLite: the file
    // The connection as a user may see it and a project may keep it: any password left out.
    std::string shown() const;
};
// Throws SqlError for a PostgreSQL text libpq cannot parse.
ConnectionTarget parseConnection(const std::string& text);

struct TableName {
    std::string schema, table;
};
struct ColumnInfo {
    std::string name, type;
    bool isTime = false, isNumber = false;
};

struct ReadOptions {
    long long rowBound = 2'000'000;  // more rows in the range are reduced on the server
    int timeoutSeconds = 60;
    int batchRows = 50'000;
};

struct ReadResult {
    DataBase db;
    long long sourceRows = 0;  // rows in the range on the server
    bool reduced = false;
    double bucketWidth = 0;  // seconds, or the time column's units
};

// The request read again over the times [from, to] only, the row limit dropped: seconds as the
// data base's time base keeps them (since 1970 UTC when dates), bound on the time column. A
// typed query gets the data base's timeColumn and valueColumns, so that its range can be bound
// and reduced; a table keeps its own.
ReadRequest requestOverRange(const ReadRequest& request, double from, double to,
                             const std::string& timeColumn, bool dates,
                             const std::vector<std::string>& valueColumns);

class SqlSource {
  public:
    // Opens the connection; password is used when given (asked for by the window when the
    // server wants one). Throws SqlError with the server's message.
    explicit SqlSource(const ConnectionTarget& target,
                       const std::optional<std::string>& password = {});
    ~SqlSource();
    SqlSource(const SqlSource&) = delete;
    SqlSource& operator=(const SqlSource&) = delete;

    Dialect dialect() const { return dialect_; }
    std::vector<TableName> tables();
    std::vector<ColumnInfo> columns(const TableName& table);

    // Reads the request. progress(rowsRead, rowsExpected) is called after every batch; it
    // returns false to stop. cancel(), from any thread, cancels the running statement on the
    // server. Throws SqlError ("The reading was cancelled." when cancelled).
    ReadResult read(const ReadRequest& request, const ReadOptions& options,
                    const std::function<bool(long long, long long)>& progress = {});
    void cancel();

    // True when the server refused the login for want of a (right) password.
    static bool needsPassword(const SqlError& error);

    // One backend's statements; the cells come as the data base's texts.
    class Backend;

  private:
    Dialect dialect_;
    std::unique_ptr<Backend> backend_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace velkora::sql
