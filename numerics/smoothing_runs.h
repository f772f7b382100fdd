// What the three local smoothers share: the checks of their arguments, the split of a series
// into runs between gaps, and the result's scales.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "numerics/parallel.h"

#include "numerics/smoothers.h"

namespace velkora::detail {

// One run of a series without gaps, its values taken relative to the run's first value.
struct Run {
    std::span<const double> y;      // the run's values
    std::span<const double> times;  // its times, empty for the sample index
    double offset;                  // y[0]: values are smoothed as y[k] - offset
    std::span<double> values;       // where the smoothed deviations from offset go
    std::span<double> derivative;   // where the derivative goes
};

inline void checkWindow(int window) {
    if (window < kMinSmoothingWindow || window > kMaxSmoothingWindow || window % 2 == 0)
        throw std::invalid_argument("the smoothing window must be an odd number from " +
                                    std::to_string(kMinSmoothingWindow) + " to " +
                                    std::to_string(kMaxSmoothingWindow) + ", not " +
                                    std::to_string(window));
}

// The largest magnitudes of a run's values and derivative.
struct RunScales {
    double values = 0, derivative = 0;
};

// Adds the run's offset back to its values and raises the scales to the run's largest
// magnitudes; in pieces across the cores.
inline void finishRun(const Run& run, Smoothed& out) {
    constexpr std::size_t piece = 1 << 16;
    const std::size_t count = run.y.size();
    using Scales = RunScales;
    std::vector<Scales> pieces((count + piece - 1) / piece);
    forEachPiece(count, piece, [&](std::size_t first, std::size_t last) {
        double* values = run.values.data();
        const double* derivative = run.derivative.data();
        const double offset = run.offset;
        double valuesMax = 0, derivativeMax = 0;
        for (std::size_t k = first; k < last; ++k) {
            values[k] += offset;
            const double v = std::fabs(values[k]), d = std::fabs(derivative[k]);
            valuesMax = v > valuesMax ? v : valuesMax;
            derivativeMax = d > derivativeMax ? d : derivativeMax;
        }
        pieces[first / piece] = {valuesMax, derivativeMax};
    });
    for (const Scales& m : pieces) {
        out.absMax = std::max(out.absMax, m.values);
        out.derivAbsMax = std::max(out.derivAbsMax, m.derivative);
    }
}

// The end of the run of samples that starts at `first` (the first gap after it, or the end).
inline std::size_t runEnd(std::span<const double> y, std::span<const double> times,
                          std::size_t first) {
    std::size_t end = first + 1;
    if (times.empty()) {
        // Blocks of values are checked whole, many at a time in vector instructions: the sum
        // of 0 * y is 0 while every value is finite and NaN once one is not. The block with a
        // gap is then looked through.
        constexpr std::size_t block = 256;
        for (; end + block <= y.size(); end += block) {
            double zeros = 0;
#pragma omp simd reduction(+ : zeros)
            for (std::size_t k = end; k < end + block; ++k) zeros += 0.0 * y[k];
            if (zeros != 0) break;
        }
        while (end < y.size() && std::isfinite(y[end])) ++end;
        return end;
    }
    for (; end < y.size() && std::isfinite(y[end]) && std::isfinite(times[end]); ++end) {
        if (!(times[end] > times[end - 1]))
            throw std::invalid_argument("the sample times must increase: time " +
                                        std::to_string(end + 1) + " is not after time " +
                                        std::to_string(end));
    }
    return end;
}

// Smooths each run of y between gaps with smoothRun(run), which writes the deviations from the
// run's offset into run.values and the derivative into run.derivative; the offset is added
// back here. A smoothRun that returns RunScales has written the values themselves, offset
// and all, in the same pass, and gives their scales. Gaps are NaN in both outputs.
template <class SmoothRun>
Smoothed smoothRuns(std::span<const double> y, std::span<const double> times,
                    const SmoothRun& smoothRun) {
    const std::size_t n = y.size();
    if (!times.empty() && times.size() != n)
        throw std::invalid_argument("there are " + std::to_string(times.size()) +
                                    " sample times for " + std::to_string(n) + " values");
    Smoothed out{Samples(n), Samples(n)};
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t k = 0; k < n;) {
        if (!std::isfinite(y[k]) || (!times.empty() && !std::isfinite(times[k]))) {
            out.values[k] = out.derivative[k] = nan;
            ++k;
            continue;
        }
        const std::size_t end = runEnd(y, times, k);
        const std::size_t len = end - k;
        const Run run{y.subspan(k, len), times.empty() ? times : times.subspan(k, len), y[k],
                      std::span<double>(out.values).subspan(k, len),
                      std::span<double>(out.derivative).subspan(k, len)};
        if constexpr (std::is_same_v<decltype(smoothRun(run)), RunScales>) {
            const RunScales scales = smoothRun(run);
            out.absMax = std::max(out.absMax, scales.values);
            out.derivAbsMax = std::max(out.derivAbsMax, scales.derivative);
        } else {
            smoothRun(run);
            finishRun(run, out);
        }
        k = end;
    }
    return out;
}

// The time of sample k of a run: its time, or k itself without times.
inline double timeOf(const Run& run, std::size_t k) {
    return run.times.empty() ? static_cast<double>(k) : run.times[k];
}

}  // namespace velkora::detail
