// A column of the table as a numeric series: the values of rows 1, 2, ... down to the first
// cell that is empty once its spaces are removed, or, where empty cells are gaps, down to the
// last value with the samples of the gaps left out.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data_table.h"
#include "data/number_format.h"
#include "numerics/samples.h"

namespace velkora {

inline constexpr const char* kNoNumberInColumn = "There is no number in column!";

// What an empty cell among a column's values means.
enum class Gaps {
    EndTheSeries,  // the series ends there (a .vsdb, a workbook)
    KeepRows,      // a missing value: the values below keep their samples (a measured text)
};

struct ColumnSeries {
    Samples values;       // ColumnData: the values present, top to bottom
    double absMax = 0.0;  // ColumnAbsMax, the largest magnitude
    // With gaps: the sample (table row - 1) of each value, rising. Empty when value i is
    // sample i, as it is for every series without a gap.
    std::vector<std::size_t> samples = {};
    std::string unit = {};  // the column's unit ("°C"); empty when the data base gives none

    bool hasGaps() const { return !samples.empty(); }
    std::size_t sampleOf(std::size_t i) const { return samples.empty() ? i : samples[i]; }
    // The samples the series spans, its gaps included.
    std::size_t sampleCount() const { return values.empty() ? 0 : sampleOf(values.size() - 1) + 1; }
};

// The values of two series at the samples both have, in the order of the samples: what a
// portrait of one against the other pairs. Without gaps, the first min(sizes) values of each.
struct PairedValues {
    std::vector<double> a, b;
    std::vector<std::size_t> samples;  // the sample of each pair
};
PairedValues pairAtSamples(const ColumnSeries& a, const ColumnSeries& b);

// Thrown when the column holds no number at all; its message is kNoNumberInColumn.
class NoNumberInColumn : public std::runtime_error {
  public:
    NoNumberInColumn() : std::runtime_error(kNoNumberInColumn) {}
};

// Throws NoNumberInColumn when the series is empty (also for a negative or missing column),
// and DataError naming the row when a non-empty cell is not a number.
ColumnSeries columnSeries(const DataTable& table, long long column, const NumberFormat& format,
                          Gaps gaps = Gaps::EndTheSeries);

}  // namespace velkora
