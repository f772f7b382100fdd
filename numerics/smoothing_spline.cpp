// The smoothing spline by Reinsch's algorithm. With h the steps between the samples, Q the
// n x (n-2) matrix of second divided differences and R the (n-2) x (n-2) tridiagonal matrix of
// the natural spline's continuity, the spline's second derivatives g at the inner samples solve
//
//   (R + lambda Q'Q) g = Q'y,
//
// a five-banded positive definite system, and the fitted values are f = y - lambda Q g. The
// smoother's degrees of freedom are 2 + trace((R + lambda Q'Q)^-1 R), from the band of the
// inverse that the factorisation gives (Hutchinson and de Hoog). Everything is O(n).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

#include "numerics/smoothers.h"
#include "numerics/smoothing_runs.h"

namespace velkora {
namespace {

// The steps of a run: its time steps, or 1 without times.
class Steps {
  public:
    Steps(std::span<const double> times, std::size_t count) : times_(times), count_(count) {}
    std::size_t count() const { return count_; }
    double operator[](std::size_t i) const {
        return times_.empty() ? 1.0 : times_[i + 1] - times_[i];
    }
    double meanStep() const {
        return times_.empty() ? 1.0
                              : (times_[count_ - 1] - times_[0]) / static_cast<double>(count_ - 1);
    }

  private:
    std::span<const double> times_;
    std::size_t count_;
};

// The factorisation L D L' of R + lambda Q'Q for a run of n >= 3 samples (m = n - 2 rows).
class ReinschSystem {
  public:
    ReinschSystem(const Steps& h, double lambda)
        : h_(h), lambda_(lambda), m_(h.count() - 2), d_(m_), l1_(m_), l2_(m_) {
        for (std::size_t i = 0; i < m_; ++i) {
            // L(i, i-1), L(i, i-2), L(i+1, i-1) and the pivots of the rows before.
            const double l1Before = i >= 1 ? l1_[i - 1] : 0;
            const double l2TwoBefore = i >= 2 ? l2_[i - 2] : 0;
            const double l2Before = i >= 1 ? l2_[i - 1] : 0;
            const double dBefore = i >= 1 ? d_[i - 1] : 0;
            const double dTwoBefore = i >= 2 ? d_[i - 2] : 0;
            d_[i] =
                band0(i) - l1Before * l1Before * dBefore - l2TwoBefore * l2TwoBefore * dTwoBefore;
            l1_[i] = i + 1 < m_ ? (band1(i) - l1Before * l2Before * dBefore) / d_[i] : 0;
            l2_[i] = i + 2 < m_ ? band2(i) / d_[i] : 0;
        }
    }

    // Solves for the second derivatives g, in place of rhs.
    void solve(Samples& rhs) const {
        for (std::size_t i = 0; i < m_; ++i) {
            if (i >= 1) rhs[i] -= l1_[i - 1] * rhs[i - 1];
            if (i >= 2) rhs[i] -= l2_[i - 2] * rhs[i - 2];
        }
        for (std::size_t i = m_; i-- > 0;) {
            rhs[i] /= d_[i];
            if (i + 1 < m_) rhs[i] -= l1_[i] * rhs[i + 1];
            if (i + 2 < m_) rhs[i] -= l2_[i] * rhs[i + 2];
        }
    }

    // 2 + trace(M^-1 R), with the band of M^-1 worked out from the last row up.
    double degreesOfFreedom() const {
        // Sigma(i, i), Sigma(i+1, i), Sigma(i+1, i+1), Sigma(i+2, i+1), Sigma(i+2, i+2).
        double s00 = 0, s10 = 0, s11 = 0, s21 = 0, s22 = 0;
        long double trace = 0;
        for (std::size_t i = m_; i-- > 0;) {
            // Shift: the rows i+1, i+2 of the previous step become the ones below this row.
            s22 = s11;
            s21 = s10;
            s11 = s00;
            const double sigma10 = -l1_[i] * s11 - l2_[i] * s21;  // Sigma(i+1, i)
            const double sigma20 = -l1_[i] * s21 - l2_[i] * s22;  // Sigma(i+2, i)
            s00 = 1 / d_[i] - l1_[i] * sigma10 - l2_[i] * sigma20;
            s10 = sigma10;
            trace += s00 * rDiagonal(i);
            if (i + 1 < m_) trace += 2 * s10 * rOff(i);
        }
        return 2 + static_cast<double>(trace);
    }

    std::size_t rows() const { return m_; }
    double lambda() const { return lambda_; }

    // Entries of Q: column j (inner sample j + 1) has q(j, j) = 1/h_j,
    // q(j+1, j) = -(1/h_j + 1/h_{j+1}), q(j+2, j) = 1/h_{j+1}.
    double qBefore(std::size_t j) const { return 1 / h_[j]; }
    double qAt(std::size_t j) const { return -(1 / h_[j] + 1 / h_[j + 1]); }
    double qAfter(std::size_t j) const { return 1 / h_[j + 1]; }

