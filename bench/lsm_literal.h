// The least-squares fit by its normal equations in the raw sample index, transcribed literally
// step by step: the reference the program's fit is raced against. Every power is built afresh
// by multiplying an accumulator that starts at 1, so this costs O(N * m^2), and the sums of
// powers up to x^20 lose the fit in rounding at high degrees; it is kept only to be raced.
#pragma once

#include <cstddef>
#include <vector>

#include "numerics/vkd.h"

namespace lsm_literal {

struct Fit {
    std::vector<double> coefficients;
    std::vector<double> values;
    std::vector<double> derivative;
    double absMax = 0;
    double derivAbsMax = 0;
};

inline Fit literalFit(const std::vector<double>& y, int m) {
    const std::size_t n = y.size();
    std::vector<std::vector<double>> a(m + 1, std::vector<double>(m + 1));
    std::vector<double> b(m + 1);

    // The normal matrix.
    for (int r = 0; r <= m; ++r) {
        for (int i = r; i <= m; ++i) {
            double sum = 0.0;
            for (std::size_t x = 0; x < n; ++x) {
                double p = 1.0;
                for (int e = 0; e < r + i; ++e) p = p * static_cast<double>(x);
                sum = sum + p;
            }
            a[r][i] = sum;
            a[i][r] = a[r][i];
        }
    }
    // The right side.
    for (int i = 0; i <= m; ++i) {
        double sum = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            double p = 1.0;
            for (int e = 0; e < i; ++e) p = p * static_cast<double>(j);
            sum = sum + y[j] * p;
        }
        b[i] = sum;
    }
    // Forward elimination without pivoting.
    for (int j = 0; j <= m - 1; ++j) {
        for (int r = j + 1; r <= m; ++r) {
            for (int k = j + 1; k <= m; ++k) a[k][r] = a[k][r] - a[j][r] * a[k][j] / a[j][j];
            b[r] = b[r] - b[j] * a[j][r] / a[j][j];
        }
    }
    // Back substitution through the lower triangle.
    Fit fit;
    std::vector<double>& c = fit.coefficients;
    c.assign(m + 1, 0.0);
    for (int r = m; r >= 0; --r) {
        c[r] = b[r];
        for (int k = r + 1; k <= m; ++k) c[r] = c[r] - a[k][r] * c[k];
        c[r] = c[r] / a[r][r];
    }
    // Evaluation; powers in extended precision, each partial sum rounded to double.
    fit.values.assign(n, 0.0);
    fit.derivative.assign(n, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        double value = c[0];
        for (int l = 1; l <= m; ++l) {
            long double p = 1.0L;
            for (int e = 0; e < l; ++e) p = p * static_cast<long double>(k);
            value = value + p * c[l];
        }
        double slope = 0.0;
        for (int l = 1; l <= m; ++l) {
            long double p = 1.0L;
            for (int e = 0; e < l - 1; ++e) p = p * static_cast<long double>(k);
            slope = slope + p * (l * c[l]);
        }
        fit.values[k] = value;
        fit.derivative[k] = slope;
    }
    // The scales.
    fit.absMax = vkd::maxAbs(fit.values);
    fit.derivAbsMax = vkd::maxAbs(fit.derivative);
    return fit;
}

}  // namespace lsm_literal
