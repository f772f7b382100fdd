// The numbers along a chart's axes when "Scales" is on: where the ticks of a time axis or a
// value axis fall in drawn coordinates and what they read in real units. The time axis reads
// sample numbers, seconds (in the unit its span needs: ms, s, min, h or days) or dates and
// times (steps of milliseconds up to years); the value axis reads the curve's own units.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/number_format.h"
#include "views/series.h"

namespace velkora {

struct AxisTick {
    double at = 0;  // the drawn coordinate
    std::string label;
    friend bool operator==(const AxisTick&, const AxisTick&) = default;
};

// What the numbers of a time axis count.
enum class TimeUnit : unsigned char { Sample, Millisecond, Second, Minute, Hour, Day, Date };

struct AxisScale {
    std::vector<AxisTick> ticks;
    TimeUnit unit = TimeUnit::Sample;  // a time axis only
};

// The ticks of a time axis that shows drawn keys lower..upper, read through units.key, about
// `room` of them at most. Dates are written on the clock of the time column (UTC), the day
// under a time of day where it changes and under the first tick.
AxisScale timeScale(const SeriesUnits& units, double lower, double upper, std::size_t room,
                    const NumberFormat& format);

// The ticks of a value axis that shows drawn values lower..upper, read through units.value.
AxisScale valueScale(const SeriesUnits& units, double lower, double upper, std::size_t room,
                     const NumberFormat& format);

// The step of 1, 2 or 5 times a power of ten nearest above span / room (room at least 1).
double niceStep(double span, std::size_t room);

}  // namespace velkora
