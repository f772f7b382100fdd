#include "numerics/spline.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numerics/derivative_noise.h"
#include "numerics/parallel.h"
#include "numerics/spline_evaluation.h"
#include "numerics/spline_memory.h"
#include "numerics/vkd.h"

namespace velkora {
namespace detail {

void System_3D(std::span<const double> a, std::span<double> b, std::span<const double> c,
               std::span<double> rhs) {
    if (rhs.size() < 3) return;  // no interior row: nothing to solve
    const std::size_t n = rhs.size() - 1;
    for (std::size_t i = 2; i <= n - 1; ++i) {
        b[i] = b[i] - c[i - 1] * a[i] / b[i - 1];
        rhs[i] = rhs[i] - rhs[i - 1] * a[i] / b[i - 1];
    }
    rhs[n - 1] = rhs[n - 1] / b[n - 1];
    for (std::size_t i = n - 1; i-- > 1;) rhs[i] = (rhs[i] - rhs[i + 1] * c[i]) / b[i];
}

namespace {

// The pivots of the sweep over rows of 1/3, 4/3, 1/3, from its first row on: they settle on a
// fixed value within a few dozen rows, after which every row has the same.
const std::vector<double>& sweepPivots() {
    static const std::vector<double> pivots = [] {
        const double third = static_cast<double>(1.0L / 3.0L);
        std::vector<double> p{static_cast<double>(4.0L / 3.0L)};
        for (;;) {
            const double next = p[0] - third * third / p.back();
            if (next == p.back()) return p;
            p.push_back(next);
        }
    }();
    return pivots;
}

// System_3D over rows first..end-1 of the unit-spacing system, the unknowns just outside them
// taken as 0, written into c[first..end-1]: the sweep of System_3D, without its three arrays of
// coefficients. rhs holds the right sides of those rows.
void solveRows(std::span<double> rhs, double* c) {
    const double third = static_cast<double>(1.0L / 3.0L);
    const std::vector<double>& pivots = sweepPivots();
    const auto pivot = [&](std::size_t r) { return pivots[std::min(r, pivots.size() - 1)]; };
    const std::size_t n = rhs.size();
    for (std::size_t r = 1; r < n; ++r) rhs[r] = rhs[r] - rhs[r - 1] * third / pivot(r - 1);
    rhs[n - 1] = rhs[n - 1] / pivot(n - 1);
    for (std::size_t r = n - 1; r-- > 0;) rhs[r] = (rhs[r] - rhs[r + 1] * third) / pivot(r);
    std::copy(rhs.begin(), rhs.end(), c);
}

}  // namespace

// The second-order terms c[1..N-2] of the natural spline through y with unit spacing, and
// c[0] = c[N-1] = 0. A column of up to a million knots is solved in one sweep, as System_3D
// does it. A longer one is solved in pieces side by side, each with 64 rows more on either
// side: the system is so strongly diagonal that a row's influence shrinks by 3.7 a row, so the
// rows beyond change a piece's results by less than 1e-36 of them, far below their rounding.
void solveSecondOrderTerms(std::span<const double> y, std::span<double> c) {
    constexpr std::size_t rowsPerPiece = std::size_t{1} << 20, overlap = 64;
    const std::size_t count = y.size();
    c[0] = 0.0;
    c[count - 1] = 0.0;
    if (count < 3) return;
    const std::size_t rows = count - 2;  // the interior knots 1..N-2
    forEachPiece(rows, rowsPerPiece, [&](std::size_t from, std::size_t to) {
        const std::size_t first = 1 + (from > overlap ? from - overlap : 0);
        const std::size_t end = 1 + std::min(rows, to + overlap);
        std::vector<double> rhs(end - first), solved(end - first);
        for (std::size_t j = first; j < end; ++j)
            rhs[j - first] = static_cast<double>((static_cast<long double>(y[j + 1]) - y[j]) +
                                                 (static_cast<long double>(y[j - 1]) - y[j]));
        solveRows(rhs, solved.data());
        std::copy(solved.begin() + static_cast<std::ptrdiff_t>(1 + from - first),
                  solved.begin() + static_cast<std::ptrdiff_t>(1 + to - first),
                  c.begin() + static_cast<std::ptrdiff_t>(1 + from));
    });
}

// The natural-spline equations c[j-1] + 4 c[j] + c[j+1] = 3 (y[j+1] - 2 y[j] + y[j-1]) at the
// interior knots, divided by 3, give the second-order terms; the first- and third-order terms
// of each interval follow from them. Each formula is evaluated in extended precision and
// stored as a double; the formulas of different knots are independent, so long columns share
// them among the cores. The arrays are left unset until the threads write them, so that their
// page faults are spread over the cores as well.
SplineCoefficients SetSystem3D(std::span<const double> y) {
    constexpr std::size_t knotsPerPiece = 65536;
    const std::size_t count = y.size();
    SplineCoefficients s{Samples(count), Samples(count), Samples(count), Samples(count)};
    solveSecondOrderTerms(y, s.c);
    s.a[0] = s.b[0] = s.d[0] = 0.0;
    s.a[1] = y[1];

    const long double c1 = s.c[1];
    s.b[1] = static_cast<double>((static_cast<long double>(y[1]) - y[0]) + 2.0L * c1 / 3.0L);
    s.d[1] = static_cast<double>(c1 / 3.0L);
    forEachPiece(count, knotsPerPiece, [&](std::size_t first, std::size_t last) {
        for (std::size_t l = std::max<std::size_t>(first, 2); l < last; ++l) {
            s.a[l] = y[l];
            const long double cl = s.c[l], cPrev = s.c[l - 1];
            s.d[l] = static_cast<double>((cl - cPrev) / 3.0L);
            s.b[l] = static_cast<double>((static_cast<long double>(y[l]) - y[l - 1]) +
                                         cPrev / 3.0L + 2.0L * cl / 3.0L);
        }
    });
    return s;
}

double F3(const SplineCoefficients& s, std::size_t i, double u) {
    const long double t = static_cast<long double>(u) - static_cast<long double>(i);
    const long double t2 = t * t;
    const long double t3 = t2 * t;
    return static_cast<double>(t3 * s.d[i] + t2 * s.c[i] + t * s.b[i] + s.a[i]);
}

double F3p(const SplineCoefficients& s, std::size_t i, double u) {
    const long double t = static_cast<long double>(u) - static_cast<long double>(i);
    return static_cast<double>(t * t * (3.0L * s.d[i]) + (2.0L * s.c[i]) * t + s.b[i]);
}

}  // namespace detail

namespace {

std::vector<double> scaled(std::span<const double> v, double factor) {
    std::vector<double> out(v.begin(), v.end());
    for (double& x : out) x *= factor;
    return out;
}

void scaleBackSaturating(Samples& v) {
    for (double& x : v) x = detail::scaledBackSaturating(x);
}

// The offsets t = u - i of interval i's sub-points (i >= 2). They depend only on the binade of
// i - 1, [2^e, 2^(e+1)): i - 1 is a multiple of that binade's spacing, in extended as in double
// precision, so adding it to 0.02 k rounds the fraction the same way for every interval of
// the binade, except its last, where u reaches the next power of two. They are computed once
// per binade and for each last interval.
class IntervalOffsets {
  public:
    const std::array<double, kSplinePointsPerInterval>& of(std::size_t i) {
        const std::size_t n = i - 1;
        const bool lastOfBinade = (n & (n + 1)) == 0;
        const int binade = std::bit_width(n);
        if (lastOfBinade || binade != binade_) {
            for (std::size_t k = 1; k <= kSplinePointsPerInterval; ++k)
                offsets_[k - 1] = detail::subPointPosition(i, k) - static_cast<double>(i);
            binade_ = lastOfBinade ? -1 : binade;
        }
        return offsets_;
    }

