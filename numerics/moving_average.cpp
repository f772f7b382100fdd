#include <algorithm>
#include <cmath>
#include <cstddef>

#include "numerics/parallel.h"
#include "numerics/smoothers.h"
#include "numerics/smoothing_runs.h"

namespace velkora {
namespace {

// The sum and the rounding error of a + b, exactly (Knuth's two-sum, without a branch).
struct ExactSum {
    double sum, error;
};
ExactSum twoSum(double a, double b) {
    const double s = a + b;
    const double bPart = s - a;
    return {s, (a - (s - bPart)) + (b - bPart)};
}

// A running sum that keeps the rounding of every addition: the sum of a window slid over
// millions of samples stays the window's sum to the last bits.
class CompensatedSum {
  public:
    void add(double x) {
        const ExactSum t = twoSum(sum_, x);
        sum_ = t.sum;
        lost_ += t.error;
    }
    // Adds `in` and takes `out` away, with one addition on the running sum.
    void slide(double in, double out) {
        const ExactSum change = twoSum(in, -out);
        const ExactSum t = twoSum(sum_, change.sum);
        sum_ = t.sum;
        lost_ += t.error + change.error;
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

// Means of the samples [first, last) near an end of the run, whose windows grow or shrink by
// two samples a step.
void endMeans(const detail::Run& run, std::size_t half, std::size_t first, std::size_t last) {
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

// Means of the whole windows centred on [first, last). The stretch is worked as two halves side
// by side, so that the additions of their two running sums overlap.
void wholeWindowMeans(const detail::Run& run, std::size_t half, std::size_t first,
                      std::size_t last) {
    const double offset = run.offset;
    const double* y = run.y.data();
    double* out = run.values.data();
    const double inverseWidth = 1.0 / static_cast<double>(2 * half + 1);
    const auto sumAround = [&](std::size_t k) {
        CompensatedSum sum;
        for (std::size_t j = k - half; j <= k + half; ++j) sum.add(y[j] - offset);
        return sum;
    };
    const std::size_t middle = first + (last - first) / 2;
    CompensatedSum a = sumAround(first), b = sumAround(middle);
    const std::size_t steps = middle - first;
    for (std::size_t i = 0; i < steps; ++i) {
        const std::size_t ka = first + i, kb = middle + i;
        if (i > 0) {
            a.slide(y[ka + half] - offset, y[ka - half - 1] - offset);
            b.slide(y[kb + half] - offset, y[kb - half - 1] - offset);
        }
        out[ka] = a.value() * inverseWidth;
        out[kb] = b.value() * inverseWidth;
    }
    if (last - middle > steps) {  // the second half is one longer
        const std::size_t kb = middle + steps;
        if (steps > 0) b.slide(y[kb + half] - offset, y[kb - half - 1] - offset);
        out[kb] = b.value() * inverseWidth;
    }
}

// Means of the samples [first, last) of the run into run.values. Each piece of the run starts
// its own sums, so the result does not depend on how many threads share the run.
void meansOf(const detail::Run& run, std::size_t half, std::size_t first, std::size_t last) {
    const std::size_t count = run.y.size();
    // The whole windows are those of [half, count - half).
    const std::size_t wholeFirst = std::clamp(half, first, last);
    const std::size_t wholeLast = std::clamp(count > half ? count - half : 0, wholeFirst, last);
    if (first < wholeFirst) endMeans(run, half, first, wholeFirst);
    if (wholeFirst < wholeLast) wholeWindowMeans(run, half, wholeFirst, wholeLast);
    if (wholeLast < last) endMeans(run, half, wholeLast, last);
}

// The mean of sample k's window on its own.
double meanAt(const detail::Run& run, std::size_t half, std::size_t k) {
    const Window w = windowAt(k, half, run.y.size());
    CompensatedSum sum;
    for (std::size_t j = w.first; j <= w.last; ++j) sum.add(run.y[j] - run.offset);
    return sum.value() / static_cast<double>(w.last - w.first + 1);
}

// The means of [first, last) and their centred differences over the time between the
// neighbours (one-sided at the ends of the run, 0 for a single sample). The means just outside
// the piece, which its neighbours write, are worked out again here.
void meansAndDifferences(const detail::Run& run, std::size_t half, std::size_t first,
                         std::size_t last) {
    meansOf(run, half, first, last);
    const std::size_t count = run.y.size();
    if (count == 1) {
        run.derivative[0] = 0;
        return;
    }
    const double* v = run.values.data();
    const double meanBefore = first > 0 ? meanAt(run, half, first - 1) : v[0];
    const double meanAfter = last < count ? meanAt(run, half, last) : v[count - 1];
    const auto mean = [&](std::size_t k) {
        return k < first ? meanBefore : k >= last ? meanAfter : v[k];
    };
    const auto difference = [&](std::size_t k) {
        const std::size_t before = k == 0 ? 0 : k - 1;
        const std::size_t after = k + 1 == count ? k : k + 1;
        return (mean(after) - mean(before)) /
               (detail::timeOf(run, after) - detail::timeOf(run, before));
    };
    run.derivative[first] = difference(first);
    if (run.times.empty()) {
        for (std::size_t k = first + 1; k + 1 < last; ++k)
            run.derivative[k] = (v[k + 1] - v[k - 1]) * 0.5;
    } else {
        for (std::size_t k = first + 1; k + 1 < last; ++k) run.derivative[k] = difference(k);
    }
    if (last - 1 > first) run.derivative[last - 1] = difference(last - 1);
}

}  // namespace

Smoothed movingAverage(std::span<const double> y, int window, std::span<const double> times) {
    detail::checkWindow(window);
    const auto half = static_cast<std::size_t>(window / 2);
    constexpr std::size_t piece = 1 << 16;
    return detail::smoothRuns(y, times, [&](const detail::Run& run) {
        const std::size_t count = run.y.size();
        forEachPiece(count, piece,
                     [&](std::size_t a, std::size_t b) { meansAndDifferences(run, half, a, b); });
    });
}

}  // namespace velkora
