// The SQL the database sources send, built from the user's choices: quoted identifiers, the
// check that a typed statement is one query, and the queries that read a range or have the
// server reduce it. Values (range ends, bucket widths) are bound as parameters ($1, $2, ... in
// both dialects), in the order each function documents; or, for a statement that cannot bind
// them (PostgreSQL's COPY), given as literals already quoted by the driver's escaping, the
// n-th standing where $n would.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::sql {

// "name" with every double quote doubled: an identifier as PostgreSQL and SQLite read it,
// whatever it holds. A NUL cannot be in an identifier: throws std::invalid_argument.
std::string quoteIdentifier(std::string_view name);
// schema.table, each part quoted; an empty schema gives the table alone.
std::string qualifiedName(std::string_view schema, std::string_view table);

// The statement without blanks, comments and semicolons at its end. Throws std::invalid_argument
// with a message for the user when it is empty, holds more than one statement, or does not
// start with SELECT, WITH, VALUES or TABLE (the only statements read here).
std::string checkedQuery(std::string_view statement);

// What to read: a table (or view) or a typed query, and which of its columns.
struct ReadRequest {
    std::string schema;      // empty: the connection's search path (or SQLite's main)
    std::string table;       // empty: `query` is read instead
    std::string query;       // a typed SELECT, when there is no table
    std::string timeColumn;  // empty: no time column (no range, no reduction)
    std::vector<std::string> valueColumns;  // empty: every column of the source
    bool timeIsTimestamp = true;            // a timestamp or date column; else a number
    bool hasFrom = false, hasTo = false;    // the time range's ends, bound as parameters
    std::string from, to;                   // ISO 8601 times, or numbers for a number column
    std::optional<long long> rowLimit;
    friend bool operator==(const ReadRequest&, const ReadRequest&) = default;
};

enum class Dialect { PostgreSql, Sqlite };

using Literals = std::vector<std::string>;

// SELECT of the request's columns (the time column first) in time order, within the range.
// Parameters: from (when hasFrom), then to (when hasTo); the limit is part of the text as a
// number the program chose, not text of the user's.
std::string selectQuery(const ReadRequest& request, Dialect dialect,
                        const Literals* literals = nullptr);
// The count of the range's rows, counted no further than `cap`; the same parameters.
std::string countQuery(const ReadRequest& request, Dialect dialect, long long cap);
// The count of the range's rows and its first and last time (min and max of the time column:
// its own text for PostgreSQL, seconds or the number for SQLite); the same parameters.
std::string extentQuery(const ReadRequest& request, Dialect dialect);
// The range reduced on the server: one row for each time bucket of width w starting at lo,
// holding the bucket's number, its count of rows, then each value column's minimum and maximum
// in it, in bucket order. Parameters: lo and w (in the time column's epoch seconds for
// timestamps, its own units for numbers), then the range's own as selectQuery.
std::string reductionQuery(const ReadRequest& request, Dialect dialect,
                           const Literals* literals = nullptr);

// The time column as seconds (timestamps) or its number, in the dialect's SQL.
std::string timeValueExpression(const ReadRequest& request, Dialect dialect);

}  // namespace velkora::sql
