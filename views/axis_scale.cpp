#include "views/axis_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "data/date_time_text.h"

namespace velkora {

namespace {

constexpr double kDay = 86400;
// No axis needs more ticks than this, whatever the room; it also bounds a hostile range.
constexpr std::size_t kMostTicks = 200;

// A number on an axis whose ticks lie `step` apart: as many decimals as the step needs, or
// significant digits for numbers too large or too small to write out.
std::string tickNumber(double value, double step, double largest, const NumberFormat& format) {
    if (std::abs(value) < step / 2) value = 0;  // no "-0" and no 1e-17 for the tick at zero
    char text[64];
    if (largest >= 1e9 || step < 1e-6) {
        const int digits = std::clamp(
            static_cast<int>(std::floor(std::log10(largest)) - std::floor(std::log10(step))) + 1, 1,
            15);
        std::snprintf(text, sizeof text, "%.*g", digits, value);
    } else {
        const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
    }
    std::string out(text);
    std::replace(out.begin(), out.end(), '.', format.decimalSeparator);
    return out;
}

// The multiples of step within [a, b] (in real units), each placed by toDrawn and labelled.
template <class ToDrawn, class Label>
std::vector<AxisTick> multiples(double a, double b, double step, ToDrawn toDrawn, Label label) {
    std::vector<AxisTick> ticks;
    if (!(step > 0) || !std::isfinite(a) || !std::isfinite(b)) return ticks;
    const double first = std::ceil(a / step - 1e-9);
    for (std::size_t i = 0; i <= kMostTicks; ++i) {
        const double v = (first + static_cast<double>(i)) * step;
        if (v > b + step * 1e-9) break;
        ticks.push_back({toDrawn(v), label(v)});
    }
    return ticks;
}

std::pair<double, double> ordered(double a, double b) {
    return a <= b ? std::pair{a, b} : std::pair{b, a};
}

// The unit a span of seconds is best read in, and its length in seconds.
std::pair<TimeUnit, double> secondsUnit(double span) {
    if (span < 1) return {TimeUnit::Millisecond, 1e-3};
    if (span < 120) return {TimeUnit::Second, 1};
    if (span < 7200) return {TimeUnit::Minute, 60};
    if (span < 2 * kDay) return {TimeUnit::Hour, 3600};
    return {TimeUnit::Day, kDay};
}

// The steps of a date axis: fixed lengths in seconds, then months, then years.
constexpr std::array<double, 30> kDateSteps = {
    0.001, 0.002, 0.005, 0.01,  0.02,  0.05,  0.1,  0.2,      0.5,      1,
    2,     5,     10,    15,    30,    60,    120,  300,      600,      900,
    1800,  3600,  7200,  10800, 21600, 43200, kDay, 2 * kDay, 7 * kDay, 14 * kDay};
constexpr std::array<int, 4> kMonthSteps = {1, 2, 3, 6};

std::string dayText(double seconds) { return timeText(std::floor(seconds / kDay) * kDay, true, 0); }

// A time of day on a date axis whose ticks lie `step` seconds apart: HH:mm, HH:mm:ss, or
// with the fraction digits the step needs, each written out.
std::string clockText(double seconds, double step) {
    const int digits = step >= 1 ? 0 : step >= 0.1 ? 1 : step >= 0.01 ? 2 : 3;
    const double perSecond = std::pow(10.0, digits);
    const auto ticks = static_cast<long long>(std::llround(seconds * perSecond));
    const auto perDay = static_cast<long long>(kDay * perSecond);
    const long long ofDay = ((ticks % perDay) + perDay) % perDay;
    const auto fraction = static_cast<int>(ofDay % static_cast<long long>(perSecond));
    const long long second = ofDay / static_cast<long long>(perSecond);
    char text[32];
    if (step >= 60)
        std::snprintf(text, sizeof text, "%02lld:%02lld", second / 3600, second / 60 % 60);
    else if (digits == 0)
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", second / 3600, second / 60 % 60,
                      second % 60);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%0*d", second / 3600,
                      second / 60 % 60, second % 60, digits, fraction);
    return text;
}

std::vector<AxisTick> fixedDateTicks(double a, double b, double step, const SeriesUnits& units) {
    auto toDrawn = [&](double t) { return (t - units.keyOffset) / units.keyFactor; };
    if (step >= kDay) return multiples(a, b, step, toDrawn, dayText);
    std::vector<AxisTick> ticks =
        multiples(a, b, step, toDrawn, [step](double t) { return clockText(t, step); });
    // The date under the first tick and wherever the day changes.
    double lastDay = NAN;
    for (AxisTick& tick : ticks) {
        const double t = tick.at * units.keyFactor + units.keyOffset;
        const double day = std::floor(std::round(t * 1000) / 1000 / kDay);
        if (day != lastDay) tick.label += "\n" + dayText(day * kDay);
        lastDay = day;
    }
    return ticks;
}

