// What the three local smoothers share: the checks of their arguments, the split of a series
// into runs between gaps, and the result's scales.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>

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

// Smooths each run of y between gaps with smoothRun(run), which writes the deviations from the
// run's offset into run.values and the derivative into run.derivative; the offset is added
// back here. Gaps are NaN in both outputs.
template <class SmoothRun>
Smoothed smoothRuns(std::span<const double> y, std::span<const double> times,
                    const SmoothRun& smoothRun) {
    const std::size_t n = y.size();
    if (!times.empty() && times.size() != n)
        throw std::invalid_argument("there are " + std::to_string(times.size()) +
                                    " sample times for " + std::to_string(n) + " values");
    const auto isGap = [&](std::size_t k) {
        return !std::isfinite(y[k]) || (!times.empty() && !std::isfinite(times[k]));
    };
    Smoothed out{Samples(n), Samples(n)};
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t k = 0;
    while (k < n) {
        if (isGap(k)) {
            out.values[k] = out.derivative[k] = nan;
            ++k;
            continue;
        }
        std::size_t end = k + 1;
        while (end < n && !isGap(end)) {
            if (!times.empty() && !(times[end] > times[end - 1]))
                throw std::invalid_argument("the sample times must increase: time " +
                                            std::to_string(end + 1) + " is not after time " +
                                            std::to_string(end));
            ++end;
        }
        const std::size_t len = end - k;
        Run run{y.subspan(k, len), times.empty() ? times : times.subspan(k, len), y[k],
                std::span<double>(out.values).subspan(k, len),
                std::span<double>(out.derivative).subspan(k, len)};
        smoothRun(run);
        for (double& v : run.values) v += run.offset;
        k = end;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isnan(out.values[i])) continue;
        out.absMax = std::max(out.absMax, std::fabs(out.values[i]));
        out.derivAbsMax = std::max(out.derivAbsMax, std::fabs(out.derivative[i]));
    }
    return out;
}

// The time of sample k of a run: its time, or k itself without times.
inline double timeOf(const Run& run, std::size_t k) {
    return run.times.empty() ? static_cast<double>(k) : run.times[k];
}

}  // namespace velkora::detail
