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

// The same fit over the values present at their own times: a NaN value is a gap, left out of
// the fit and NaN in both outputs; times (one per value, in seconds) place the values, the
// sample index when empty, and the derivative is then per second. The times are mapped onto
// [-1, 1] for the fit, so that times since 1970 lose nothing to their size. The degree is at
// most the count of values present less one.
LsmResult mnk(std::span<const double> y, int m, std::span<const double> times);

}  // namespace velkora
