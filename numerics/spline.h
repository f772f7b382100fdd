// Natural cubic spline through every value of a column series, evaluated with its
// derivative at 50 sub-points per interval between two knots.
//
// Knots sit at the sample indices 0..N-1. Sub-point j lies at 0.02 * (j + 1): each interval
// contributes its right knot but not its left one, so y[i] is found at index 50 * i - 1 and
// y[0] is never a sub-point. Two values give the straight line between them; one value or
// none gives no sub-points.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "numerics/samples.h"

namespace velkora {

// The sub-points of each interval between two knots.
inline constexpr std::size_t kSplinePointsPerInterval = 50;

struct SplineResult {
    Samples values;              // spline value at each sub-point
    Samples derivative;          // derivative at each sub-point, per sample step
    std::size_t pointCount = 0;  // 50 * (N - 1) for N >= 2, else 0
    double absMax = 0;           // largest |values[j]|
    double derivAbsMax = 0;      // largest |derivative[j]|
};

// Throws SplineTooLarge, before taking the memory, when the points would not fit in it.
SplineResult spline(std::span<const double> columnData);

namespace detail {

// Interval i (1..N-1) joins knot i-1 to knot i; its polynomial, written around the right
// knot with t = u - i in [-1, 0], is d[i] t^3 + c[i] t^2 + b[i] t + a[i]. Entry 0 of a, b
// and d is unused; c[0] = c[N-1] = 0 are the natural end conditions.
struct SplineCoefficients {
    Samples a;
    Samples b;
    Samples c;
    Samples d;
};

// Solves rows 1..n-1 of a[i] x[i-1] + b[i] x[i] + c[i] x[i+1] = rhs[i] with x[0] = x[n] = 0,
// where n + 1 is the arrays' length. Overwrites b; replaces rhs[1..n-1] by x.
void System_3D(std::span<const double> a, std::span<double> b, std::span<const double> c,
               std::span<double> rhs);

// The second-order terms c of the natural spline through y with unit spacing (at least two
// values); c[0] = c[N-1] = 0.
void solveSecondOrderTerms(std::span<const double> y, std::span<double> c);

// Coefficients of the natural spline through y (at least two values).
SplineCoefficients SetSystem3D(std::span<const double> y);

// Value and derivative of interval i's polynomial at position u (sample-index units).
double F3(const SplineCoefficients& s, std::size_t i, double u);
double F3p(const SplineCoefficients& s, std::size_t i, double u);

}  // namespace detail
}  // namespace velkora
