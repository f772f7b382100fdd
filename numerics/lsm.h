// Least-squares polynomial smoothing of a column series, with the polynomial's derivative.
//
// The independent variable is the sample index 0, 1, ..., N-1 and the derivative is the slope
// per sample step. The result is the least-squares polynomial of the degree asked for, to a few
// units of the last place of the values' and the slopes' own scales, whatever the length, the
// offset or the magnitude of the data. With N <= m the fit is of degree N - 1 (through every
// value). The outputs are always finite: beyond the double range they saturate at its end.
#pragma once

#include <span>
#include <vector>

#include "numerics/samples.h"

namespace velkora {

struct LsmResult {
    Samples values;          // p(k) for k = 0..N-1
    Samples derivative;      // p'(k) for k = 0..N-1, per sample step
    double absMax = 0;       // largest |values[k]|
    double derivAbsMax = 0;  // largest |derivative[k]|
    int degree = 0;          // the degree actually fitted (m, or N-1 when N <= m)
};

// Fits a polynomial of degree m (1..10) to columnData; throws std::invalid_argument for
// other degrees. A derivative that is only rounding noise of flat values is exactly 0.
LsmResult mnk(std::span<const double> columnData, int m);

}  // namespace velkora
