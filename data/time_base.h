// What a data base knows beyond its cells: the kind and unit of each column, and its time base,
// the time of each sample (row).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkora {

enum class ColumnKind : unsigned char { Number, Time, Text };

struct ColumnInfo {
    ColumnKind kind = ColumnKind::Number;
    std::string unit;  // "°C", "kPa"; empty when the file gives none
};

struct TimeBase {
    enum class Kind : unsigned char { None, Column, Interval };
    Kind kind = Kind::None;
    std::size_t column = 0;     // Column: the table column the times come from
    bool dates = true;          // Column: seconds since 1970-01-01 00:00 UTC; else plain seconds
    double interval = 0.0;      // Interval: seconds from one sample to the next
    std::vector<double> times;  // Column: the time of sample i (table row i + 1); NaN: unknown

    // The time of sample i in seconds: its time, i * interval, or i itself (the sample index)
    // without a time base. NaN for a sample of a time column whose time is unknown.
    double timeOf(std::size_t sample) const {
        switch (kind) {
            case Kind::Column:
                return sample < times.size() ? times[sample] : std::nan("");
            case Kind::Interval:
                return static_cast<double>(sample) * interval;
            case Kind::None:
                break;
        }
        return static_cast<double>(sample);
    }
};

class DataTable;

// A time base from a column whose cells hold seconds (dates: since 1970-01-01 00:00 UTC), for
// its first `samples` values below the header; a cell that is not such a number has an
// unknown time.
TimeBase columnTimeBase(const DataTable& table, std::size_t column, std::size_t samples,
                        bool dates);

// The seconds from one sample to the next that a user typed: a positive number ("." or ","
// as its decimal separator) with an optional unit, s, ms, us, µs, ns, min or h, or a rate in
// Hz or kHz ("0.004 s", "4 ms", "250 Hz"), the units also in Russian (с, мс, мкс, мин, ч, Гц,
// кГц). Nothing for any other text.
std::optional<double> intervalSeconds(std::string_view text);

// The time from one sample to the next, in seconds: the sampling interval, or, for a time
// column, the median of the steps between neighbouring samples whose times are known (uneven
// steps, a pause in the recording or a few unknown times leave it at the typical step). 0
// without a time base or without two known neighbouring times.
inline double sampleStep(const TimeBase& base) {
    if (base.kind == TimeBase::Kind::Interval) return base.interval > 0 ? base.interval : 0;
    if (base.kind != TimeBase::Kind::Column) return 0;
    std::vector<double> steps;
    for (std::size_t i = 1; i < base.times.size(); ++i) {
        const double step = base.times[i] - base.times[i - 1];
        if (std::isfinite(step) && step > 0) steps.push_back(step);
    }
    if (steps.empty()) return 0;
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    if (steps.size() % 2 == 1) return *middle;
    return (*middle + *std::max_element(steps.begin(), middle)) / 2;
}

}  // namespace velkora
