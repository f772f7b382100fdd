// How a spline's sub-points are evaluated, shared by the arrays of spline() and by the model
// that evaluates them where asked, so that both give the same bits.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "numerics/spline.h"

namespace velkora::detail {

// Data this close to the end of the double range would overflow in the second differences
// (up to four times the largest value). The spline is linear in the data and scaling by a power
// of two is exact, so such data is smoothed scaled down and the results are scaled back,
// saturating at the largest double where the true value lies beyond it.
inline constexpr double kOverflowRisk = 0x1p1000;
inline constexpr double kSafetyScale = 0x1p16;

inline double scaledBackSaturating(double x) {
    constexpr double largest = std::numeric_limits<double>::max();
    const double y = x * kSafetyScale;
    return y > largest ? largest : y < -largest ? -largest : y;
}

// Position of sub-point k (1..50) of interval i: u = (i - 1) + 0.02 k, rounded to a double
// from extended precision; t = u - i is then exact in double for every i >= 2.
inline double subPointPosition(std::size_t i, std::size_t k) {
    static const std::array<long double, kSplinePointsPerInterval + 1> fractions = [] {
        std::array<long double, kSplinePointsPerInterval + 1> f{};
        for (std::size_t j = 1; j <= kSplinePointsPerInterval; ++j) f[j] = 0.02L * j;
        return f;
    }();
    return static_cast<double>(fractions[k] + static_cast<long double>(i - 1));
}

// One step r := r t + coefficient of a compensated Horner scheme: r is the rounded result and
// e carries the exact rounding errors of the products and sums (error-free transformations),
// themselves evaluated by Horner. The result r + e is as accurate as a Horner scheme in twice
// the double precision (within about an ulp of the exact value, closer than an evaluation in
// extended precision), while every operation stays in double, four or eight sub-points to an
// instruction.
[[gnu::always_inline]] inline void compensatedStep(double& r, double& e, double t,
                                                   double coefficient) {
    const double product = r * t;
    const double productError = std::fma(r, t, -product);
    const double sum = product + coefficient;
    const double z = sum - product;
    const double sumError = (product - (sum - z)) + (coefficient - z);
    e = e * t + (productError + sumError);
    r = sum;
}

// Value d t^3 + c t^2 + b t + a at t, compensated.
[[gnu::always_inline]] inline double compensatedValue(double a, double b, double c, double d,
                                                      double t) {
    double r = d, e = 0;
    compensatedStep(r, e, t, c);
    compensatedStep(r, e, t, b);
    compensatedStep(r, e, t, a);
    return r + e;
}

// Slope 3d t^2 + 2c t + b at t, compensated; 3d is carried with its rounding error exactly.
[[gnu::always_inline]] inline double compensatedSlope(double b, double c, double d, double t) {
    const double d3 = 3 * d;
    const double d3z = d3 - 2 * d;
    const double d3Error = (2 * d - (d3 - d3z)) + (d - d3z);
    double r = d3, e = d3Error;
    compensatedStep(r, e, t, 2 * c);
    compensatedStep(r, e, t, b);
    return r + e;
}

}  // namespace velkora::detail
