/*
 * Lays a column's values on a run of consecutive samples, gives those samples their times and
 * works out how the times are scaled and written. timedColumn does the main work: it trims the
 * ends where no time is known, marks what is missing in between with NaN and fills unknown times
 * from a neighbour. timeAxis then reads the earliest and latest time of that result, and
 * setKeyUnits turns the axis into the factor and offset that lead from a drawn position back to a
 * time.
 */
#include "views/sample_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>

namespace velkora {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The fewest digits of a second (at most 6, as the grid writes them) that write the times
// exactly; a look at the first times is enough, since a column writes all its times alike.
int fractionDigitsOf(const std::vector<double>& times) {
    constexpr std::size_t kLooked = 10000;
    constexpr int kMostDigits = 6;
    int digits = 0;
    const std::size_t n = std::min(times.size(), kLooked);
    // The count carries over from one time to the next and can only grow: a time that is exact
    // with fewer digits is exact with more.
    for (std::size_t i = 0; i < n && digits < kMostDigits; ++i) {
        const double t = times[i];
        if (!std::isfinite(t)) continue;
        while (digits < kMostDigits) {
            // For 12.25 the fraction scales to 0.25, then 2.5, then 25; the last is whole, so two
            // digits are needed.
            const double scaled = (t - std::floor(t)) * std::pow(10.0, digits);
            // Decimal fractions such as 0.1 have no exact binary form, so nearly whole has to
            // count as whole.
            if (std::fabs(scaled - std::round(scaled)) < 1e-3) break;
            ++digits;
        }
    }
    return digits;
}

KeyKind keyKindOf(const TimeBase& base) {
    switch (base.kind) {
        case TimeBase::Kind::Column:
            return base.dates ? KeyKind::Date : KeyKind::Seconds;
        case TimeBase::Kind::Interval:
            return KeyKind::Seconds;
        case TimeBase::Kind::None:
            break;
    }
    return KeyKind::Sample;
}

// Gives each gap whose time is unknown the time of the sample before it (after it, before the
// first known time), so that every drawn point has a place.
void fillUnknownTimes(std::vector<double>& times) {
    const auto known =
        std::find_if(times.begin(), times.end(), [](double t) { return std::isfinite(t); });
    if (known == times.end()) return;
    // The leading gaps go first, so that the loop below finds a known time before each gap it
    // meets: {NaN, 3, NaN, NaN, 5} becomes {3, 3, 3, 3, 5}.
    std::fill(times.begin(), known, *known);
    for (auto it = known; it != times.end(); ++it)
        if (!std::isfinite(*it)) *it = *std::prev(it);
}

}  // namespace

TimedColumn timedColumn(ColumnSeries series, const TimeBase& base, std::size_t fromSample) {
    TimedColumn out;
    out.keyKind = keyKindOf(base);
    out.absMax = series.absMax;
    const std::size_t count = series.values.size();
    if (count == 0) return out;
    const bool timed = base.kind != TimeBase::Kind::None;
    // Nothing to place or to mark here: the values are moved over rather than copied, and
    // firstSample stays 0.
    if (!timed && !series.hasGaps()) {
        out.values = std::move(series.values);
        return out;
    }
    // The values a time is known for, between the first and the last of them.
    const auto known = [&](std::size_t i) {
        return !timed || std::isfinite(base.timeOf(series.sampleOf(i)));
    };
    std::size_t begin = 0, end = count;
    while (begin < end && !known(begin)) ++begin;
    while (end > begin && !known(end - 1)) --end;
    if (begin == end) return out;  // no value has a time
    // The default fromSample is the largest size_t, so the minimum then picks the sample of the
    // first value kept.
    out.firstSample = std::min(fromSample, series.sampleOf(begin));
    // Values at samples 3, 4 and 6 with fromSample 1 give a size of 6 + 1 - 1 = 6: they land at 2,
    // 3 and 5, and 0, 1 and 4 stay NaN.
    const std::size_t size = series.sampleOf(end - 1) + 1 - out.firstSample;
    out.values.assign(size, kNaN);
    for (std::size_t i = begin; i < end; ++i)
        if (known(i)) out.values[series.sampleOf(i) - out.firstSample] = series.values[i];
    out.gaps =
        std::any_of(out.values.begin(), out.values.end(), [](double v) { return std::isnan(v); });
    // The values cut off at the ends may have held the series' largest magnitude, so it is taken
    // again from those that are left.
    if (begin > 0 || end < count) {
        double largest = 0;
        for (const double v : out.values)
            if (!std::isnan(v)) largest = std::max(largest, std::fabs(v));
        out.absMax = largest;
    }
    if (timed) {
        out.times.resize(size);
        for (std::size_t k = 0; k < size; ++k) out.times[k] = base.timeOf(out.firstSample + k);
        // The sample at `begin` has a known time, so there is one to fill from and no NaN is left
        // for timeRange to compare.
        fillUnknownTimes(out.times);
        out.fractionDigits = fractionDigitsOf(out.times);
    }
    return out;
}

