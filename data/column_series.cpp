#include "data/column_series.h"

#include "data/load_error.h"
#include "numerics/vkd.h"

namespace velkora {

ColumnSeries columnSeries(const DataTable& table, long long column, const NumberFormat& format) {
    ColumnSeries series;
    if (column >= 0) {
        const auto c = static_cast<std::size_t>(column);
        const std::size_t stored = table.storedRowCount(c);
        for (std::size_t row = 1; row < stored; ++row) {
            const std::string cleaned = vkd::removeSpaces(table.cell(c, row));
            if (cleaned.empty()) break;
            const auto value =
                parseNumber(vkd::pointToSeparator(cleaned, format.decimalSeparator), format);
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
