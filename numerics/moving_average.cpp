#include <algorithm>
#include <cmath>
#include <cstddef>

#include "numerics/parallel.h"
#include "numerics/smoothers.h"
#include "numerics/smoothing_runs.h"

namespace velkora {
namespace {

// A running sum that keeps the rounding of every addition (Neumaier's compensation): the
// sum of a window slid over millions of samples stays the window's sum to the last bits.
class CompensatedSum {
  public:
    void add(double x) {
        const double t = sum_ + x;
        // The part of the smaller operand that the addition lost, exactly.
        if (std::abs(sum_) >= std::abs(x))
            lost_ += (sum_ - t) + x;
        else
            lost_ += (x - t) + sum_;
        sum_ = t;
    }
    double value() const { return sum_ + lost_; }

  private:
    double sum_ = 0;
    double lost_ = 0;
};

// Sample k's window [k - half, k + half], the half shrunk where the run ends.
struct Window {
    std::size_t first, last;
};
Window windowAt(std::size_t k, std::size_t half, std::size_t count) {
    const std::size_t h = std::min({half, k, count - 1 - k});
    return {k - h, k + h};
}

// Means of the samples [first, last) of the run into run.values. Each piece of the run starts
// its own sum, so the result does not depend on how many threads share the run.
void meansOf(const detail::Run& run, std::size_t half, std::size_t first, std::size_t last) {
    const std::size_t count = run.y.size();
    const double offset = run.offset;
    CompensatedSum sum;
    Window w = windowAt(first, half, count);
    for (std::size_t j = w.first; j <= w.last; ++j) sum.add(run.y[j] - offset);
    for (std::size_t k = first;;) {
        run.values[k] = sum.value() / static_cast<double>(w.last - w.first + 1);
        if (++k == last) break;
        const Window next = windowAt(k, half, count);
        for (std::size_t j = w.last + 1; j <= next.last; ++j) sum.add(run.y[j] - offset);
        for (std::size_t j = w.first; j < next.first; ++j) sum.add(-(run.y[j] - offset));
        w = next;
    }
}

// The centred difference of the means over the time between the neighbours; one-sided at the
// ends; 0 for a single sample.
void centredDifference(const detail::Run& run, std::size_t first, std::size_t last) {
    const std::size_t count = run.y.size();
    for (std::size_t k = first; k < last; ++k) {
        if (count == 1) {
            run.derivative[k] = 0;
            continue;
        }
        const std::size_t before = k == 0 ? 0 : k - 1;
        const std::size_t after = k + 1 == count ? k : k + 1;
        run.derivative[k] = (run.values[after] - run.values[before]) /
                            (detail::timeOf(run, after) - detail::timeOf(run, before));
    }
}

}  // namespace

Smoothed movingAverage(std::span<const double> y, int window, std::span<const double> times) {
    detail::checkWindow(window);
    const auto half = static_cast<std::size_t>(window / 2);
    constexpr std::size_t piece = 1 << 16;
    return detail::smoothRuns(y, times, [&](const detail::Run& run) {
        const std::size_t count = run.y.size();
        forEachPiece(count, piece, [&](std::size_t a, std::size_t b) { meansOf(run, half, a, b); });
        forEachPiece(count, piece,
                     [&](std::size_t a, std::size_t b) { centredDifference(run, a, b); });
    });
}

}  // namespace velkora
