#include "views/schedule_curve.h"

#include <cstdint>
#include <utility>

#include "numerics/lsm.h"
#include "numerics/spline.h"
#include "numerics/vkd.h"
#include "views/curve_cursor.h"
#include "views/local_smoothing.h"

namespace velkora {

double ScheduleCurve::x(std::size_t k) const {
    const auto i = static_cast<double>(k);
    if (spline) return i / static_cast<double>(pointCount);
    if (sampleCount < 2) return 0;
    return i / static_cast<double>(sampleCount - 1);
}

double ScheduleCurve::y(std::size_t k) const { return scaling.drawn(array[k]); }

SeriesUnits ScheduleCurve::units() const {
    SeriesUnits u = scaling.units();
    // Both the samples and a spline's sub-points span 0..1 for samples 0..N-1; sub-point j
    // lies at sample (j + 1) / 50.
    u.keyFactor = sampleCount > 1 ? static_cast<double>(sampleCount - 1) : 0;
    if (spline) u.keyOffset = 1.0 / kSplinePointsPerInterval;
    return u;
}

ScheduleCurve scheduleCurve(Smoothing smoothing, bool derivative,
                            std::span<const double> columnData, double columnAbsMax, int degree,
                            int window, Normalisation normalisation) {
    ScheduleCurve curve;
    curve.sampleCount = columnData.size();
    curve.pointCount = columnData.size();
    curve.columnMax = vkd::max(columnData);
    switch (smoothing) {
        case Smoothing::None:
            curve.array.assign(columnData.begin(), columnData.end());
            curve.scale = columnAbsMax;
            break;
        case Smoothing::Lsm: {
            LsmResult lsm = mnk(columnData, degree);
            curve.array = std::move(derivative ? lsm.derivative : lsm.values);
            curve.scale = derivative ? lsm.derivAbsMax : lsm.absMax;
            break;
        }
        case Smoothing::Spline: {
            SplineResult s = spline(columnData);
            curve.array = std::move(derivative ? s.derivative : s.values);
            curve.scale = derivative ? s.derivAbsMax : s.absMax;
            curve.pointCount = s.pointCount;
            curve.spline = true;
            break;
        }
        case Smoothing::SavitzkyGolay:
        case Smoothing::Mean:
        case Smoothing::SmoothSpline: {
            Smoothed s = localSmoothing(smoothing, columnData, degree, window);
            curve.array = std::move(derivative ? s.derivative : s.values);
            curve.scale = derivative ? s.derivAbsMax : s.absMax;
            break;
        }
    }
    // The designed drawing needs only the largest magnitude; the others the extremes too.
    curve.scaling = normalisation == Normalisation::Magnitude
                        ? valueScaling(normalisation, curve.scale, 0, 0)
                        : valueScaling(normalisation, curve.scale, vkd::max(curve.array),
                                       vkd::min(curve.array));
    return curve;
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
