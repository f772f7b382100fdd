// Least-squares polynomial smoothing of a column series, with the polynomial's derivative.
//
// The independent variable is the raw sample index 0, 1, ..., N-1. The derivative is the
// slope per sample step. Degenerate inputs never give NaN or infinity: with N <= m the fit
// uses the highest degree the samples determine (N - 1), and a system that cannot be solved
// in double precision falls back to the next lower degree.
#pragma once

#include <vector>

namespace velkora {

struct LsmResult {
    std::vector<double> values;      // p(k) for k = 0..N-1
    std::vector<double> derivative;  // p'(k) for k = 0..N-1, per sample step
    double absMax = 0;               // largest |values[k]|
    double derivAbsMax = 0;          // largest |derivative[k]|
    int degree = 0;                  // the degree actually fitted (m, or N-1 when N <= m)
};

// Fits a polynomial of degree m (1..10) to columnData; throws std::invalid_argument for
// other degrees.
LsmResult mnk(const std::vector<double>& columnData, int m);

}  // namespace velkora
