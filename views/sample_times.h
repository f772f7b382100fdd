// Where a column's values lie in time: the one place that turns a column series and the data
// base's time base into the values the views smooth and draw and the time of each of them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/column_series.h"
#include "data/time_base.h"
#include "numerics/samples.h"
#include "views/series.h"

namespace velkora {

// A column's values on every sample from its first value to its last, and the samples' times.
// A missing value is NaN, and so is a value whose time is unknown: both are gaps.
struct TimedColumn {
    Samples values;
    std::size_t firstSample = 0;  // the sample of values[0]
    // The time of each value in seconds (since 1970 UTC for dates); empty without a time base,
    // where the time is the sample index. At a gap the time is that of a sample beside it.
    std::vector<double> times;
    KeyKind keyKind = KeyKind::Sample;
    int fractionDigits = 0;  // the digits of a second the times need, for their text
    double absMax = 0;       // the largest magnitude of the values present
    bool gaps = false;       // some value is missing

    std::size_t size() const { return values.size(); }
    bool timed() const { return !times.empty(); }
    double timeAt(std::size_t k) const {
        return times.empty() ? static_cast<double>(firstSample + k) : times[k];
    }
    // The elapsed time from the first value to the last.
    double span() const { return values.empty() ? 0 : timeAt(size() - 1) - timeAt(0); }
};

// The column at its samples' times. Without a gap or a time base the values are the series'
// own. fromSample, when below the series' first sample, starts the values there with gaps, so
// that several columns can share their first sample.
TimedColumn timedColumn(ColumnSeries series, const TimeBase& base,
                        std::size_t fromSample = static_cast<std::size_t>(-1));

// How the drawn time of a chart maps to the samples' times: the time `first` is drawn at 0 and
// `last` at `length`.
struct TimeAxis {
    double first = 0, last = 0;
    double length = 1;
    KeyKind keyKind = KeyKind::Sample;
    int fractionDigits = 0;

    // A single time is drawn at 0.
    double x(double t) const { return last > first ? (t - first) * length / (last - first) : 0; }
    // The units' key turns the drawn time back into the time.
    void setKeyUnits(SeriesUnits& units) const;
};

// The values present, one after another: the gaps (NaN) left out.
Samples valuesPresent(std::span<const double> values);
// The largest and the smallest value present; -HUGE_VAL and HUGE_VAL when none is.
std::pair<double, double> extremesPresent(std::span<const double> values);

// The earliest and the latest of the times: the first and the last where they rise.
std::pair<double, double> timeRange(std::span<const double> times);

// The axis of a column drawn from 0 to length: from its earliest time to its latest.
TimeAxis timeAxis(const TimedColumn& column, double length);

// The text of an elapsed time, "T= n s." in the unit its size needs: ms, s, min, h or d.
std::string elapsedTimeText(double seconds, char decimalSeparator = '.');

}  // namespace velkora
