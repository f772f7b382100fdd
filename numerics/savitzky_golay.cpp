#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "numerics/parallel.h"
#include "numerics/smoothers.h"
#include "numerics/smoothing_runs.h"

namespace velkora {
namespace {

constexpr int kTerms = kMaxSavitzkyGolayDegree + 1;
using Coefficients = std::array<long double, kTerms>;

// A least-squares polynomial of positions x scaled into about -1..1, from the normal equations
// in extended precision: with the scaling and a degree of at most 6 they are well conditioned.
class PolynomialFit {
  public:
    explicit PolynomialFit(int degree) : degree_(degree) {}

    void add(long double x, long double y) {
        long double power = 1;
        for (int q = 0; q <= 2 * degree_; ++q) {
            if (q <= degree_) moments_[q] += power * y;
            powerSums_[q] += power;
            power *= x;
        }
    }
    // The coefficients fitting the points added.
    Coefficients coefficients() const { return solve(moments_); }
    // The coefficients z of the Gram system G z = e_term: the fit's weights of its points.
    Coefficients unitSolution(int term) const {
        Coefficients e{};
        e[term] = 1;
        return solve(e);
    }

  private:
    // Solves G c = rhs by Cholesky, G[a][b] = sum of x^(a+b).
    Coefficients solve(const Coefficients& rhs) const {
        const int n = degree_ + 1;
        std::array<std::array<long double, kTerms>, kTerms> l{};
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j <= i; ++j) {
                long double s = powerSums_[i + j];
                for (int k = 0; k < j; ++k) s -= l[i][k] * l[j][k];
                l[i][j] = i == j ? std::sqrt(s) : s / l[j][j];
            }
        }
        Coefficients c{};
        for (int i = 0; i < n; ++i) {
            long double s = rhs[i];
            for (int k = 0; k < i; ++k) s -= l[i][k] * c[k];
            c[i] = s / l[i][i];
        }
        for (int i = n; i-- > 0;) {
            long double s = c[i];
            for (int k = i + 1; k < n; ++k) s -= l[k][i] * c[k];
            c[i] = s / l[i][i];
        }
        return c;
    }

    int degree_;
    std::array<long double, 2 * kTerms - 1> powerSums_{};
    Coefficients moments_{};
};

long double valueAt(const Coefficients& c, int degree, long double x) {
    long double v = 0;
    for (int m = degree; m >= 0; --m) v = v * x + c[m];
    return v;
}
long double slopeAt(const Coefficients& c, int degree, long double x) {
    long double v = 0;
    for (int m = degree; m >= 1; --m) v = v * x + m * c[m];
    return v;
}

// Fits the samples [first, first + count) of the run in positions (t - centre) / scale and
// writes the polynomial's value and derivative at the samples [from, to).
void fitWindow(const detail::Run& run, std::size_t first, std::size_t count, int degree,
               std::size_t from, std::size_t to) {
    degree = std::min(degree, static_cast<int>(count) - 1);
    const long double tFirst = detail::timeOf(run, first);
    const long double tLast = detail::timeOf(run, first + count - 1);
    const long double centre = (tFirst + tLast) / 2;
    const long double scale = count > 1 ? (tLast - tFirst) / 2 : 1;
    PolynomialFit fit(degree);
    for (std::size_t j = first; j < first + count; ++j)
        fit.add((detail::timeOf(run, j) - centre) / scale,
                static_cast<long double>(run.y[j]) - run.offset);
    const Coefficients c = fit.coefficients();
    for (std::size_t k = from; k < to; ++k) {
        const long double x = (detail::timeOf(run, k) - centre) / scale;
        run.values[k] = static_cast<double>(valueAt(c, degree, x));
        run.derivative[k] = static_cast<double>(slopeAt(c, degree, x) / scale);
    }
}

// The weights of the centred window's fit at its centre: value = sum a[j] y[k - half + j],
// derivative = sum b[j] y[k - half + j], per sample step.
struct CentreWeights {
    std::vector<double> value, slope;
};
CentreWeights centreWeights(std::size_t half, int degree) {
    const long double scale = static_cast<long double>(half);
    PolynomialFit fit(degree);
    for (std::size_t j = 0; j <= 2 * half; ++j)
        fit.add((static_cast<long double>(j) - scale) / scale, 0);
    const Coefficients z0 = fit.unitSolution(0);
    const Coefficients z1 = fit.unitSolution(1);
    CentreWeights w{std::vector<double>(2 * half + 1), std::vector<double>(2 * half + 1)};
    for (std::size_t j = 0; j <= 2 * half; ++j) {
        const long double x = (static_cast<long double>(j) - scale) / scale;
        w.value[j] = static_cast<double>(valueAt(z0, degree, x));
        w.slope[j] = static_cast<double>(valueAt(z1, degree, x) / scale);
    }
    return w;
}

