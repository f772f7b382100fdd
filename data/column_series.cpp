#include "data/column_series.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

#include "data/load_error.h"
#include "data/utf8.h"
#include "numerics/vkd.h"

namespace velkora {
namespace {

// ProbelDel and then TchkVZpt in one pass into out, which keeps its memory from cell to cell.
void removeSpacesAndTurnPoints(std::string_view text, char separator, std::string& out) {
    out.clear();
    for (const char c : text)
        if (c != ' ') out += c == '.' ? separator : c;
}

// A cell's text for the message about it, shortened when long: a cell can hold a line of
// megabytes, which no message box can show.
std::string quoted(std::string_view text) {
    constexpr std::size_t kQuotedBytes = 100;
    return "\"" + shortenedUtf8(text, kQuotedBytes) + "\"";
}

// The column by its number as the grid shows it, and by its name when it has one: a column of
// a worksheet often has no name in the first row.
std::string columnName(const DataTable& table, std::size_t column) {
    const std::string_view header = table.cell(column, 0);
    std::string name = "column " + std::to_string(column + 1);
    if (header.find_first_not_of(" \t") != std::string_view::npos) name += " " + quoted(header);
    return name;
}

// Where reading a range of rows stopped: at its end, at an empty cell (the series ends there)
// or at a cell that is not a number.
struct Stop {
    std::size_t row;
    bool notANumber = false;
};

// Reads rows [first, last) of column c into values, row r into values[r - 1].
Stop readRows(const DataTable& table, std::size_t c, std::size_t first, std::size_t last,
              const NumberFormat& format, Gaps gaps, double* values) {
    // A cell is read as CM reads it: without its spaces (ProbelDel), its points turned into
    // the locale's separator (TchkVZpt), then converted. A cell that converts as it stands
    // has spaces only at its ends, where the conversion skips them, and a point only where a
    // point reads, so it converts to the same value; only the others are cleaned first.
    std::string cleaned;
    for (std::size_t row = first; row < last; ++row) {
        const std::string_view text = table.cell(c, row);
        auto value = parseNumber(text, format);
        if (!value) {
            removeSpacesAndTurnPoints(text, format.decimalSeparator, cleaned);
            if (cleaned.empty() && gaps == Gaps::KeepRows) {
                values[row - 1] = std::nan("");
                continue;
            }
            if (cleaned.empty()) return {row};
            value = parseNumber(cleaned, format);
            if (!value) return {row, true};
        }
        values[row - 1] = *value;
    }
    return {last};
}

// Long columns are read in parts on a few threads; the first stop in row order decides, so
// the result does not depend on the split.
Stop readColumn(const DataTable& table, std::size_t c, std::size_t rows, const NumberFormat& format,
                Gaps gaps, double* values) {
    constexpr std::size_t rowsPerThread = 65536;
    constexpr std::size_t maxThreads = 8;
    const std::size_t count = rows - 1;
    const std::size_t hardware = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t parts =
        std::clamp<std::size_t>(count / rowsPerThread, 1, std::min(maxThreads, hardware));
    const std::size_t chunk = (count + parts - 1) / parts;
    std::vector<Stop> stops(parts, Stop{0});
    std::vector<std::exception_ptr> failures(parts);
    auto readPart = [&](std::size_t part) {
        const std::size_t first = 1 + part * chunk;
        try {
            stops[part] =
                readRows(table, c, first, std::min(rows, first + chunk), format, gaps, values);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::size_t handedOut = 1;  // the calling thread reads part 0
    {
        std::vector<std::jthread> workers;
        try {
            for (; handedOut < parts; ++handedOut) workers.emplace_back(readPart, handedOut);
        } catch (const std::system_error&) {
            // No more threads to be had: this thread reads the parts not handed out.
        }
        readPart(0);
        for (std::size_t part = handedOut; part < parts; ++part) readPart(part);
    }  // the workers join here
    for (std::size_t part = 0; part < parts; ++part) {
        if (failures[part]) std::rethrow_exception(failures[part]);
        if (stops[part].row < std::min(rows, 1 + (part + 1) * chunk)) return stops[part];
    }
    return {rows};
}

// Takes the gaps (NaN) out of the values, noting the sample of each value left.
void closeGaps(ColumnSeries& series) {
    Samples& values = series.values;
    while (!values.empty() && std::isnan(values.back())) values.pop_back();
    const auto firstGap =
        std::find_if(values.begin(), values.end(), [](double v) { return std::isnan(v); });
    if (firstGap == values.end()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i])) continue;
        series.samples.push_back(i);
        values[kept++] = values[i];
    }
    values.resize(kept);
}

}  // namespace

PairedValues pairAtSamples(const ColumnSeries& a, const ColumnSeries& b) {
    PairedValues out;
    std::size_t i = 0, j = 0;
    while (i < a.values.size() && j < b.values.size()) {
        const std::size_t sa = a.sampleOf(i), sb = b.sampleOf(j);
        if (sa < sb) {
            ++i;
        } else if (sb < sa) {
            ++j;
        } else {
            out.a.push_back(a.values[i++]);
            out.b.push_back(b.values[j++]);
            out.samples.push_back(sa);
        }
    }
    return out;
}

ColumnSeries columnSeries(const DataTable& table, long long column, const NumberFormat& format,
                          Gaps gaps) {
    ColumnSeries series;
    if (column >= 0) {
        const auto c = static_cast<std::size_t>(column);
        const std::size_t rows = table.storedRowCount(c);
        if (rows > 1) {
            series.values.resize(rows - 1);
            const Stop stop = readColumn(table, c, rows, format, gaps, series.values.data());
            if (stop.notANumber)
                throw DataError(quoted(table.cell(c, stop.row)) + " is not a valid number (row " +
                                std::to_string(stop.row + 1) + " of " + columnName(table, c) +
                                ").");
            series.values.resize(stop.row - 1);
            if (gaps == Gaps::KeepRows) closeGaps(series);
            if (series.values.size() < series.values.capacity() / 2) series.values.shrink_to_fit();
        }
    }
    if (series.values.empty()) throw NoNumberInColumn();
    series.absMax = vkd::maxAbs(series.values);
    return series;
}

}  // namespace velkora
