/*
 * Builds the text of SQL statements for PostgreSQL and SQLite and never runs them. A request's
 * table name is quoted, or its typed query is checked and wrapped as a subquery, and the select,
 * count, extent and reduction builders then put the same source and range condition behind
 * different column lists. No state is kept between calls, so the caller must supply parameter
 * values in the order the numbering gives them. Unusable names and typed queries are refused with
 * std::invalid_argument while the text is being built.
 */
#include "database/sql_text.h"

#include <cctype>
#include <stdexcept>

namespace velkora::sql {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Where the statement's next token starts at or after i: blanks and -- or /* */ comments
// passed over.
std::size_t skipBlanksAndComments(std::string_view s, std::size_t i) {
    // Loops because blanks and comments can follow each other in any mix. i never passes s.size(),
    // which substr needs in order not to throw.
    for (;;) {
        while (i < s.size() && isBlank(s[i])) ++i;
        if (s.substr(i, 2) == "--") {
            const std::size_t end = s.find('\n', i);
            i = end == std::string_view::npos ? s.size() : end + 1;
        } else if (s.substr(i, 2) == "/*") {
            const std::size_t end = s.find("*/", i + 2);
            if (end == std::string_view::npos)
                throw std::invalid_argument("The query has a comment that is not closed.");
            i = end + 2;
        } else {
            return i;
        }
    }
}

// The position of the first semicolon outside quotes, identifiers and comments, or npos.
std::size_t firstStatementEnd(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = s.find(c, i + 1);
            if (end == std::string_view::npos)
                throw std::invalid_argument("The query has a quote that is not closed.");
            i = end + 1;  // a doubled quote is two quoted runs side by side
        } else if (c == '-' || c == '/') {
            // A lone minus or slash is an operator: nothing is skipped, next equals i, and the
            // scan must step on by one or it would never end. In "a-b" it moves from the minus to
            // b.
            const std::size_t next = skipBlanksAndComments(s, i);
            i = next == i ? i + 1 : next;
        } else if (c == ';') {
            return i;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

// The cast to unsigned char is required: isalpha and toupper are undefined for negative char
// values, which non-ASCII bytes can be.
std::string upperWord(std::string_view s, std::size_t at) {
    std::string word;
    while (at < s.size() && std::isalpha(static_cast<unsigned char>(s[at])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(s[at++])));
    return word;
}

// The typed query is checked again on each call, so every builder that uses this can throw
// std::invalid_argument. The alias is there because a subquery in FROM may need a name.
std::string source(const ReadRequest& r) {
    if (!r.table.empty()) return qualifiedName(r.schema, r.table);
    // On a line of its own: a comment at the query's end ends with its line.
    return "(" + checkedQuery(r.query) + "\n) AS typed_query";
}

// The n-th parameter, as both dialects number them (or its literal), cast for PostgreSQL to the
// given type.
std::string parameter(int n, Dialect dialect, const char* type, const Literals* literals) {
    // n counts from 1 and the vector from 0; at() throws std::out_of_range when too few literals
    // are given.
    const std::string p = literals != nullptr ? literals->at(static_cast<std::size_t>(n - 1))
                                              : "$" + std::to_string(n);
    return dialect == Dialect::PostgreSql ? "CAST(" + p + " AS " + type + ")" : p;
}

// The range's condition, its parameters numbered from `first`.
std::string rangeCondition(const ReadRequest& r, Dialect dialect, int first,
                           const Literals* literals = nullptr) {
    // Without a time column or a range end the result is empty, and callers can append it as it
    // is.
    if (r.timeColumn.empty() || (!r.hasFrom && !r.hasTo)) return {};
    const std::string t = quoteIdentifier(r.timeColumn);
    const char* type = r.timeIsTimestamp ? "timestamptz" : "double precision";
    std::string where = " WHERE ";
    // Both ends are inclusive. Numbers are used up only by ends that are present: with first = 3,
    // from and to become $3 and $4, but a lone to becomes $3.
    if (r.hasFrom) where += t + " >= " + parameter(first++, dialect, type, literals);
    if (r.hasFrom && r.hasTo) where += " AND ";
    if (r.hasTo) where += t + " <= " + parameter(first, dialect, type, literals);
    return where;
}

std::string columnList(const ReadRequest& r) {
    if (r.valueColumns.empty()) return "*";
    std::string list;
    if (!r.timeColumn.empty()) list = quoteIdentifier(r.timeColumn);
    for (const std::string& column : r.valueColumns) {
        // The time column already leads the list, so naming it among the values does not select it
        // twice.
        if (column == r.timeColumn) continue;
        if (!list.empty()) list += ", ";
        list += quoteIdentifier(column);
    }
    return list;
}

}  // namespace

// Doubling keeps a quote inside the name from ending the identifier: a"b becomes "a""b".
std::string quoteIdentifier(std::string_view name) {
    if (name.find('\0') != std::string_view::npos)
        throw std::invalid_argument("A name of a table or column cannot hold a NUL character.");
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string qualifiedName(std::string_view schema, std::string_view table) {
    if (schema.empty()) return quoteIdentifier(table);
    return quoteIdentifier(schema) + "." + quoteIdentifier(table);
}

std::string checkedQuery(std::string_view statement) {
    const std::size_t begin = skipBlanksAndComments(statement, 0);
    if (begin == statement.size()) throw std::invalid_argument("The query is empty.");
    std::string_view body = statement.substr(begin);
    const std::size_t end = firstStatementEnd(body);
    if (end != std::string_view::npos) {
        std::size_t after = end;
        // Further semicolons, blanks and comments may follow the first one, so "SELECT 1;; --
        // done" passes and is cut to "SELECT 1". Anything else left over counts as a second
        // statement.
        while (after < body.size() && body[after] == ';')
            after = skipBlanksAndComments(body, after + 1);
        if (after != body.size())
            throw std::invalid_argument(
                "The query holds more than one statement: only one SELECT is read.");
        body = body.substr(0, end);
    }
    // The word ends at the first character that is not a letter: "select*" gives SELECT, while
    // "(SELECT 1)" gives an empty word and is refused.
    const std::string keyword = upperWord(body, 0);
    if (keyword != "SELECT" && keyword != "WITH" && keyword != "VALUES" && keyword != "TABLE")
        throw std::invalid_argument(
            "Only a SELECT is read from a database; the query starts with \"" +
            std::string(body.substr(0, std::min<std::size_t>(body.size(), 40))) + "\".");
    while (!body.empty() && isBlank(body.back())) body.remove_suffix(1);
    return std::string(body);
}

std::string timeValueExpression(const ReadRequest& r, Dialect dialect) {
    const std::string t = quoteIdentifier(r.timeColumn);
    // The cast also makes the bucket division a floating-point one when the column holds integers.
    if (!r.timeIsTimestamp) return "CAST(" + t + " AS double precision)";
    if (dialect == Dialect::PostgreSql) return "extract(epoch FROM " + t + ")";
    // julianday counts days, and 2440587.5 is its value at 1970-01-01 00:00 UTC. A time at
    // 2440588.0 is half a day later: 0.5 * 86400 = 43200 seconds.
    return "((julianday(" + t + ") - 2440587.5) * 86400.0)";
}

std::string selectQuery(const ReadRequest& r, Dialect dialect, const Literals* literals) {
    std::string q =
        "SELECT " + columnList(r) + " FROM " + source(r) + rangeCondition(r, dialect, 1, literals);
    if (!r.timeColumn.empty()) q += " ORDER BY " + quoteIdentifier(r.timeColumn);
    // The limit applies after the ordering, so with a time column the earliest rows are kept. A
    // limit of 0 is still written; only an unset one is left out.
    if (r.rowLimit) q += " LIMIT " + std::to_string(*r.rowLimit);
    return q;
}

// The inner LIMIT lets the server stop early. A result equal to cap therefore means at least cap
// rows, not exactly that many.
std::string countQuery(const ReadRequest& r, Dialect dialect, long long cap) {
    return "SELECT count(*) FROM (SELECT 1 FROM " + source(r) + rangeCondition(r, dialect, 1) +
           " LIMIT " + std::to_string(cap) + ") AS counted";
}

std::string extentQuery(const ReadRequest& r, Dialect dialect) {
    // PostgreSQL finds the bare column's ends cheaper than those of its epoch.
    const std::string t = dialect == Dialect::PostgreSql ? quoteIdentifier(r.timeColumn)
                                                         : timeValueExpression(r, dialect);
    // For an empty range the count is 0 and both ends are NULL.
    return "SELECT count(*), min(" + t + "), max(" + t + ") FROM " + source(r) +
           rangeCondition(r, dialect, 1);
}

std::string reductionQuery(const ReadRequest& r, Dialect dialect, const Literals* literals) {
    // With lo = 100 and w = 10, time 125 gives floor(2.5) = bucket 2. floor sends 95 to bucket -1,
    // where truncation would have put it in bucket 0. w must not be zero.
    const std::string bucket = "CAST(floor((" + timeValueExpression(r, dialect) + " - " +
                               parameter(1, dialect, "double precision", literals) + ") / " +
                               parameter(2, dialect, "double precision", literals) + ") AS bigint)";
    std::string q = "SELECT " + bucket + " AS bucket, count(*)";
    for (const std::string& column : r.valueColumns) {
        // Each remaining column adds two cells after the bucket and the count, so code reading the
        // row by position must leave out the time column too.
        if (column == r.timeColumn) continue;
        const std::string c = quoteIdentifier(column);
        q += ", min(" + c + "), max(" + c + ")";
    }
    // Range parameters start at 3 because lo and w hold 1 and 2. GROUP BY 1 refers to the bucket
    // expression by its position, and buckets without rows are absent from the result.
    return q + " FROM " + source(r) + rangeCondition(r, dialect, 3, literals) +
           " GROUP BY 1 ORDER BY 1";
}

}  // namespace velkora::sql
