// A derivative that is rounding noise of its values is no derivative.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace velkora {

// The spacing of doubles at x (x finite, not negative).
inline double ulpAt(double x) {
    if (x == std::numeric_limits<double>::max()) return x - std::nextafter(x, 0.0);
    return std::nextafter(x, std::numeric_limits<double>::infinity()) - x;
}

// Slopes that change the values by no more than rounding does are the rounding left over from
// values that do not change (a constant column, a flat fit): they are set to exactly 0, with
// their scale, so that the curve lies on the axis instead of filling it. That is when the
// largest slope is within a few ulp of the values' scale per sample step, and, over the span
// of samples one fitted polynomial covers (all of them for the least squares, one step for a
// spline's piece), within the rounding a fit leaves there. A slope of less than an ulp per step
// over a long series is a real trend and is kept.
inline void dropRoundingNoise(std::span<double> derivative, double& derivAbsMax,
                              double valuesAbsMax, double spanSteps = 1) {
    constexpr double fewUlp = 4;
    constexpr double spanUlp = 1024;  // rounding of fits of 10,000,000 samples stays below 40
    const double ulp = ulpAt(valuesAbsMax);
    if (derivAbsMax > fewUlp * ulp || derivAbsMax * spanSteps > spanUlp * ulp) return;
    std::fill(derivative.begin(), derivative.end(), 0.0);
    derivAbsMax = 0;
}

}  // namespace velkora
