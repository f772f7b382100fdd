// A column of the table as a numeric series: the values of rows 1, 2, ... down to the first
// cell that is empty once its spaces are removed.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data_table.h"
#include "data/number_format.h"

namespace velkora {

inline constexpr const char* kNoNumberInColumn = "There is no number in column!";

struct ColumnSeries {
    std::vector<double> values;  // ColumnData
    double absMax = 0.0;         // ColumnAbsMax, the largest magnitude
};

// Thrown when the column holds no number at all; its message is kNoNumberInColumn.
class NoNumberInColumn : public std::runtime_error {
public:
    NoNumberInColumn() : std::runtime_error(kNoNumberInColumn) {}
};

// Throws NoNumberInColumn when the series is empty (also for a negative or missing column),
// and DataError naming the row when a non-empty cell is not a number.
ColumnSeries columnSeries(const DataTable& table, long long column, const NumberFormat& format);

}  // namespace velkora