// The weighted sums of one block of deviations d (len + 2 half of them): value[k] and slope[k]
// from the window d[k .. k + 2 half]. The value's weights are even about the centre and the
// slope's odd, so each pair of samples at the same distance is added and taken apart once.
// Each weight is applied across the block, so that the inner loop runs over consecutive
// samples; it is built for wider vector units too, chosen when the program starts.
[[gnu::target_clones("avx512f", "avx2", "default")]] void weighBlock(const CentreWeights& w,
                                                                     const double* d,
                                                                     std::size_t len, double* value,
                                                                     double* slope) {
    const std::size_t half = w.value.size() / 2;
    const double* centre = d + half;
    for (std::size_t k = 0; k < len; ++k) {
        value[k] = w.value[half] * centre[k];
        slope[k] = 0;
    }
    // Four distances at a time, so that the sums are loaded and stored a quarter as often.
    std::size_t i = 1;
    for (; i + 3 <= half; i += 4) {
        const double* a = w.value.data() + half + i;
        const double* b = w.slope.data() + half + i;
        const double *after0 = centre + i, *after1 = after0 + 1, *after2 = after0 + 2,
                     *after3 = after0 + 3;
        const double *before0 = centre - i, *before1 = before0 - 1, *before2 = before0 - 2,
                     *before3 = before0 - 3;
        for (std::size_t k = 0; k < len; ++k) {
            value[k] += a[0] * (after0[k] + before0[k]) + a[1] * (after1[k] + before1[k]) +
                        a[2] * (after2[k] + before2[k]) + a[3] * (after3[k] + before3[k]);
            slope[k] += b[0] * (after0[k] - before0[k]) + b[1] * (after1[k] - before1[k]) +
                        b[2] * (after2[k] - before2[k]) + b[3] * (after3[k] - before3[k]);
        }
    }
    for (; i <= half; ++i) {
        const double a = w.value[half + i];
        const double b = w.slope[half + i];
        const double* after = centre + i;
        const double* before = centre - i;
        for (std::size_t k = 0; k < len; ++k) {
            value[k] += a * (after[k] + before[k]);
            slope[k] += b * (after[k] - before[k]);
        }
    }
}

// The interior samples [first, last) of an evenly stepped run, by convolution with the centre
// weights, a block at a time.
void convolve(const detail::Run& run, const CentreWeights& w, double step, std::size_t first,
              std::size_t last) {
    constexpr std::size_t block = 1024;
    const std::size_t width = w.value.size();
    const std::size_t half = width / 2;
    std::vector<double> deviations(block + width - 1);
    std::array<double, block> value{}, slope{};
    for (std::size_t b = first; b < last; b += block) {
        const std::size_t len = std::min(block, last - b);
        for (std::size_t j = 0; j < len + width - 1; ++j)
            deviations[j] = run.y[b - half + j] - run.offset;
        weighBlock(w, deviations.data(), len, value.data(), slope.data());
        for (std::size_t k = 0; k < len; ++k) {
            run.values[b + k] = value[k];
            run.derivative[b + k] = slope[k] / step;
        }
    }
}

// The step of a run whose steps are all equal to rounding, or 0 when they are not.
double evenStep(const detail::Run& run) {
    const std::size_t n = run.y.size();
    if (run.times.empty() || n < 2) return 1;
    const double step = (run.times[n - 1] - run.times[0]) / static_cast<double>(n - 1);
    constexpr double tolerance = 1e-9;
    for (std::size_t k = 1; k < n; ++k)
        if (std::fabs((run.times[k] - run.times[k - 1]) - step) > tolerance * step) return 0;
    return step;
}

void smoothEven(const detail::Run& run, std::size_t half, int degree, double step) {
    const std::size_t n = run.y.size();
    const std::size_t width = 2 * half + 1;
    fitWindow(run, 0, width, degree, 0, half);
    fitWindow(run, n - width, width, degree, n - half, n);
    const CentreWeights w = centreWeights(half, degree);
    constexpr std::size_t piece = 1 << 15;
    forEachPiece(n - 2 * half, piece,
                 [&](std::size_t a, std::size_t b) { convolve(run, w, step, half + a, half + b); });
}

// Uneven steps: each sample's own window, fitted in the real times.
void smoothUneven(const detail::Run& run, std::size_t half, int degree) {
    const std::size_t n = run.y.size();
    const std::size_t width = 2 * half + 1;
    constexpr std::size_t piece = 1024;
    forEachPiece(n, piece, [&](std::size_t a, std::size_t b) {
        for (std::size_t k = a; k < b; ++k) {
            const std::size_t first = std::min(k - std::min(k, half), n - width);
            fitWindow(run, first, width, degree, k, k + 1);
        }
    });
}

}  // namespace

Smoothed savitzkyGolay(std::span<const double> y, int window, int degree,
                       std::span<const double> times) {
    detail::checkWindow(window);
    if (degree < 1 || degree > kMaxSavitzkyGolayDegree)
        throw std::invalid_argument("the Savitzky-Golay degree must be from 1 to " +
                                    std::to_string(kMaxSavitzkyGolayDegree) + ", not " +
                                    std::to_string(degree));
    degree = std::min(degree, window - 1);
    const auto half = static_cast<std::size_t>(window / 2);
    return detail::smoothRuns(y, times, [&](const detail::Run& run) {
        const std::size_t n = run.y.size();
        if (n <= 2 * half + 1) return fitWindow(run, 0, n, degree, 0, n);
        const double step = evenStep(run);
        if (step > 0) return smoothEven(run, half, degree, step);
        smoothUneven(run, half, degree);
    });
}

}  // namespace velkora
