// A derivative that is rounding noise of its values is no derivative.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace velkora {

// The spacing of doubles at x (x finite, not negative).
inline double ulpAt(double x) {
    if (x == std::numeric_limits<double>::max()) return x - std::nextafter(x, 0.0);
    return std::nextafter(x, std::numeric_limits<double>::infinity()) - x;
}

// When the largest slope is within a few ulp of the values' scale (a constant column, a flat
// fit), the slopes are the rounding left over from values that do not change: they are set to
// exactly 0, with their scale, so that the curve lies on the axis instead of filling it.
inline void dropRoundingNoise(std::vector<double>& derivative, double& derivAbsMax,
                              double valuesAbsMax) {
    constexpr double fewUlp = 4;
    if (derivAbsMax > fewUlp * ulpAt(valuesAbsMax)) return;
    std::fill(derivative.begin(), derivative.end(), 0.0);
    derivAbsMax = 0;
}

}  // namespace velkora
