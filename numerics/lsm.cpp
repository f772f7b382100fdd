#include "numerics/lsm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "numerics/vkd.h"

namespace velkora {
namespace {

// The sums the normal equations are built from: powerSums[e] = sum over x of x^e for
// e = 0..2m, and moments[i] = sum over x of y[x] * x^i for i = 0..m.
//
// Every entry A[r][i] of the normal matrix is the sum of x^(r+i) over x in ascending order,
// so entries with equal r + i are the same sum and are computed once. The powers of one x are
// built in sequence by repeated multiplication: pw[e] = pw[e-1] * x is exactly the
// accumulator after e multiplications, so the bits match building each power from 1.
struct PowerSums {
    std::vector<double> powerSums;
    std::vector<double> moments;
};

// The degree is a template parameter so that the sums stay in registers through the pass.
template <int M>
PowerSums sumPowersOfDegree(const std::vector<double>& y) {
    std::array<double, 2 * M + 1> powerSums{};
    std::array<double, M + 1> moments{};
    for (std::size_t x = 0; x < y.size(); ++x) {
        const double xd = static_cast<double>(x);
        double power = 1.0;  // x^e
#pragma GCC unroll 21
        for (int e = 0; e <= 2 * M; ++e) {
            powerSums[e] += power;
            if (e <= M) moments[e] += y[x] * power;
            power *= xd;
        }
    }
    return {{powerSums.begin(), powerSums.end()}, {moments.begin(), moments.end()}};
}

PowerSums sumPowers(const std::vector<double>& y, int m) {
    using Summer = PowerSums (*)(const std::vector<double>&);
    static constexpr std::array<Summer, 11> summers{
        sumPowersOfDegree<0>, sumPowersOfDegree<1>, sumPowersOfDegree<2>, sumPowersOfDegree<3>,
        sumPowersOfDegree<4>, sumPowersOfDegree<5>, sumPowersOfDegree<6>, sumPowersOfDegree<7>,
        sumPowersOfDegree<8>, sumPowersOfDegree<9>, sumPowersOfDegree<10>};
    return summers.at(static_cast<std::size_t>(m))(y);
}

// Solves the normal equations of degree m (m <= the degree the sums were built for) by
// Gaussian elimination without pivoting, keeping the lower triangle (which stays equal to
// the upper one) for the back substitution.
std::vector<double> solveNormalEquations(const PowerSums& sums, int m) {
    const int n = m + 1;
    std::vector<std::vector<double>> a(n, std::vector<double>(n));
    std::vector<double> b(sums.moments.begin(), sums.moments.begin() + n);
    for (int r = 0; r < n; ++r)
        for (int i = 0; i < n; ++i) a[r][i] = sums.powerSums[r + i];

    for (int j = 0; j < m; ++j) {
        for (int r = j + 1; r <= m; ++r) {
            for (int k = j + 1; k <= m; ++k) a[k][r] = a[k][r] - a[j][r] * a[k][j] / a[j][j];
            b[r] = b[r] - b[j] * a[j][r] / a[j][j];
        }
    }

    std::vector<double> c(n);
    for (int r = m; r >= 0; --r) {
        c[r] = b[r];
        for (int k = r + 1; k <= m; ++k) c[r] = c[r] - a[k][r] * c[k];
        c[r] = c[r] / a[r][r];
    }
    return c;
}

// The value and slope of the polynomial at one sample index k, summed term by term. The powers
// of k are built in sequence in extended precision (the same multiplications as building each
// from 1); each partial sum is rounded to double.
struct SampleEvaluation {
    double index;
    long double power = 1.0L;  // k^(l-1) before term l
    double value;
    double slope = 0.0;

