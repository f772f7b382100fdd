#include "views/schedule_curve.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <utility>

#include "numerics/lsm.h"
#include "numerics/parallel.h"
#include "numerics/spline.h"
#include "numerics/spline_memory.h"
#include "numerics/vkd.h"
#include "views/curve_cursor.h"
#include "views/local_smoothing.h"

namespace velkora {

double ScheduleCurve::x(std::size_t k) const {
    const auto i = static_cast<double>(k);
    if (isSpline()) return i / static_cast<double>(pointCount);
    if (sampleCount < 2) return 0;
    return i / static_cast<double>(sampleCount - 1);
}

double ScheduleCurve::value(std::size_t k) const {
    if (!isSpline()) return (*values)[k];
    return derivative ? spline->subPointSlope(k) : spline->subPointValue(k);
}

double ScheduleCurve::y(std::size_t k) const { return scaling.drawn(value(k)); }

SeriesUnits ScheduleCurve::units() const {
    SeriesUnits u = scaling.units();
    // Both the samples and a spline's sub-points span 0..1 for samples 0..N-1; sub-point j
    // lies at sample (j + 1) / 50.
    u.keyFactor = sampleCount > 1 ? static_cast<double>(sampleCount - 1) : 0;
    if (isSpline()) u.keyOffset = 1.0 / kSplinePointsPerInterval;
    return u;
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
std::pair<double, double> extremesOf(const ScheduleCurve& curve) {
    if (curve.pointCount == 0) return {0, 0};
    if (!curve.isSpline()) return {vkd::max(*curve.values), vkd::min(*curve.values)};
    const auto [low, high] = curve.spline->subPointExtremes(0, curve.pointCount, curve.derivative);
    return {curve.value(high), curve.value(low)};
}

}  // namespace

ScheduleCurve scheduleCurve(Smoothing smoothing, bool derivative, SharedSamples columnData,
                            double columnAbsMax, int degree, int window,
                            Normalisation normalisation) {
    const std::span<const double> column(*columnData);
    ScheduleCurve curve;
    curve.sampleCount = column.size();
    curve.pointCount = column.size();
    curve.columnMax = vkd::max(column);
    curve.derivative = derivative;
    switch (smoothing) {
        case Smoothing::None:
            curve.values = std::move(columnData);
            curve.scale = columnAbsMax;
            break;
        case Smoothing::Lsm: {
            LsmResult lsm = mnk(column, degree);
            curve.values = shared(std::move(derivative ? lsm.derivative : lsm.values));
            curve.scale = derivative ? lsm.derivAbsMax : lsm.absMax;
            break;
        }
        case Smoothing::Spline: {
            checkSplineModelMemory(column.size(), availableMemoryBytes());
            auto model = std::make_shared<const SplineModel>(column);
            curve.scale = derivative ? model->slopeAbsMax() : model->absMax();
            curve.pointCount = model->subPointCount();
            curve.spline = std::move(model);
            break;
        }
        case Smoothing::SavitzkyGolay:
        case Smoothing::Mean:
        case Smoothing::SmoothSpline: {
            Smoothed s = localSmoothing(smoothing, column, degree, window);
            curve.values = shared(std::move(derivative ? s.derivative : s.values));
            curve.scale = derivative ? s.derivAbsMax : s.absMax;
            break;
        }
    }
    // The designed drawing needs only the largest magnitude; the others the extremes too.
    if (normalisation == Normalisation::Magnitude) {
        curve.scaling = valueScaling(normalisation, curve.scale, 0, 0);
    } else {
        const auto [max, min] = extremesOf(curve);
        curve.scaling = valueScaling(normalisation, curve.scale, max, min);
    }
    return curve;
}

ScheduleCurve scheduleCurve(Smoothing smoothing, bool derivative,
                            std::span<const double> columnData, double columnAbsMax, int degree,
                            int window, Normalisation normalisation) {
    return scheduleCurve(smoothing, derivative,
                         shared(Samples(columnData.begin(), columnData.end())), columnAbsMax,
                         degree, window, normalisation);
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
