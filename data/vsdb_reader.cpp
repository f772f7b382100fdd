#include <algorithm>
#include <charconv>
#include <memory>
#include <stdexcept>

#include "data/data_base.h"
#include "data/data_base_notes.h"
#include "data/load_error.h"
#include "data/number_format.h"
#include "data/read_progress.h"
#include "data/text_file.h"
#include "data/text_limits.h"
#include "data/whole_number.h"

namespace velkora {
namespace {

// A count line: a decimal integer. Negative counts and counts beyond the table's limits are
// refused here, before anything is allocated for them.
std::size_t readCount(std::string_view line, const char* what, std::size_t limit,
                      const std::string& limitText, const std::string& fileName) {
    const std::string_view text = trimBlanks(line);
    const WholeNumber number = readWholeNumber(line);
    const std::string prefix = "\"" + fileName + "\" is not a data base: ";
    if (number.kind == WholeNumber::Kind::NotWhole)
        throw LoadError(prefix + "the " + what + " \"" + std::string(line) +
                        "\" is not an integer.");
    if (number.kind == WholeNumber::Kind::TooLarge ||
        (number.kind == WholeNumber::Kind::Value && number.value > static_cast<long long>(limit)))
        throw LoadError(prefix + "the " + what + " " + std::string(text) +
                        " is larger than can be shown (" + limitText + ").");
    if (number.kind == WholeNumber::Kind::TooSmall || number.value < 0)
        throw LoadError(prefix + "the " + what + " " + std::string(text) + " is negative.");
    return static_cast<std::size_t>(number.value);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool endsLine(const char* q, const char* end) { return q == end || *q == '\r' || *q == '\n'; }

// Where an exponent (e or E, [sign], one to three digits) that starts at q ends, when its value
// stays below 200; else nullptr. A mantissa of fewer than 100 characters with such an exponent
// is a finite number for sure.
const char* smallExponentEnd(const char* q, const char* end) {
    if (q == end || (*q != 'e' && *q != 'E')) return nullptr;
    if (++q < end && (*q == '-' || *q == '+')) ++q;
    const char* const digitsFrom = q;
    int magnitude = 0;
    for (; q < end && isDigit(*q) && q - digitsFrom < 3; ++q)
        magnitude = magnitude * 10 + (*q - '0');
    return q > digitsFrom && magnitude < 200 ? q : nullptr;
}

// The line that starts at p, and whether it is a number. A plain decimal ([sign] digits
// [separator digits] [small exponent]) is recognised while its end is found; any other line is
// left to isNumber.
std::string_view nextLine(const char* p, const char* end, const NumberFormat& format,
                          bool& number) {
    const char* q = p;
    if (q < end && (*q == '-' || *q == '+')) ++q;
    const char* digitsFrom = q;
    while (q < end && isDigit(*q)) ++q;
    std::size_t digits = static_cast<std::size_t>(q - digitsFrom);
    if (q < end && readsAsDecimalSeparator(*q, format)) {
        digitsFrom = ++q;
        while (q < end && isDigit(*q)) ++q;
        digits += static_cast<std::size_t>(q - digitsFrom);
    }
    // Past 300 characters isNumber checks the value for overflow.
    if (endsLine(q, end) && q - p < 300) {
        number = digits > 0;
        return std::string_view(p, static_cast<std::size_t>(q - p));
    }
    if (const char* e = digits > 0 ? smallExponentEnd(q, end) : nullptr;
        e != nullptr && endsLine(e, end) && e - p < 100) {
        number = true;
        return std::string_view(p, static_cast<std::size_t>(e - p));
    }
    while (q < end && *q != '\r' && *q != '\n') ++q;
    const std::string_view line(p, static_cast<std::size_t>(q - p));
    number = line.size() <= kMaxFieldBytes && isNumber(line, format);  // longer ones are refused
    return line;
}

// How often the cell list reports its progress.
constexpr std::size_t kLinesPerReport = 1 << 16;

}  // namespace

void readColumnMajorCells(const SharedText& text, std::size_t listAt, const NumberFormat& format,
                          DataTable& table, const std::string& fileName, std::size_t firstLine) {
    // One pass: each line is classified as it is found, and the columns keep the lines where
    // they are in text. Every column expects the displayed row count, but never more cells than
    // the rest of the text can hold (a value line takes at least two characters).
    const std::size_t expectedCells = table.rowCount();
    const char* p = text.text.data() + listAt;
    const char* const end = text.text.data() + text.text.size();
    DataTable::Column* column = nullptr;
    std::size_t columnCount = 0;
    const char* const begin = p;
    for (std::size_t lineNumber = firstLine; p < end; ++lineNumber) {
        if (lineNumber % kLinesPerReport == 0)
            readingAt(static_cast<std::uint64_t>(p - begin),
                      static_cast<std::uint64_t>(end - begin));
        bool number = false;
        const std::string_view line = nextLine(p, end, format, number);
        if (line.size() > kMaxFieldBytes) throw unreadableText(fileName, lineTooLong(lineNumber));
        if (column == nullptr || !number) {
            // A column past the most a table shows could never be shown, chosen or saved; the
            // rest of the list is left there, so that short text lines cannot cost a column each.
            if (columnCount == DataTable::kMaxColumns) break;
            if (column != nullptr) column->shrinkToFit();
            column = &table.storedColumn(columnCount++);
            const auto lineAt = static_cast<std::size_t>(p - text.text.data());
            column->shareLines(text, lineAt);
            column->reserve(std::min(expectedCells, (text.text.size() - lineAt) / 2 + 1), 0);
        }
        column->appendLine(line);
        // Past the line break: CR LF, LF or CR.
        p = line.data() + line.size();
        if (p < end) p += *p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
    }
    if (column != nullptr) column->shrinkToFit();
}

DataBase readVsdb(const SharedText& text, const NumberFormat& format, const std::string& fileName) {
    LineSplitter lines(text.text);
    std::string_view columnsLine, rowsLine;
    if (!lines.next(columnsLine) || !lines.next(rowsLine))
        throw LoadError("\"" + fileName +
                        "\" is not a data base: it needs a column count and a row count on "
                        "its first two lines.");
    DataBase db;
    db.dbColCount = readCount(columnsLine, "column count", DataTable::kMaxColumns,
                              std::to_string(DataTable::kMaxColumns) + " at most", fileName);
    db.dbRowCount =
        readCount(rowsLine, "row count", DataTable::maxRows(), rowLimitText(), fileName);
    db.table.setDisplaySize(db.dbColCount, db.dbRowCount);
    // The cell list starts after the line break that ends the row count line.
    const std::size_t rowsEnd = rowsLine.data() + rowsLine.size() - text.text.data();
    const std::string_view afterRows = text.text.substr(rowsEnd);
    const std::size_t listAt = rowsEnd + (afterRows.starts_with("\r\n") ? 2
                                          : afterRows.empty()           ? 0
                                                                        : 1);
    readColumnMajorCells(text, listAt, format, db.table, fileName, 3);
    readDataBaseNotes(db);
    return db;
}

}  // namespace velkora