// Ticks at the first of every `months`-th month (every month a multiple of it, from January).
std::vector<AxisTick> monthTicks(double a, double b, int months, bool years,
                                 const SeriesUnits& units) {
    std::vector<AxisTick> ticks;
    const DateTime start = civilFromDays(static_cast<std::int64_t>(std::floor(a / kDay)));
    long long index = static_cast<long long>(start.year) * 12 + (start.month - 1);
    index = (index + months - 1) / months * months;
    for (std::size_t i = 0; i <= kMostTicks; ++i, index += months) {
        const long long year = index / 12;
        const auto month = static_cast<unsigned>(index % 12 + 1);
        const double t = static_cast<double>(daysFromCivil(year, month, 1)) * kDay;
        if (t < a) continue;
        if (t > b) break;
        std::string label = dayText(t).substr(0, years ? 4 : 7);
        ticks.push_back({(t - units.keyOffset) / units.keyFactor, std::move(label)});
    }
    return ticks;
}

std::vector<AxisTick> dateTicks(double a, double b, std::size_t room, const SeriesUnits& units) {
    const double wanted = (b - a) / static_cast<double>(std::max<std::size_t>(room, 1));
    for (double step : kDateSteps)
        if (step >= wanted) return fixedDateTicks(a, b, step, units);
    constexpr double kMonth = 30.44 * kDay;
    for (int months : kMonthSteps)
        if (months * kMonth >= wanted) return monthTicks(a, b, months, false, units);
    const double years = std::max(1.0, niceStep(wanted / (12 * kMonth), 1));
    return monthTicks(a, b, static_cast<int>(years) * 12, true, units);
}

}  // namespace

double niceStep(double span, std::size_t room) {
    const double raw = span / static_cast<double>(std::max<std::size_t>(room, 1));
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw * (1 - 1e-9)) return m * power;
    return 10 * power;
}

AxisScale timeScale(const SeriesUnits& units, double lower, double upper, std::size_t room,
                    const NumberFormat& format) {
    AxisScale scale;
    if (!(units.keyFactor > 0)) return scale;  // a single sample: no span to divide
    const auto [a, b] = ordered(units.key(lower), units.key(upper));
    auto toDrawn = [&units](double key) { return (key - units.keyOffset) / units.keyFactor; };
    const double largest = std::max(std::abs(a), std::abs(b));
    switch (units.keyKind) {
        case KeyKind::Sample: {
            const double step = std::max(1.0, niceStep(b - a, room));
            scale.ticks = multiples(a, b, step, toDrawn,
                                    [&](double v) { return tickNumber(v, step, largest, format); });
            break;
        }
        case KeyKind::Seconds: {
            const std::pair<TimeUnit, double> unit = secondsUnit(b - a);
            const double length = unit.second;  // a plain name, so that the lambdas take it
            scale.unit = unit.first;
            const double step = niceStep((b - a) / length, room);
            scale.ticks = multiples(
                a / length, b / length, step, [&](double v) { return toDrawn(v * length); },
                [&](double v) { return tickNumber(v, step, largest / length, format); });
            break;
        }
        case KeyKind::Date:
            scale.unit = TimeUnit::Date;
            scale.ticks = dateTicks(a, b, room, units);
            break;
    }
    return scale;
}

AxisScale valueScale(const SeriesUnits& units, double lower, double upper, std::size_t room,
                     const NumberFormat& format) {
    AxisScale scale;
    if (!(units.valueFactor != 0) || !std::isfinite(units.valueFactor)) {
        // A curve of zeros: its one value stands at every drawn height.
        scale.ticks.push_back(
            {0, tickNumber(units.valueOffset, 1, std::abs(units.valueOffset), format)});
        return scale;
    }
    const auto [a, b] = ordered(units.value(lower), units.value(upper));
    const double step = niceStep(b - a, room);
    const double largest = std::max(std::abs(a), std::abs(b));
    scale.ticks = multiples(
        a, b, step, [&](double v) { return (v - units.valueOffset) / units.valueFactor; },
        [&](double v) { return tickNumber(v, step, largest, format); });
    return scale;
}

}  // namespace velkora
