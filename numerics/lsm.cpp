#include "numerics/lsm.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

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

PowerSums sumPowers(const std::vector<double>& y, int m) {
    const std::size_t terms = 2 * static_cast<std::size_t>(m) + 1;
    PowerSums sums{std::vector<double>(terms, 0.0), std::vector<double>(m + 1, 0.0)};
    std::vector<double> pw(terms);
    for (std::size_t x = 0; x < y.size(); ++x) {
        const double xd = static_cast<double>(x);
        pw[0] = 1.0;
        for (std::size_t e = 1; e < terms; ++e) pw[e] = pw[e - 1] * xd;
        for (std::size_t e = 0; e < terms; ++e) sums.powerSums[e] += pw[e];
        for (int i = 0; i <= m; ++i) sums.moments[i] += y[x] * pw[i];
    }
    return sums;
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

// Values and slopes of the polynomial at every sample index. The powers of k are built in
// sequence in extended precision (the same multiplications as building each from 1); each
// partial sum is rounded to double.
void evaluate(const std::vector<double>& c, std::size_t count, LsmResult& out) {
    const int m = static_cast<int>(c.size()) - 1;
    std::vector<double> slopeCoefficients(c.size());
    for (int l = 1; l <= m; ++l) slopeCoefficients[l] = l * c[l];

    out.values.assign(count, 0.0);
    out.derivative.assign(count, 0.0);
    for (std::size_t k = 0; k < count; ++k) {
        const long double kl = static_cast<long double>(k);
        long double power = 1.0L;  // k^(l-1) at the top of the loop
        double value = c[0];
        double slope = 0.0;
        for (int l = 1; l <= m; ++l) {
            slope = slope + power * slopeCoefficients[l];
            power = power * kl;
            value = value + power * c[l];
        }
        out.values[k] = value;
        out.derivative[k] = slope;
    }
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

}  // namespace

LsmResult mnk(const std::vector<double>& columnData, int m) {
    if (m < 1 || m > 10) throw std::invalid_argument("least-squares degree must be 1 to 10");
    const std::size_t count = columnData.size();
    LsmResult out;
    if (count == 0) return out;

    // N samples determine a polynomial of degree N - 1 at most.
    const int highest = static_cast<int>(std::min<std::size_t>(m, count - 1));
    const PowerSums sums = sumPowers(columnData, highest);
    bool fitted = false;
    for (int degree = highest; degree >= 0 && !fitted; --degree) {
        evaluate(solveNormalEquations(sums, degree), count, out);
        out.degree = degree;
        fitted = allFinite(out.values) && allFinite(out.derivative);
    }
    if (!fitted) fitMeanSafely(columnData, out);

    out.absMax = vkd::maxAbs(out.values);
    out.derivAbsMax = vkd::maxAbs(out.derivative);
    return out;
}

}  // namespace velkora
