/*
 * Keeps a natural cubic spline as four coefficients per knot and works out values and slopes when
 * asked. A constructor chooses the unit-spacing or the uneven solver, scales very large data down
 * first, and ends with findLargest, which needs the coefficients and the scale flag already set.
 * Sub-points are reached through evaluate, free positions through intervalAt, and both undo the
 * scaling on the way out. The searches for extremes use cheap double estimates with an error bound
 * to rule intervals out, then call evaluate on the rest, so what they report agrees with the
 * single sub-points.
 */
#include "numerics/spline_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "numerics/derivative_noise.h"
#include "numerics/parallel.h"
#include "numerics/spline_evaluation.h"
#include "numerics/vkd.h"

namespace velkora {
namespace {

// Both passes of findLargest must cut the intervals by this same size, since a piece finds its
// slot in the shared arrays as from / kIntervalsPerPiece.
constexpr std::size_t kIntervalsPerPiece = 4096;

std::vector<double> scaledDown(std::span<const double> y) {
    std::vector<double> out(y.begin(), y.end());
    for (double& v : out) v /= detail::kSafetyScale;
    return out;
}

// The natural spline through y at the given knots, in the form of every interval written
// around its right knot: the second-order terms c from the tridiagonal system
//   h[j] c[j-1] + 2 (h[j] + h[j+1]) c[j] + h[j+1] c[j+1] = 3 (slope[j+1] - slope[j]),
// h[j] = x[j] - x[j-1] and slope[j] the chord's slope of interval j, solved in extended
// precision; then b[i] = slope[i] + h[i] (c[i-1] + 2 c[i]) / 3 and d[i] = (c[i] - c[i-1]) / (3
// h[i]).
detail::SplineCoefficients unevenCoefficients(std::span<const double> y,
                                              std::span<const double> x) {
    const std::size_t n = y.size();
    detail::SplineCoefficients s{Samples(n), Samples(n), Samples(n), Samples(n)};
    using Long = long double;
    // The knots rise strictly, so every width is above zero and can be divided by. Widths and
    // chords are differences of doubles taken in extended precision.
    const auto h = [&](std::size_t j) { return static_cast<Long>(x[j]) - x[j - 1]; };
    const auto chord = [&](std::size_t j) { return (static_cast<Long>(y[j]) - y[j - 1]) / h(j); };
    std::vector<Long> pivot(n, 0), rhs(n, 0), c(n, 0);
    // Forward elimination, one row per interior knot. No row exchange is needed: each pivot stays
    // larger than the next width, so the amount taken from a diagonal is less than h(j). With
    // knots 0, 1, 3 and values 0, 1, 1 there is one row, with diagonal 2 * (1 + 2) = 6 and right
    // side 3 * (0 - 1) = -3.
    for (std::size_t j = 1; j + 1 < n; ++j) {
        Long diagonal = 2 * (h(j) + h(j + 1));
        Long right = 3 * (chord(j + 1) - chord(j));
        if (j > 1) {
            const Long factor = h(j) / pivot[j - 1];
            diagonal -= factor * h(j);
            right -= factor * rhs[j - 1];
        }
        pivot[j] = diagonal;
        rhs[j] = right;
    }
    // Back substitution from knot n-2 down to 1. The last row has no term to its right because
    // c[n-1] is 0. In the example above c[1] = -3 / 6 = -0.5. With two values neither loop runs
    // and the spline is the chord.
    for (std::size_t j = n - 1; j-- > 1;)
        c[j] = (rhs[j] - (j + 2 < n ? h(j + 1) * c[j + 1] : 0)) / pivot[j];
    s.a[0] = s.b[0] = s.d[0] = 0.0;
    for (std::size_t i = 0; i < n; ++i) s.c[i] = static_cast<double>(c[i]);
    for (std::size_t i = 1; i < n; ++i) {
        s.a[i] = y[i];
        // Uses the extended c, not the rounded s.c. In the example b[1] = 1 + 1 * (0 - 1) / 3 =
        // 2/3 and d[1] = -0.5 / 3 = -1/6, which at t = -1 gives back the left value 0.
        s.b[i] = static_cast<double>(chord(i) + h(i) * (c[i - 1] + 2 * c[i]) / 3);
        s.d[i] = static_cast<double>((c[i] - c[i - 1]) / (3 * h(i)));
    }
    return s;
}

void checkKnots(std::span<const double> y, std::span<const double> knots) {
    if (knots.size() != y.size())
        throw std::invalid_argument("A spline needs one knot for every value.");
    // Written as a negated comparison so that equal knots are refused too; they would make an
    // interval of zero width, by which unevenCoefficients divides.
    for (std::size_t i = 0; i < knots.size(); ++i)
        if (!std::isfinite(knots[i]) || (i > 0 && !(knots[i] > knots[i - 1])))
            throw std::invalid_argument("The knots of a spline must rise.");
}

// Where t lies among sub-points 1..50 of an interval whose sub-point k is at offset
// -width (50 - k) / 50: the nearest k, as a real number.
double subPointNear(double t, double width) {
    // With width 2 and t = -0.5 this gives 50 * 0.75 = 37.5. The result may lie outside 1..50 when
    // t is outside the interval.
    return static_cast<double>(kSplinePointsPerInterval) * (1 + t / width);
}

}  // namespace

SplineModel::SplineModel(std::span<const double> y) {
    // Without an interval only a is filled, which is enough for valueAt; b, c and d stay empty, so
    // the methods that take an interval must not be called. findLargest is skipped because it
    // counts intervals as knots less one.
    if (y.size() < 2) {
        coefficients_.a.assign(y.begin(), y.end());
        return;
    }
    scaledDown_ = vkd::maxAbs(y) > detail::kOverflowRisk;
    coefficients_ = scaledDown_ ? detail::SetSystem3D(scaledDown(y)) : detail::SetSystem3D(y);
    findLargest();
}

SplineModel::SplineModel(std::span<const double> y, std::span<const double> knots) {
    // Comes first because the lengths and the order of the knots are relied on by everything
    // below, and a refusal then leaves nothing half built.
    checkKnots(y, knots);
    knots_.assign(knots.begin(), knots.end());
    if (y.size() < 2) {
        coefficients_.a.assign(y.begin(), y.end());
        return;
    }
    // Must be set before findLargest, whose estimates and exact evaluations both scale their
    // results back by this flag. Only the values are scaled, never the knots, so values and slopes
    // carry the same factor.
    scaledDown_ = vkd::maxAbs(y) > detail::kOverflowRisk;
    coefficients_ =
        scaledDown_ ? unevenCoefficients(scaledDown(y), knots) : unevenCoefficients(y, knots);
    findLargest();
}

// An empty knots_ stands for unit spacing, where knot i lies at i itself; the other methods test
// for it in the same way.
double SplineModel::knot(std::size_t i) const {
    return knots_.empty() ? static_cast<double>(i) : knots_[i];
}

// Distance from the right knot to sub-point k, from just above -width up to 0. Sub-point 50 gives
// 0, so its value is a[i], the data value itself. With knots 2 and 4, k = 10 gives -2 * 40 / 50 =
// -1.6.
double SplineModel::offset(std::size_t i, std::size_t k) const {
    if (!knots_.empty()) {
        const long double width = static_cast<long double>(knots_[i]) - knots_[i - 1];
        return static_cast<double>(-width * static_cast<long double>(kSplinePointsPerInterval - k) /
                                   static_cast<long double>(kSplinePointsPerInterval));
    }
    return detail::subPointPosition(i, k) - static_cast<double>(i);
}

// The one place where a sub-point's final number is made; the extremes and the largest magnitudes
// go through it as well. Interval i counts from 1 and k from 1 to 50. The three branches follow
// the precision that t allows.
double SplineModel::evaluate(std::size_t i, std::size_t k, bool slope) const {
    if (slope && flatSlope_) return 0.0;
    const detail::SplineCoefficients& s = coefficients_;
    double r;
    // From interval 2 on, t is exact in double, so the compensated forms apply. Interval 1 goes
    // through F3 and F3p in extended precision, the same split that spline() makes, which keeps
    // the two in step bit for bit.
    if (knots_.empty() && i >= 2) {
        const double t = offset(i, k);
        r = slope ? detail::compensatedSlope(s.b[i], s.c[i], s.d[i], t)
                  : detail::compensatedValue(s.a[i], s.b[i], s.c[i], s.d[i], t);
    } else if (knots_.empty()) {
        const double u = detail::subPointPosition(i, k);
        r = slope ? detail::F3p(s, i, u) : detail::F3(s, i, u);
    } else {
        const long double t = offset(i, k);
        r = slope ? static_cast<double>(t * t * (3.0L * s.d[i]) + (2.0L * s.c[i]) * t + s.b[i])
                  : static_cast<double>(t * t * t * s.d[i] + t * t * s.c[i] + t * s.b[i] + s.a[i]);
    }
    return scaledDown_ ? detail::scaledBackSaturating(r) : r;
}

// Sub-point j counts from 0 over the whole spline: j = 49 is the right knot of interval 1 and j =
// 50 the first sub-point of interval 2. The position is for the caller; evaluate takes its offset
// from offset() instead.
double SplineModel::subPointPosition(std::size_t j) const {
    const std::size_t i = j / kSplinePointsPerInterval + 1;
    const double fraction = static_cast<double>(j % kSplinePointsPerInterval + 1) /
                            static_cast<double>(kSplinePointsPerInterval);
    return knot(i - 1) + fraction * (knot(i) - knot(i - 1));
}

double SplineModel::subPointValue(std::size_t j) const {
    return evaluate(j / kSplinePointsPerInterval + 1, j % kSplinePointsPerInterval + 1, false);
}

double SplineModel::subPointSlope(std::size_t j) const {
    return evaluate(j / kSplinePointsPerInterval + 1, j % kSplinePointsPerInterval + 1, true);
}

// Needs at least two knots, which valueAt and slopeAt make sure of: with one, last would be 0,
// below the lower bound of the clamp. A position on a knot belongs to the interval that ends
// there, so 2.0 gives interval 2 and 2.3 gives interval 3. The first knot and anything before it
// go to interval 1, anything past the end to the last.
std::size_t SplineModel::intervalAt(double position) const {
    const std::size_t last = knotCount() - 1;
    if (knots_.empty())
        return static_cast<std::size_t>(
            std::clamp(std::ceil(position), 1.0, static_cast<double>(last)));
    const auto at = std::lower_bound(knots_.begin(), knots_.end(), position);
    return std::clamp<std::size_t>(static_cast<std::size_t>(at - knots_.begin()), 1, last);
}

double SplineModel::valueAt(double position) const {
    const std::size_t n = knotCount();
    if (n == 0) return 0.0;
    if (n == 1) return coefficients_.a[0];
    const std::size_t i = intervalAt(position);
    // Not limited to the interval: outside the knots, the first or last cubic is simply continued.
    // At a knot other than the first, t is 0 and the result is the data value.
    const long double t = static_cast<long double>(position) - knot(i);
    const detail::SplineCoefficients& s = coefficients_;
    const double r = static_cast<double>(t * t * t * s.d[i] + t * t * s.c[i] + t * s.b[i] + s.a[i]);
    return scaledDown_ ? detail::scaledBackSaturating(r) : r;
}

double SplineModel::slopeAt(double position) const {
    const std::size_t n = knotCount();
    // A spline judged flat answers 0 here as it does in evaluate, so free positions and sub-points
    // agree. Fewer than two knots have no slope.
    if (n < 2 || flatSlope_) return 0.0;
    const std::size_t i = intervalAt(position);
    const long double t = static_cast<long double>(position) - knot(i);
    const detail::SplineCoefficients& s = coefficients_;
    const double r = static_cast<double>(t * t * (3.0L * s.d[i]) + (2.0L * s.c[i]) * t + s.b[i]);
    return scaledDown_ ? detail::scaledBackSaturating(r) : r;
}

// Hands consider the sub-points of from..to among which the smallest and largest must be. They
// come in no fixed order and may repeat, so consider has to give the same result whatever the
// order and however often it is called.
template <class Consider>
void SplineModel::forEachCandidate(std::size_t i, std::size_t from, std::size_t to, bool slope,
                                   Consider consider) const {
    consider(from);
    consider(to);
    // Between its turning points a cubic (a slope's parabola) is monotone, so the extremes of
    // its sub-points lie at the ends or beside a turning point; two sub-points either side
    // leave room for the rounding of a flat top.
    const double width = knots_.empty() ? 1.0 : knot(i) - knot(i - 1);
    const double b = coefficients_.b[i], c = coefficients_.c[i], d = coefficients_.d[i];
    double turns[2];
    int count = 0;
    if (slope) {
        if (d != 0) turns[count++] = -c / (3 * d);
    } else if (d == 0) {
        if (c != 0) turns[count++] = -b / (2 * c);
    } else {
        // Turning points are the roots of 3d t^2 + 2c t + b. Adding the root with the sign of c
        // avoids cancellation, and the second root comes from the product of the two. For d = 1, c
        // = 1, b = 0: q = -2, and the roots are 0 and -2/3. If q is 0 both roots coincide at 0,
        // which the last line still records.
        const double discriminant = c * c - 3 * d * b;
        if (discriminant >= 0) {
            const double q = -(c + std::copysign(std::sqrt(discriminant), c));
            if (q != 0) turns[count++] = b / q;
            turns[count++] = q / (3 * d);
        }
    }
    for (int n = 0; n < count; ++n) {
        const double k = subPointNear(turns[n], width);
        // Must come before lround: a tiny d can put a turning point so far away that k would not
        // fit an integer, and the negated form also drops a NaN. The margin of 3 keeps turning
        // points just outside whose neighbours lie inside. The root -2/3 at width 1 gives k =
        // 16.7, so sub-points 15 to 19 are considered.
        if (!(k > static_cast<double>(from) - 3 && k < static_cast<double>(to) + 3)) continue;
        const auto nearest = static_cast<std::ptrdiff_t>(std::lround(k));
        for (std::ptrdiff_t m = nearest - 2; m <= nearest + 2; ++m)
            if (m > static_cast<std::ptrdiff_t>(from) && m < static_cast<std::ptrdiff_t>(to))
                consider(static_cast<std::size_t>(m));
    }
}

SplineModel::Extremes SplineModel::intervalExtremes(std::size_t i, std::size_t from, std::size_t to,
                                                    bool slope) const {
    // Starting from a real sub-point means the result is valid even when from equals to.
    // Candidates arrive out of order, hence the comparison of indices on equal values.
    const double first = evaluate(i, from, slope);
    Extremes e{from, from, first, first};
    forEachCandidate(i, from, to, slope, [&](std::size_t k) {
        // Ties keep the earlier sub-point.
        const double v = evaluate(i, k, slope);
        if (v < e.lowValue || (v == e.lowValue && k < e.low)) e = {k, e.high, v, e.highValue};
        if (v > e.highValue || (v == e.highValue && k < e.high)) e = {e.low, k, e.lowValue, v};
    });
    return e;
}

SplineModel::RoughExtremes SplineModel::roughExtremes(std::size_t i, std::size_t from,
                                                      std::size_t to, bool slope) const {
    const detail::SplineCoefficients& s = coefficients_;
    const double a = s.a[i], b = s.b[i], c = s.c[i], d = s.d[i];
    const double width = knots_.empty() ? 1.0 : knot(i) - knot(i - 1);
    RoughExtremes r{HUGE_VAL, -HUGE_VAL, 0};
    forEachCandidate(i, from, to, slope, [&](std::size_t k) {
        const double x = -width * static_cast<double>(kSplinePointsPerInterval - k) /
                         static_cast<double>(kSplinePointsPerInterval);
        const double v = slope ? (3 * d * x + 2 * c) * x + b : ((d * x + c) * x + b) * x + a;
        r.low = std::min(r.low, v);
        r.high = std::max(r.high, v);
    });
    // Far more than the rounding of these sums and of x, which the exact evaluation avoids.
    constexpr double bound = 1e-12;
    const double w2 = width * width;
    // Each term is bounded by its size at the far end of the interval, where |t| reaches width, so
    // one bound covers all candidates.
    r.error = slope ? bound * (std::fabs(b) + 2 * std::fabs(c) * width + 3 * std::fabs(d) * w2)
                    : bound * (std::fabs(a) + std::fabs(b) * width + std::fabs(c) * w2 +
                               std::fabs(d) * w2 * width);
    // The bound scales with the values, so the comparisons stay on the scale of evaluate's
    // results. Nothing is saturated here.
    if (scaledDown_) {
        r.low *= detail::kSafetyScale, r.high *= detail::kSafetyScale;
        r.error *= detail::kSafetyScale;
    }
    return r;
}

// The largest magnitude in an interval is at its lowest or its highest point, so the two extremes
// suffice.
SplineModel::Rough SplineModel::roughLargest(std::size_t i) const {
    const RoughExtremes v = roughExtremes(i, 1, kSplinePointsPerInterval, false);
    const RoughExtremes s = roughExtremes(i, 1, kSplinePointsPerInterval, true);
    return {std::max(std::fabs(v.low), std::fabs(v.high)),
            std::max(std::fabs(s.low), std::fabs(s.high)), v.error, s.error};
}

// In two passes: each interval's candidates in plain double, with a bound of their rounding,
// give a ceiling over the lowest value and a floor under the highest; only the intervals that
// may pass them are evaluated as the sub-points are.
std::pair<std::size_t, std::size_t> SplineModel::subPointExtremes(std::size_t first,
                                                                  std::size_t end,
                                                                  bool slope) const {
    constexpr std::size_t per = kSplinePointsPerInterval;
    // Calls f(i, from, to, base) for each interval's part of the stretch, base + k being the
    // sub-point k of interval i.
    const auto forEachPart = [&](auto f) {
        for (std::size_t j = first; j < end;) {
            const std::size_t i = j / per + 1, from = j % per + 1;
            // The stretch may begin and end inside an interval. For first = 48 and end = 103 the
            // parts are sub-points 49..50 of interval 1, 1..50 of interval 2 and 1..3 of interval
            // 3.
            const std::size_t to = std::min(per, from + (end - j) - 1);
            // For interval 1 the base wraps below zero, and adding k, at least 1, wraps it back:
            // sub-point 1 becomes index 0.
            f(i, from, to, (i - 1) * per - 1);
            j += to - from + 1;
        }
    };
    double lowAtMost = HUGE_VAL, highAtLeast = -HUGE_VAL;
    forEachPart([&](std::size_t i, std::size_t from, std::size_t to, std::size_t) {
        const RoughExtremes r = roughExtremes(i, from, to, slope);
        lowAtMost = std::min(lowAtMost, r.low + r.error);
        highAtLeast = std::max(highAtLeast, r.high - r.error);
    });
    // An empty stretch returns first for both.
    std::size_t low = first, high = first;
    double lowValue = HUGE_VAL, highValue = -HUGE_VAL;
    forEachPart([&](std::size_t i, std::size_t from, std::size_t to, std::size_t base) {
        const RoughExtremes r = roughExtremes(i, from, to, slope);
        // Skipped only if the interval can hold neither extreme. Comparisons are strict, so an
        // interval that might tie is still evaluated.
        if (r.low - r.error > lowAtMost && r.high + r.error < highAtLeast) return;
        const Extremes e = intervalExtremes(i, from, to, slope);
        if (e.lowValue < lowValue) lowValue = e.lowValue, low = base + e.low;
        if (e.highValue > highValue) highValue = e.highValue, high = base + e.high;
    });
    return {low, high};
}

// The largest magnitudes in two cheap passes and a few exact evaluations: each interval's
// largest candidates in plain double, with a bound of their rounding, give a floor under the
// largest magnitude; only the intervals that may reach it are evaluated as the sub-points are.
void SplineModel::findLargest() {
    const std::size_t intervals = knotCount() - 1;
    // Rounds up, so a last, shorter piece has a slot too: 10,000 intervals make 3 pieces.
    const std::size_t pieces = (intervals + kIntervalsPerPiece - 1) / kIntervalsPerPiece;
    // Per piece: the floors under its largest magnitudes and the ceilings over them.
    struct Bounds {
        double valueFloor = 0, valueCeiling = 0, slopeFloor = 0, slopeCeiling = 0;
    };
    std::vector<Bounds> bounds(pieces);
    forEachPiece(intervals, kIntervalsPerPiece, [&](std::size_t from, std::size_t to) {
        Bounds b;
        for (std::size_t i = from + 1; i <= to; ++i) {
            const Rough r = roughLargest(i);
            b.valueFloor = std::max(b.valueFloor, r.value - r.valueError);
            b.valueCeiling = std::max(b.valueCeiling, r.value + r.valueError);
            b.slopeFloor = std::max(b.slopeFloor, r.slope - r.slopeError);
            b.slopeCeiling = std::max(b.slopeCeiling, r.slope + r.slopeError);
        }
        // Each piece writes only its own slot, so the threads need no lock; the slots are combined
        // after all pieces are done.
        bounds[from / kIntervalsPerPiece] = b;
    });
    double valueAtLeast = 0, slopeAtLeast = 0;
    for (const Bounds& b : bounds) {
        valueAtLeast = std::max(valueAtLeast, b.valueFloor);
        slopeAtLeast = std::max(slopeAtLeast, b.slopeFloor);
    }
    // Only the pieces whose ceilings reach the floors are looked at again.
    std::vector<double> values(pieces, 0), slopes(pieces, 0);
    forEachPiece(intervals, kIntervalsPerPiece, [&](std::size_t from, std::size_t to) {
        const Bounds& b = bounds[from / kIntervalsPerPiece];
        // A skipped piece leaves zeros in its slots, which cannot win the maximum below.
        if (b.valueCeiling < valueAtLeast && b.slopeCeiling < slopeAtLeast) return;
        double v = 0, sl = 0;
        for (std::size_t i = from + 1; i <= to; ++i) {
            // Estimated again rather than kept from the first pass, so the extra memory grows with
            // the pieces and not with the intervals. Value and slope are tested apart, since an
            // interval may matter for one only.
            const Rough r = roughLargest(i);
            if (r.value + r.valueError >= valueAtLeast) {
                const Extremes e = intervalExtremes(i, 1, kSplinePointsPerInterval, false);
                v = std::max({v, std::fabs(e.lowValue), std::fabs(e.highValue)});
            }
            if (r.slope + r.slopeError >= slopeAtLeast) {
                const Extremes e = intervalExtremes(i, 1, kSplinePointsPerInterval, true);
                sl = std::max({sl, std::fabs(e.lowValue), std::fabs(e.highValue)});
            }
        }
        values[from / kIntervalsPerPiece] = v;
        slopes[from / kIntervalsPerPiece] = sl;
    });
    absMax_ = *std::max_element(values.begin(), values.end());
    slopeAbsMax_ = *std::max_element(slopes.begin(), slopes.end());
    // The model holds no slopes, so the array passed is empty. flatSlope_ is set last because
    // evaluate reads it, and the passes above need the real slopes.
    dropRoundingNoise({}, slopeAbsMax_, absMax_);
    flatSlope_ = slopeAbsMax_ == 0;
}

// Counts elements in use, not reserved capacity: 32 bytes a value with unit spacing, 40 with knots
// of its own.
std::size_t SplineModel::bytes() const {
    return sizeof(double) * (coefficients_.a.size() + coefficients_.b.size() +
                             coefficients_.c.size() + coefficients_.d.size() + knots_.size());
}

}  // namespace velkora
