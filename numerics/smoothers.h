// Local smoothing of a measured series, each with its derivative: the Savitzky-Golay filter,
// the centred moving average and the cubic smoothing spline.
//
// Every one takes the values and, optionally, their sample times (one per value, increasing);
// without times the samples lie at the index 0, 1, ..., N-1. Derivatives are per time unit
// with times and per sample step without. A missing value (NaN) or a missing time is a gap:
// each run of values between gaps is smoothed on its own, no window reaches across a gap, and
// the gap stays NaN in both outputs. Each run is worked relative to its first value, so a
// small signal on a large offset keeps the accuracy of the signal, and a constant run gives
// exactly its value and a derivative of exactly 0. The work is linear in N.
#pragma once

#include <span>

#include "numerics/samples.h"

namespace velkora {

struct Smoothed {
    Samples values;          // one per sample, NaN at gaps
    Samples derivative;      // one per sample, NaN at gaps
    double absMax = 0;       // largest |values[k]| of the samples that are not gaps
    double derivAbsMax = 0;  // largest |derivative[k]| of the same
};

inline constexpr int kMinSmoothingWindow = 3;
inline constexpr int kMaxSmoothingWindow = 10001;
inline constexpr int kMaxSavitzkyGolayDegree = 6;

// The polynomial of `degree` (1..6) fitted by least squares to the `window` (odd, 3..10001)
// samples centred on each sample gives its value and derivative. The first and last half
// windows of a run take the polynomial fitted to the run's first and last window. A degree of
// the window or more is lowered to window - 1; a run no longer than the window is fitted by one
// polynomial (of degree at most its length - 1). With steps that are not all equal the fit is
// made in the real times around each sample, at a cost that grows with the window.
// Throws std::invalid_argument for an even window or one out of range, a degree out of range,
// or times that do not match the values.
Smoothed savitzkyGolay(std::span<const double> y, int window, int degree,
                       std::span<const double> times = {});

// The mean of the `window` (odd, 3..10001) samples centred on each sample; near the ends of a
// run the window shrinks symmetrically (the first sample is its own mean). The mean counts
// samples, whatever their steps. The derivative is the centred difference of the means (one-sided
// at a run's ends) over the real time between the neighbours. The cost does not depend on the
// window. Throws std::invalid_argument as savitzkyGolay does.
Smoothed movingAverage(std::span<const double> y, int window, std::span<const double> times = {});

// How stiff the smoothing spline is.
struct SplineStiffness {
    enum class Kind {
        Gcv,               // chosen by generalised cross-validation
        EquivalentWindow,  // as many degrees of freedom as a moving average of `value` samples
        DegreesOfFreedom,  // the trace of the smoother, `value` (2 for a line, N to interpolate)
        Lambda,            // the weight of the curvature itself
    };
    Kind kind = Kind::Gcv;
    double value = 0;
};

// The cubic spline f minimising sum (y_k - f(t_k))^2 + lambda * integral f''(t)^2 dt, its value
// and derivative at the samples (the natural spline through the fitted values). A run of one
// value is itself with derivative 0, a run of two the line through them. Throws
// std::invalid_argument for a negative or non-finite lambda, a window below 1 or degrees of
// freedom below 2, or times that do not match the values.
Smoothed smoothingSpline(std::span<const double> y, SplineStiffness stiffness,
                         std::span<const double> times = {});

namespace detail {
// The lambda the stiffness comes to for one run without gaps (times as above); infinity for a
// straight line.
double smoothingSplineLambda(std::span<const double> y, SplineStiffness stiffness,
                             std::span<const double> times = {});
// The degrees of freedom (trace of the smoother) of one run at a lambda.
double smoothingSplineDegreesOfFreedom(std::span<const double> times, std::size_t count,
                                       double lambda);
}  // namespace detail

}  // namespace velkora