  private:
    std::array<double, kSplinePointsPerInterval> offsets_{};
    int binade_ = -1;
};

// Value d t^3 + c t^2 + b t + a and slope 3d t^2 + 2c t + b of intervals first..last-1 (from
// 2), written from sub-point 50 (first - 1) on. Compiled also for processors with fused
// multiply-add; without it std::fma is a library call, slower but giving the same bits.
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default"))) void
evaluateIntervals(const detail::SplineCoefficients& s, std::size_t first, std::size_t last,
                  double* values, double* slopes) {
    IntervalOffsets offsets;
    for (std::size_t i = first; i < last; ++i) {
        const auto& t = offsets.of(i);
        const double a = s.a[i], b = s.b[i], c = s.c[i], d = s.d[i];
        double* value = values + kSplinePointsPerInterval * (i - 1);
        double* slope = slopes + kSplinePointsPerInterval * (i - 1);
        for (std::size_t k = 0; k < kSplinePointsPerInterval; ++k) {
            value[k] = detail::compensatedValue(a, b, c, d, t[k]);
            slope[k] = detail::compensatedSlope(b, c, d, t[k]);
        }
    }
}

// Fills the outputs at every sub-point, a piece of intervals per thread, and their largest
// magnitudes, each piece's taken while it is still in the cache. Interval 1, whose offsets t
// are not exact in double, is evaluated in extended precision.
void evaluateSubPoints(const detail::SplineCoefficients& s, SplineResult& out) {
    const std::size_t knots = s.a.size();
    for (std::size_t k = 1; k <= kSplinePointsPerInterval; ++k) {
        const double u = detail::subPointPosition(1, k);
        out.values[k - 1] = detail::F3(s, 1, u);
        out.derivative[k - 1] = detail::F3p(s, 1, u);
    }
    constexpr std::size_t intervalsPerPiece = 1024;
    struct Largest {
        double value = 0, slope = 0;
    };
    std::vector<Largest> largest(1 + (knots - 2 + intervalsPerPiece - 1) / intervalsPerPiece);
    largest[0] = {Maxa(out.values.data(), kSplinePointsPerInterval),
                  Maxa(out.derivative.data(), kSplinePointsPerInterval)};
    forEachPiece(knots - 2, intervalsPerPiece, [&](std::size_t from, std::size_t to) {
        evaluateIntervals(s, from + 2, to + 2, out.values.data(), out.derivative.data());
        const std::size_t first = kSplinePointsPerInterval * (from + 1);
        const auto count = static_cast<std::uint32_t>(kSplinePointsPerInterval * (to - from));
        largest[1 + from / intervalsPerPiece] = {Maxa(out.values.data() + first, count),
                                                 Maxa(out.derivative.data() + first, count)};
    });
    for (const Largest& l : largest) {
        out.absMax = std::max(out.absMax, l.value);
        out.derivAbsMax = std::max(out.derivAbsMax, l.slope);
    }
}

}  // namespace

SplineResult spline(std::span<const double> columnData) {
    SplineResult out;
    if (columnData.size() < 2) return out;  // no interval, no sub-point
    checkSplineMemory(columnData.size(), availableMemoryBytes());

    const bool scaleDown = vkd::maxAbs(columnData) > detail::kOverflowRisk;
    out.pointCount = kSplinePointsPerInterval * (columnData.size() - 1);
    // Left unset until the threads of the evaluation write them, each its own piece: the page
    // faults of the fresh arrays are spread over the cores, and every element is written once.
    out.values.resize(out.pointCount);
    out.derivative.resize(out.pointCount);
    const detail::SplineCoefficients coefficients =
        scaleDown ? detail::SetSystem3D(scaled(columnData, 1.0 / detail::kSafetyScale))
                  : detail::SetSystem3D(columnData);
    evaluateSubPoints(coefficients, out);
    if (scaleDown) {
        scaleBackSaturating(out.values);
        scaleBackSaturating(out.derivative);
        out.absMax = vkd::maxAbs(out.values);
        out.derivAbsMax = vkd::maxAbs(out.derivative);
    }
    dropRoundingNoise(out.derivative, out.derivAbsMax, out.absMax);
    return out;
}

}  // namespace velkora
