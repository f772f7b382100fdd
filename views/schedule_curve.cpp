#include "views/schedule_curve.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "data/load_error.h"
#include "numerics/lsm.h"
#include "numerics/parallel.h"
#include "numerics/spline.h"
#include "numerics/spline_memory.h"
#include "numerics/vkd.h"
#include "views/curve_cursor.h"
#include "views/local_smoothing.h"

namespace velkora {

namespace {

// The values present, one after another: what the spline passes through.
SplineResult splineThroughPresent(const TimedColumn& column, std::size_t& count) {
    if (!column.gaps) {
        count = column.size();
        return spline(column.values);
    }
    const Samples present = valuesPresent(column.values);
    count = present.size();
    return spline(present);
}

// The times of the values present, where the column has a time base: the spline's knots.
// Empty without one, and when they do not rise (the spline then passes through the values one
// after another, as without a time base).
Samples presentTimes(const TimedColumn& column) {
    Samples knots;
    if (!column.timed()) return knots;
    knots.reserve(column.size());
    for (std::size_t k = 0; k < column.size(); ++k) {
        if (std::isnan(column.values[k])) continue;
        if (!knots.empty() && !(column.times[k] > knots.back())) return {};
        knots.push_back(column.times[k]);
    }
    return knots;
}

// The same values for the spline's model, taken from the column.
Samples presentValues(TimedColumn& column) {
    return column.gaps ? valuesPresent(column.values) : std::move(column.values);
}

// The largest value present.
double largestPresent(const TimedColumn& column) {
    return column.gaps ? extremesPresent(column.values).first : vkd::max(column.values);
}

// The local kinds step from time to time: a time that does not rise after the one before (a
// repeated timestamp, a clock set back) is refused, naming the rows as the grid numbers them.
void checkRisingTimes(const TimedColumn& column) {
    if (!column.timed()) return;
    std::size_t previous = column.size();
    for (std::size_t k = 0; k < column.size(); ++k) {
        if (std::isnan(column.values[k])) continue;
        if (previous < k && !(column.times[k] > column.times[previous])) {
            constexpr std::size_t kFirstRow = 2;  // row 1 holds the names
            throw DataError("The times of rows " +
                            std::to_string(column.firstSample + previous + kFirstRow) + " and " +
                            std::to_string(column.firstSample + k + kFirstRow) +
                            " do not rise: S-G, Mean and Smooth spline need times that do.");
        }
        previous = k;
    }
}

}  // namespace

double ScheduleCurve::x(std::size_t k) const {
    const auto i = static_cast<double>(k);
    if (knotsAtTimes) return axis.x(spline->subPointPosition(k));
    if (isSpline()) return i / static_cast<double>(pointCount);
    if (!times.empty()) return axis.x(times[k]);
    if (sampleCount < 2) return 0;
    return i / static_cast<double>(sampleCount - 1);
}

double ScheduleCurve::value(std::size_t k) const {
    if (!isSpline()) return (*values)[k];
    return derivative ? spline->subPointSlope(k) : spline->subPointValue(k);
}

double ScheduleCurve::y(std::size_t k) const {
    const double v = value(k);
    return std::isnan(v) ? v : scaling.drawn(v);
}

SeriesUnits ScheduleCurve::units() const {
    SeriesUnits u = scaling.units();
    if (!isSpline() || knotsAtTimes) {
        axis.setKeyUnits(u);
        return u;
    }
    // A spline's sub-points span 0..1 for samples 0..N-1; sub-point j lies at sample
    // (j + 1) / 50.
    u.keyFactor = sampleCount > 1 ? static_cast<double>(sampleCount - 1) : 0;
    u.keyOffset = 1.0 / kSplinePointsPerInterval;
    return u;
}

double ScheduleCurve::elapsedAt(std::size_t k) const {
    if (knotsAtTimes) return spline->subPointPosition(k) - spline->knot(0);
    return times.empty() ? static_cast<double>(k) : times[k] - times.front();
}

ScheduleCurveModel::ScheduleCurveModel(ScheduleCurve curve) : curve_(std::move(curve)) {
    if (curve_.isSpline()) return;
    const Samples& v = *curve_.values;
    std::atomic<bool> gap{false};
    forEachPiece(v.size(), std::size_t{1} << 20, [&](std::size_t first, std::size_t last) {
        if (std::any_of(v.begin() + static_cast<std::ptrdiff_t>(first),
                        v.begin() + static_cast<std::ptrdiff_t>(last),
                        [](double x) { return std::isnan(x); }))
            gap = true;
    });
    unbroken_ = !gap;
}

std::pair<std::size_t, std::size_t> ScheduleCurveModel::extremes(std::size_t first,
                                                                 std::size_t end) const {
    // Every normalisation draws a larger value higher: the same points are extreme.
    if (curve_.isSpline()) return curve_.spline->subPointExtremes(first, end, curve_.derivative);
    // Ties keep the earlier point.
    const Samples& v = *curve_.values;
    std::size_t low = first, high = first;
    for (std::size_t k = first + 1; k < end; ++k) {
        if (v[k] < v[low]) low = k;
        if (v[k] > v[high]) high = k;
    }
    return {low, high};
}

namespace {

SharedSamples shared(Samples values) { return std::make_shared<const Samples>(std::move(values)); }

// The largest and the smallest value the curve draws.
std::pair<double, double> extremesOf(const ScheduleCurve& curve, bool gaps) {
    if (curve.pointCount == 0) return {0, 0};
    if (!curve.isSpline()) {
        const Samples& v = *curve.values;
        return gaps ? extremesPresent(v) : std::pair{vkd::max(v), vkd::min(v)};
    }
    const auto [low, high] = curve.spline->subPointExtremes(0, curve.pointCount, curve.derivative);
    return {curve.value(high), curve.value(low)};
}

// The curve of the column smoothed as chosen, not yet scaled.
ScheduleCurve smoothedCurve(Smoothing smoothing, bool derivative, TimedColumn column, int degree,
                            int window) {
    ScheduleCurve curve;
    curve.sampleCount = column.size();
    curve.pointCount = column.size();
    curve.columnMax = largestPresent(column);
    curve.derivative = derivative;
    if (smoothing == Smoothing::Spline) {
        const Samples knots = presentTimes(column);
        const Samples present = presentValues(column);
        checkSplineModelMemory(present.size(), availableMemoryBytes());
        auto model = knots.empty()
                         ? std::make_shared<const SplineModel>(std::span<const double>(present))
                         : std::make_shared<const SplineModel>(present, knots);
        curve.knotsAtTimes = !knots.empty();
        if (curve.knotsAtTimes) curve.axis = timeAxis(column, 1);
        curve.sampleCount = present.size();
        curve.scale = derivative ? model->slopeAbsMax() : model->absMax();
        curve.pointCount = model->subPointCount();
        curve.spline = std::move(model);
        return curve;
    }
    curve.axis = timeAxis(column, 1);
    if (smoothing == Smoothing::None) {
        curve.scale = column.absMax;
        curve.values = shared(std::move(column.values));
    } else {
        Smoothed s = smoothedColumn(smoothing, column, degree, window);
        curve.values = shared(std::move(derivative ? s.derivative : s.values));
        curve.scale = derivative ? s.derivAbsMax : s.absMax;
    }
    curve.times = std::move(column.times);
    return curve;
}

}  // namespace

ScheduleCurve scheduleCurve(Smoothing smoothing, bool derivative, TimedColumn column, int degree,
                            int window, Normalisation normalisation) {
    const bool gaps = column.gaps;
    ScheduleCurve curve = smoothedCurve(smoothing, derivative, std::move(column), degree, window);
    // The designed drawing needs only the largest magnitude; the others the extremes too.
    if (normalisation == Normalisation::Magnitude) {
        curve.scaling = valueScaling(normalisation, curve.scale, 0, 0);
    } else {
        const auto [max, min] = extremesOf(curve, gaps);
        curve.scaling = valueScaling(normalisation, curve.scale, max, min);
    }
    return curve;
}

ScheduleCurve scheduleCurve(Smoothing smoothing, bool derivative,
                            std::span<const double> columnData, double columnAbsMax, int degree,
                            int window, Normalisation normalisation) {
    TimedColumn column;
    column.values.assign(columnData.begin(), columnData.end());
    column.absMax = columnAbsMax;
    return scheduleCurve(smoothing, derivative, std::move(column), degree, window, normalisation);
}

Smoothed smoothedColumn(Smoothing smoothing, const TimedColumn& column, int degree, int window) {
    switch (smoothing) {
        case Smoothing::Lsm: {
            LsmResult lsm = mnk(column.values, degree, column.times);
            return {std::move(lsm.values), std::move(lsm.derivative), lsm.absMax, lsm.derivAbsMax};
        }
        case Smoothing::Spline: {
            std::size_t count = 0;
            SplineResult s = splineThroughPresent(column, count);
            return {std::move(s.values), std::move(s.derivative), s.absMax, s.derivAbsMax};
        }
        case Smoothing::SavitzkyGolay:
        case Smoothing::Mean:
        case Smoothing::SmoothSpline:
            checkRisingTimes(column);
            return localSmoothing(smoothing, column.values, degree, window, column.times);
        case Smoothing::None:
            break;
    }
    Smoothed s;
    s.values.assign(column.values.begin(), column.values.end());
    s.absMax = column.absMax;
    return s;
}

std::string scheduleTitle(const ScheduleChoice& choice) {
    std::string title = choice.columnName + shortSuffix(choice.smoothing);
    if (choice.derivative) title = "d(" + title + ")";
    return title;
}

std::vector<std::string> scheduleRecordLines(const ScheduleChoice& choice) {
    const int smoothingCode = static_cast<int>(choice.smoothing) + 1;  // 1 No ... 6 smooth spline
    const std::string parameter =
        isLocal(choice.smoothing)
            ? std::to_string(parameterCode(choice.smoothing, choice.degree, choice.window))
            : choice.degreeLabel;
    return {std::to_string(choice.column), std::to_string(smoothingCode),
            choice.derivative ? "1" : "0", parameter};
}

Samples smoothedValues(Smoothing smoothing, std::span<const double> column, int degree,
                       int window) {
    switch (smoothing) {
        case Smoothing::Lsm:
            return mnk(column, degree).values;
        case Smoothing::Spline:
            return spline(column).values;
        case Smoothing::SavitzkyGolay:
        case Smoothing::Mean:
        case Smoothing::SmoothSpline:
            return localSmoothing(smoothing, column, degree, window).values;
        case Smoothing::None:
            break;
    }
    return Samples(column.begin(), column.end());
}

std::string durationText(std::size_t seconds) { return "T= " + std::to_string(seconds) + " s."; }

std::string timeTextAt(std::size_t point, bool spline) {
    constexpr std::size_t samplesPerSecond = 2;
    return durationText(point / (samplesPerSecond * (spline ? kSplinePointsPerInterval : 1)));
}

}  // namespace velkora
