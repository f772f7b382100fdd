#include "data/column_series.h"

#include "data/load_error.h"
#include "numerics/vkd.h"

namespace velkora {
namespace {

// ProbelDel and then TchkVZpt in one pass into out, which keeps its memory from cell to cell.
void removeSpacesAndTurnPoints(std::string_view text, char separator, std::string& out) {
    out.clear();
    for (const char c : text)
        if (c != ' ') out += c == '.' ? separator : c;
}

}  // namespace

ColumnSeries columnSeries(const DataTable& table, long long column, const NumberFormat& format) {
    ColumnSeries series;
    if (column >= 0) {
        const auto c = static_cast<std::size_t>(column);
        const std::size_t stored = table.storedRowCount(c);
        if (stored > 1) series.values.reserve(stored - 1);
        // A cell is read as CM reads it: without its spaces (ProbelDel), its points turned into
        // the locale's separator (TchkVZpt), then converted. Turning points changes nothing
        // when a point reads as a separator anyway, so a cell is copied only when it holds a
        // space or when the locale's separator alone reads.
        const bool pointsMustTurn = !format.readEitherSeparator && format.decimalSeparator != '.';
        std::string cleaned;
        for (std::size_t row = 1; row < stored; ++row) {
            std::string_view text = table.cell(c, row);
            if (pointsMustTurn || text.find(' ') != std::string_view::npos) {
                removeSpacesAndTurnPoints(text, format.decimalSeparator, cleaned);
                text = cleaned;
            }
            if (text.empty()) break;
            const auto value = parseNumber(text, format);
            if (!value)
                throw DataError("\"" + std::string(table.cell(c, row)) +
                                "\" is not a valid number (row " + std::to_string(row + 1) +
                                " of column \"" + std::string(table.cell(c, 0)) + "\").");
            series.values.push_back(*value);
        }
    }
    if (series.values.empty()) throw NoNumberInColumn();
    series.absMax = vkd::maxAbs(series.values);
    return series;
}

}  // namespace velkora