void TimeAxis::setKeyUnits(SeriesUnits& units) const {
    // For times 10 to 30 drawn over a length of 1 the factor is 20, and the position 0.5 leads
    // back to 10 + 0.5 * 20 = 20.
    units.keyFactor = length > 0 ? (last - first) / length : 0;
    units.keyOffset = first;
    units.keyKind = keyKind;
    units.keyFractionDigits = fractionDigits;
}

Samples valuesPresent(std::span<const double> values) {
    Samples present;
    present.reserve(values.size());
    for (const double v : values)
        if (!std::isnan(v)) present.push_back(v);
    return present;
}

std::pair<double, double> extremesPresent(std::span<const double> values) {
    double max = -HUGE_VAL, min = HUGE_VAL;
    for (const double v : values) {
        if (std::isnan(v)) continue;
        max = std::max(max, v);
        min = std::min(min, v);
    }
    return {max, min};
}

std::pair<double, double> timeRange(std::span<const double> times) {
    if (times.empty()) return {0, 0};
    const auto [earliest, latest] = std::minmax_element(times.begin(), times.end());
    return {*earliest, *latest};
}

TimeAxis timeAxis(const TimedColumn& column, double length) {
    TimeAxis axis;
    if (column.timed()) {
        // A column's times may fall back, so the ends of the array need not be the extremes;
        // sample indices rise, so below the ends will do.
        std::tie(axis.first, axis.last) = timeRange(column.times);
    } else if (column.size() > 0) {
        axis.first = column.timeAt(0);
        axis.last = column.timeAt(column.size() - 1);
    }
    axis.length = length;
    axis.keyKind = column.keyKind;
    axis.fractionDigits = column.fractionDigits;
    return axis;
}

std::string elapsedTimeText(double seconds, char decimalSeparator) {
    struct Unit {
        const char* name;
        double seconds;
        double below;  // the unit serves spans below this many seconds
    };
    // The limits rise, and the first one above the span decides: 90 stays in seconds, 150 becomes
    // 2.5 min. The last limit takes whatever finite span is left.
    static constexpr Unit kUnits[] = {{"ms", 1e-3, 1},
                                      {"s", 1, 120},
                                      {"min", 60, 7200},
                                      {"h", 3600, 172800},
                                      {"d", 86400, HUGE_VAL}};
    const double span = std::fabs(seconds);
    // No time at all is 0 s, not 0 ms.
    const Unit& unit = span == 0 ? kUnits[1]
                                 : *std::find_if(std::begin(kUnits), std::end(kUnits),
                                                 [span](const Unit& u) { return span < u.below; });
    const double value = seconds / unit.seconds;
    // Four significant digits, or the whole number when it has more.
    const double size = std::fabs(value);
    // 5400 s is 90 min, which gets two decimals: "90.00" is cut to "90." and then to "90".
    const int decimals = size < 10 ? 3 : size < 100 ? 2 : size < 1000 ? 1 : 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string number = buffer;
    // Without a point the zeros belong to the number: 1200 must not be cut to 12.
    if (number.find('.') != std::string::npos) {
        while (number.back() == '0') number.pop_back();
        if (number.back() == '.') number.pop_back();
    }
    // The separator is put in last, because the trimming above looks for a point.
    std::replace(number.begin(), number.end(), '.', decimalSeparator);
    return "T= " + number + " " + unit.name + ".";
}

}  // namespace velkora