  private:
    double rDiagonal(std::size_t i) const { return (h_[i] + h_[i + 1]) / 3; }
    double rOff(std::size_t i) const { return h_[i + 1] / 6; }
    double band0(std::size_t i) const {
        const double a = qBefore(i), b = qAt(i), c = qAfter(i);
        return rDiagonal(i) + lambda_ * (a * a + b * b + c * c);
    }
    double band1(std::size_t i) const {
        return rOff(i) + lambda_ * (qAt(i) * qBefore(i + 1) + qAfter(i) * qAt(i + 1));
    }
    double band2(std::size_t i) const { return lambda_ * qAfter(i) * qBefore(i + 2); }

    const Steps& h_;
    double lambda_;
    std::size_t m_;
    Samples d_, l1_, l2_;
};

// The fit of a run at one lambda: deviations from the offset, the second derivatives at every
// sample (0 at the ends) and the residual sum of squares.
struct Fit {
    Samples f, g;
    double rss = 0;
};

Fit fitAt(const ReinschSystem& system, const Steps& h, std::span<const double> y, double offset) {
    const std::size_t n = h.count(), m = system.rows();
    Samples rhs(m);
    for (std::size_t j = 0; j < m; ++j) {
        const double a = y[j] - offset, b = y[j + 1] - offset, c = y[j + 2] - offset;
        rhs[j] = (c - b) / h[j + 1] - (b - a) / h[j];
    }
    system.solve(rhs);
    Fit fit{Samples(n), Samples(n)};
    fit.g[0] = fit.g[n - 1] = 0;
    for (std::size_t j = 0; j < m; ++j) fit.g[j + 1] = rhs[j];
    long double rss = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // (Q g)_i from the up to three columns that have a row i.
        double qg = 0;
        if (i >= 2) qg += system.qAfter(i - 2) * rhs[i - 2];
        if (i >= 1 && i - 1 < m) qg += system.qAt(i - 1) * rhs[i - 1];
        if (i < m) qg += system.qBefore(i) * rhs[i];
        const double residual = system.lambda() * qg;
        fit.f[i] = (y[i] - offset) - residual;
        rss += static_cast<long double>(residual) * residual;
    }
    fit.rss = static_cast<double>(rss);
    return fit;
}

// The straight line of least squares: the spline of infinite lambda.
Fit lineFit(const Steps& h, std::span<const double> y, std::span<const double> times,
            double offset) {
    const std::size_t n = h.count();
    const auto t = [&](std::size_t i) {
        return times.empty() ? static_cast<long double>(i) : times[i] - times[0];
    };
    long double st = 0, sy = 0;
    for (std::size_t i = 0; i < n; ++i) st += t(i), sy += y[i] - offset;
    const long double meanT = st / n, meanY = sy / n;
    long double stt = 0, sty = 0;
    for (std::size_t i = 0; i < n; ++i) {
        stt += (t(i) - meanT) * (t(i) - meanT);
        sty += (t(i) - meanT) * ((y[i] - offset) - meanY);
    }
    const long double slope = stt > 0 ? sty / stt : 0;
    Fit fit{Samples(n), Samples(n)};
    for (std::size_t i = 0; i < n; ++i) {
        fit.f[i] = static_cast<double>(meanY + slope * (t(i) - meanT));
        fit.g[i] = 0;
    }
    return fit;
}

// GCV score n RSS / (n - df)^2 at lambda = 10^s times the mean step cubed.
struct Scale {
    double unit;  // lambda of s = 0
    double lambda(double s) const { return unit * std::pow(10.0, s); }
};

double gcvScore(const Steps& h, std::span<const double> y, double offset, double lambda) {
    const ReinschSystem system(h, lambda);
    const double n = static_cast<double>(h.count());
    const double rest = n - system.degreesOfFreedom();
    return n * fitAt(system, h, y, offset).rss / (rest * rest);
}

// The exponents s searched: from nearly interpolating to nearly a line, for the run's length.
struct Range {
    double low, high;
};
Range searchRange(std::size_t n) { return {-4, 4 * std::log10(static_cast<double>(n)) + 1}; }

double gcvLambda(const Steps& h, std::span<const double> y, double offset) {
    const Scale scale{h.meanStep() * h.meanStep() * h.meanStep()};
    const Range range = searchRange(h.count());
    // A coarse look over the whole range first (the score may have more than one dip), then a
    // golden-section search around the best point of it.
    constexpr double coarse = 0.5;
    double best = range.low, bestScore = std::numeric_limits<double>::infinity();
    for (double s = range.low; s <= range.high; s += coarse) {
        const double score = gcvScore(h, y, offset, scale.lambda(s));
        if (score < bestScore) bestScore = score, best = s;
    }
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = best - coarse, b = best + coarse;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = gcvScore(h, y, offset, scale.lambda(c));
    double fd = gcvScore(h, y, offset, scale.lambda(d));
    constexpr double tolerance = 1e-4;
    while (b - a > tolerance) {
        if (fc < fd) {
            b = d, d = c, fd = fc;
            c = b - ratio * (b - a);
            fc = gcvScore(h, y, offset, scale.lambda(c));
        } else {
            a = c, c = d, fc = fd;
            d = a + ratio * (b - a);
            fd = gcvScore(h, y, offset, scale.lambda(d));
        }
    }
    return scale.lambda((a + b) / 2);
}

// The lambda whose degrees of freedom are `target`, by bisection in the exponent (the
// degrees of freedom fall as lambda grows).
double lambdaForDegreesOfFreedom(const Steps& h, double target) {
    const double n = static_cast<double>(h.count());
    if (target >= n) return 0;
    const Scale scale{h.meanStep() * h.meanStep() * h.meanStep()};
    const Range range = searchRange(h.count());
    const auto dfAt = [&](double s) {
        return ReinschSystem(h, scale.lambda(s)).degreesOfFreedom();
    };
    double low = range.low, high = range.high;
    if (dfAt(high) > target) return std::numeric_limits<double>::infinity();
    if (dfAt(low) < target) return scale.lambda(low);
    constexpr double tolerance = 1e-6;
    while (high - low > tolerance) {
        const double mid = (low + high) / 2;
        (dfAt(mid) > target ? low : high) = mid;
    }
    return scale.lambda((low + high) / 2);
}

double lambdaOf(std::span<const double> y, std::span<const double> times, double offset,
                SplineStiffness stiffness) {
    using Kind = SplineStiffness::Kind;
    const Steps h(times, y.size());
    switch (stiffness.kind) {
        case Kind::Lambda:
            return stiffness.value;
        case Kind::Gcv:
            return gcvLambda(h, y, offset);
        case Kind::EquivalentWindow:
            return lambdaForDegreesOfFreedom(h, static_cast<double>(y.size()) / stiffness.value);
        case Kind::DegreesOfFreedom:
            return lambdaForDegreesOfFreedom(h, stiffness.value);
    }
    return 0;
}

void checkStiffness(SplineStiffness s) {
    using Kind = SplineStiffness::Kind;
    const bool bad = !std::isfinite(s.value) || (s.kind == Kind::Lambda && s.value < 0) ||
                     (s.kind == Kind::EquivalentWindow && s.value < 1) ||
                     (s.kind == Kind::DegreesOfFreedom && s.value < 2);
    if (bad)
        throw std::invalid_argument("the smoothing spline's parameter " + std::to_string(s.value) +
                                    " is out of range");
}

// The derivative at each sample from the cubic pieces between the fitted values.
void derivativeOf(const Fit& fit, const Steps& h, std::span<double> out) {
    const std::size_t n = h.count();
    for (std::size_t i = 0; i + 1 < n; ++i)
        out[i] = (fit.f[i + 1] - fit.f[i]) / h[i] - h[i] * (2 * fit.g[i] + fit.g[i + 1]) / 6;
    out[n - 1] =
        (fit.f[n - 1] - fit.f[n - 2]) / h[n - 2] + h[n - 2] * (fit.g[n - 2] + 2 * fit.g[n - 1]) / 6;
}

void smoothRun(const detail::Run& run, SplineStiffness stiffness) {
    const std::size_t n = run.y.size();
    if (n == 1) {
        run.values[0] = 0;
        run.derivative[0] = 0;
        return;
    }
    const Steps h(run.times, n);
    const double lambda = n < 3 ? std::numeric_limits<double>::infinity()
                                : lambdaOf(run.y, run.times, run.offset, stiffness);
    const Fit fit = std::isinf(lambda) ? lineFit(h, run.y, run.times, run.offset)
                                       : fitAt(ReinschSystem(h, lambda), h, run.y, run.offset);
    std::copy(fit.f.begin(), fit.f.end(), run.values.begin());
    derivativeOf(fit, h, run.derivative);
}

}  // namespace

Smoothed smoothingSpline(std::span<const double> y, SplineStiffness stiffness,
                         std::span<const double> times) {
    checkStiffness(stiffness);
    return detail::smoothRuns(y, times, [&](const detail::Run& run) { smoothRun(run, stiffness); });
}

namespace detail {

double smoothingSplineLambda(std::span<const double> y, SplineStiffness stiffness,
                             std::span<const double> times) {
    checkStiffness(stiffness);
    if (y.size() < 3) return std::numeric_limits<double>::infinity();
    return lambdaOf(y, times, y[0], stiffness);
}

double smoothingSplineDegreesOfFreedom(std::span<const double> times, std::size_t count,
                                       double lambda) {
    if (count < 3) return static_cast<double>(count);
    const Steps h(times, count);
    return ReinschSystem(h, lambda).degreesOfFreedom();
}

}  // namespace detail
}  // namespace velkora
