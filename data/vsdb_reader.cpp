#include <charconv>
#include <stdexcept>
#include <vector>

#include "data/data_base.h"
#include "data/load_error.h"
#include "data/text_file.h"

namespace velkora {
namespace {

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A count line: a decimal integer. Negative counts and counts beyond the table's limits are
// refused here, before anything is allocated for them.
std::size_t readCount(std::string_view line, const char* what, std::size_t limit,
                      const std::string& fileName) {
    const std::string_view text = trimBlanks(line);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const std::string prefix = "\"" + fileName + "\" is not a data base: ";
    if (text.empty() || end != text.data() + text.size() || error == std::errc::invalid_argument)
        throw LoadError(prefix + "the " + what + " \"" + std::string(line) +
                        "\" is not an integer.");
    if (error == std::errc::result_out_of_range || value > static_cast<long long>(limit))
        throw LoadError(prefix + "the " + what + " " + std::string(text) +
                        " is larger than can be shown (" + std::to_string(limit) + " at most).");
    if (value < 0)
        throw LoadError(prefix + "the " + what + " " + std::string(text) + " is negative.");
    return static_cast<std::size_t>(value);
}

// One column of the cell list: its lines are text[begin, end) and it has `cells` cells.
struct ColumnSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t cells = 0;
};

}  // namespace

void readColumnMajorCells(std::string_view text, const NumberFormat& format, DataTable& table) {
    // First pass: find where each column starts, so that the second pass can reserve exactly
    // what every column needs and copy its cells without reallocation.
    std::vector<ColumnSpan> spans;
    std::string_view line;
    LineSplitter lines(text);
    auto offsetOf = [&](std::string_view s) { return static_cast<std::size_t>(s.data() - text.data()); };
    while (lines.next(line)) {
        if (spans.empty() || !isNumber(line, format)) {
            if (!spans.empty()) spans.back().end = offsetOf(line);
            spans.push_back({offsetOf(line), text.size(), 0});
        }
        ++spans.back().cells;
    }
    for (std::size_t c = 0; c < spans.size(); ++c) {
        const ColumnSpan& span = spans[c];
        const std::string_view body = text.substr(span.begin, span.end - span.begin);
        DataTable::Column& column = table.storedColumn(c);
        column.reserve(span.cells, body.size());
        LineSplitter cells(body);
        for (std::size_t k = 0; k < span.cells && cells.next(line); ++k) column.append(line);
    }
}

DataBase readVsdb(std::string_view text, const NumberFormat& format, const std::string& fileName) {
    LineSplitter lines(text);
    std::string_view columnsLine, rowsLine;
    if (!lines.next(columnsLine) || !lines.next(rowsLine))
        throw LoadError("\"" + fileName +
                        "\" is not a data base: it needs a column count and a row count on "
                        "its first two lines.");
    DataBase db;
    db.dbColCount = readCount(columnsLine, "column count", DataTable::kMaxColumns, fileName);
    db.dbRowCount = readCount(rowsLine, "row count", DataTable::kMaxRows, fileName);
    db.table.setDisplaySize(db.dbColCount, db.dbRowCount);
    const std::size_t bodyAt = rowsLine.data() + rowsLine.size() - text.data();
    std::string_view body = text.substr(bodyAt);
    // Drop the line break that ends the row count line.
    if (body.starts_with("\r\n")) body.remove_prefix(2);
    else if (!body.empty()) body.remove_prefix(1);
    readColumnMajorCells(body, format, db.table);
    return db;
}

}  // namespace velkora