    void addTerm(double coefficient, double slopeCoefficient) {
        slope = slope + power * slopeCoefficient;
        power = power * index;
        value = value + power * coefficient;
    }
};

// Evaluates samples first..last-1 two at a time: the two independent chains of roundings keep
// the floating-point unit busy, which halves the time of this step.
void evaluateRange(const std::vector<double>& c, const std::vector<double>& slopeCoefficients,
                   std::size_t first, std::size_t last, LsmResult& out) {
    const std::size_t terms = c.size();
    std::size_t k = first;
    for (; k + 1 < last; k += 2) {
        SampleEvaluation a{static_cast<double>(k), 1.0L, c[0]};
        SampleEvaluation b{static_cast<double>(k + 1), 1.0L, c[0]};
        for (std::size_t l = 1; l < terms; ++l) {
            a.addTerm(c[l], slopeCoefficients[l]);
            b.addTerm(c[l], slopeCoefficients[l]);
        }
        out.values[k] = a.value;
        out.derivative[k] = a.slope;
        out.values[k + 1] = b.value;
        out.derivative[k + 1] = b.slope;
    }
    if (k < last) {
        SampleEvaluation a{static_cast<double>(k), 1.0L, c[0]};
        for (std::size_t l = 1; l < terms; ++l) a.addTerm(c[l], slopeCoefficients[l]);
        out.values[k] = a.value;
        out.derivative[k] = a.slope;
    }
}

// Extended precision runs on the x87 unit, which sets a floor of several nanoseconds per term.
// Long series are therefore split across a few threads; every sample is computed by the same
// operations whatever the split, so the results do not depend on it.
void evaluate(const std::vector<double>& c, std::size_t count, LsmResult& out) {
    constexpr std::size_t samplesPerThread = 65536;
    constexpr std::size_t maxThreads = 8;
    std::vector<double> slopeCoefficients(c.size());
    for (std::size_t l = 1; l < c.size(); ++l) slopeCoefficients[l] = static_cast<int>(l) * c[l];
    out.values.resize(count);
    out.derivative.resize(count);

    const std::size_t hardware = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t parts =
        std::clamp<std::size_t>(count / samplesPerThread, 1, std::min(maxThreads, hardware));
    const std::size_t chunk = (count + parts - 1) / parts;
    std::size_t handedOut = chunk;  // the calling thread takes the first chunk
    {
        std::vector<std::jthread> workers;
        try {
            for (; handedOut < count; handedOut += chunk) {
                const std::size_t last = std::min(count, handedOut + chunk);
                workers.emplace_back(evaluateRange, std::cref(c), std::cref(slopeCoefficients),
                                     handedOut, last, std::ref(out));
            }
        } catch (const std::system_error&) {
            // No more threads to be had: this thread evaluates what was not handed out.
        }
        evaluateRange(c, slopeCoefficients, 0, std::min(chunk, count), out);
        if (handedOut < count) evaluateRange(c, slopeCoefficients, handedOut, count, out);
    }  // the workers join here
}

bool allFinite(const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// The mean as a constant fit, summed as y / N so that it cannot overflow. The last resort
// when even the degree-0 normal equation overflows (values near the double range's end).
void fitMeanSafely(const std::vector<double>& y, LsmResult& out) {
    double mean = 0.0;
    for (double v : y) mean += v / static_cast<double>(y.size());
    out.values.assign(y.size(), mean);
    out.derivative.assign(y.size(), 0.0);
    out.degree = 0;
}

void setScales(LsmResult& out) {
    out.absMax = vkd::maxAbs(out.values);
    out.derivAbsMax = vkd::maxAbs(out.derivative);
}

}  // namespace

LsmResult mnk(const std::vector<double>& columnData, int m) {
    if (m < 1 || m > 10) throw std::invalid_argument("least-squares degree must be 1 to 10");
    const std::size_t count = columnData.size();
    LsmResult out;
    if (count == 0) return out;

    // N samples determine a polynomial of degree N - 1 at most. A degree whose system cannot be
    // solved in double precision (a zero pivot, an overflow) gives way to the next lower one.
    // With finite coefficients the extended-precision sums cannot produce NaN, only an
    // infinity on rounding to double, which shows in the scales.
    const int highest = static_cast<int>(std::min<std::size_t>(m, count - 1));
    const PowerSums sums = sumPowers(columnData, highest);
    for (int degree = highest; degree >= 0; --degree) {
        const std::vector<double> c = solveNormalEquations(sums, degree);
        if (!allFinite(c)) continue;
        evaluate(c, count, out);
        setScales(out);
        if (std::isfinite(out.absMax) && std::isfinite(out.derivAbsMax)) {
            out.degree = degree;
            return out;
        }
    }
    fitMeanSafely(columnData, out);
    setScales(out);
    return out;
}

}  // namespace velkora
