// A natural cubic spline kept as its coefficients, four numbers per interval, and evaluated
// where it is asked for: a curve of a hundred million values costs its coefficients, not the
// fifty points per interval that spline() writes out.
#pragma once

#include <cstddef>
#include <span>
#include <utility>

#include "numerics/samples.h"
#include "numerics/spline.h"

namespace velkora {

// The sub-points are those of spline(): interval i (1..N-1) from knot i-1 to knot i holds
// sub-points 50 (i - 1) .. 50 i - 1, the k-th (1..50) at the fraction k / 50 of the way, so
// that the last is knot i. With the knots at the sample indices, every sub-point's value and
// slope have the bits spline() gives it.
class SplineModel {
  public:
    SplineModel() = default;
    // The spline through y with its knots at the sample indices 0..N-1.
    explicit SplineModel(std::span<const double> y);
    // The spline through y with its knots at the given positions, one a value, rising (the
    // samples' times). Slopes are then per unit of the positions.
    SplineModel(std::span<const double> y, std::span<const double> knots);

    std::size_t knotCount() const { return coefficients_.a.size(); }
    std::size_t subPointCount() const {
        return knotCount() < 2 ? 0 : kSplinePointsPerInterval * (knotCount() - 1);
    }
    // Where knot i lies.
    double knot(std::size_t i) const;

    // The value and the slope at a position within the knots.
    double valueAt(double position) const;
    double slopeAt(double position) const;

    // Where sub-point j lies.
    double subPointPosition(std::size_t j) const;
    // The value and the slope at sub-point j.
    double subPointValue(std::size_t j) const;
    double subPointSlope(std::size_t j) const;
    // The largest magnitude of the values and of the slopes over all sub-points.
    double absMax() const { return absMax_; }
    double slopeAbsMax() const { return slopeAbsMax_; }

    // The sub-points with the lowest and the highest value (slope) among first..end-1
    // (first < end), found from each interval's turning points rather than by visiting all.
    std::pair<std::size_t, std::size_t> subPointExtremes(std::size_t first, std::size_t end,
                                                         bool slope) const;

    // The memory the model keeps, in bytes.
    std::size_t bytes() const;

  private:
    struct Extremes {
        std::size_t low = 0, high = 0;
        double lowValue = 0, highValue = 0;
    };
    // Calls consider(k) for the sub-points k among from..to (1..50) of interval i where the
    // lowest and highest value (slope) may lie: the ends and those beside a turning point.
    template <class Consider>
    void forEachCandidate(std::size_t i, std::size_t from, std::size_t to, bool slope,
                          Consider consider) const;
    // Interval i's largest magnitudes among those sub-points in plain double, and bounds of
    // their rounding.
    struct Rough {
        double value = 0, slope = 0, valueError = 0, slopeError = 0;
    };
    Rough roughLargest(std::size_t i) const;
    // The lowest and highest of those sub-points among from..to in plain double, and a bound
    // of their rounding.
    struct RoughExtremes {
        double low, high, error;
    };
    RoughExtremes roughExtremes(std::size_t i, std::size_t from, std::size_t to, bool slope) const;
    // The lowest and highest among sub-points k = from..to (1..50) of interval i.
    Extremes intervalExtremes(std::size_t i, std::size_t from, std::size_t to, bool slope) const;
    // The interval a position lies in (the first or last beyond the knots).
    std::size_t intervalAt(double position) const;
    double evaluate(std::size_t i, std::size_t k, bool slope) const;
    // t = u - knot i of sub-point k of interval i.
    double offset(std::size_t i, std::size_t k) const;
    void findLargest();

    detail::SplineCoefficients coefficients_;
    Samples knots_;            // the knots' positions; empty for the sample indices
    bool scaledDown_ = false;  // fitted to the values scaled down by 2^16 (values near overflow)
    bool flatSlope_ = false;   // the slopes are rounding noise of flat values: 0
    double absMax_ = 0, slopeAbsMax_ = 0;
};

}  // namespace velkora
