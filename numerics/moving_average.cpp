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

// A running sum that keeps the rounding of every addition, to the last bits.
class CompensatedSum {
  public:
    void add(double x) {
        const ExactSum t = twoSum(sum_, x);
        sum_ = t.sum;
        lost_ += t.error;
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
// two samples a step, into out[k - first].
void endMeans(const detail::Run& run, std::size_t half, std::size_t first, std::size_t last,
              double* out) {
    const std::size_t count = run.y.size();
    const double offset = run.offset;
    CompensatedSum sum;
    Window w = windowAt(first, half, count);
    for (std::size_t j = w.first; j <= w.last; ++j) sum.add(run.y[j] - offset);
    for (std::size_t k = first;;) {
        out[k - first] = sum.value() / static_cast<double>(w.last - w.first + 1);
        if (++k == last) break;
        const Window next = windowAt(k, half, count);
        for (std::size_t j = w.last + 1; j <= next.last; ++j) sum.add(run.y[j] - offset);
        for (std::size_t j = w.first; j < next.first; ++j) sum.add(-(run.y[j] - offset));
        w = next;
    }
}

// Means of the whole windows centred on [first, last), into out[k - first]. The stretch is
// worked as two halves side by side, so that the additions of their two running sums overlap.
// Each sum starts as the plain sum of its window, in vector instructions; the window then
// slides by plain additions of the difference of the value that enters and the one that
// leaves. Over a window and half a piece, at most some 30,000 additions, their rounding stays
// some thousand times below 1e-9 of the signal's range.
void wholeWindowMeans(const detail::Run& run, std::size_t half, std::size_t first, std::size_t last,
                      double* out) {
    const double* y = run.y.data();
    const double inverseWidth = 1.0 / static_cast<double>(2 * half + 1);
    const auto sumAround = [&](std::size_t k) {
        const double offset = run.offset;
        double sum = 0;
#pragma omp simd reduction(+ : sum)
        for (std::size_t j = k - half; j <= k + half; ++j) sum += y[j] - offset;
        return sum;
    };
    const std::size_t middle = first + (last - first) / 2;
    double a = sumAround(first), b = sumAround(middle);
    const std::size_t steps = middle - first;
    out[0] = a * inverseWidth;
    if (steps > 0) out[steps] = b * inverseWidth;
    for (std::size_t i = 1; i < steps; ++i) {
        const std::size_t ka = first + i, kb = middle + i;
        a += y[ka + half] - y[ka - half - 1];
        b += y[kb + half] - y[kb - half - 1];
        out[i] = a * inverseWidth;
        out[steps + i] = b * inverseWidth;
    }
    if (last - middle > steps) {  // the second half is one longer
        const std::size_t kb = middle + steps;
        if (steps > 0) b += y[kb + half] - y[kb - half - 1];
        out[2 * steps] = b * inverseWidth;
    }
}

// Means of the samples [first, last) of the run, as deviations from its offset, into
// out[k - first]. Each stretch starts its own sums, so the result does not depend on how many
// threads share the run.
void meansOf(const detail::Run& run, std::size_t half, std::size_t first, std::size_t last,
             double* out) {
    const std::size_t count = run.y.size();
    // The whole windows are those of [half, count - half).
    const std::size_t wholeFirst = std::clamp(half, first, last);
    const std::size_t wholeLast = std::clamp(count > half ? count - half : 0, wholeFirst, last);
    if (first < wholeFirst) endMeans(run, half, first, wholeFirst, out);
    if (wholeFirst < wholeLast)
        wholeWindowMeans(run, half, wholeFirst, wholeLast, out + (wholeFirst - first));
    if (wholeLast < last) endMeans(run, half, wholeLast, last, out + (wholeLast - first));
}

// The samples [first, last) of the run in one pass while their means are in the cache: the
// values (the means with the offset back), the centred differences of the means over the time
// between the neighbours (one-sided at the ends of the run, 0 for a single sample), and their
// largest magnitudes. The means just outside the stretch, which its neighbours write, are
// worked out again here.
detail::RunScales meansAndDifferences(const detail::Run& run, std::size_t half, std::size_t first,
                                      std::size_t last) {
    const std::size_t count = run.y.size();
    const std::size_t lo = first > 0 ? first - 1 : 0;
    const std::size_t hi = std::min(last + 1, count);
    thread_local std::vector<double> means;
    means.resize(hi - lo);
    meansOf(run, half, lo, hi, means.data());
    const double* m = means.data();  // sample k's mean is m[k - lo]
    const double offset = run.offset;
    double* values = run.values.data();
    double* derivative = run.derivative.data();
    const auto difference = [&](std::size_t k) {
        if (count == 1) return 0.0;
        const std::size_t before = k == 0 ? 0 : k - 1;
        const std::size_t after = k + 1 == count ? k : k + 1;
        return (m[after - lo] - m[before - lo]) /
               (detail::timeOf(run, after) - detail::timeOf(run, before));
    };
    // The first and last samples may be a run's ends; those between have both neighbours.
    derivative[first] = difference(first);
    if (last - 1 > first) derivative[last - 1] = difference(last - 1);
    if (run.times.empty()) {
        for (std::size_t k = first + 1; k + 1 < last; ++k)
            derivative[k] = (m[k + 1 - lo] - m[k - 1 - lo]) * 0.5;
    } else {
        for (std::size_t k = first + 1; k + 1 < last; ++k) derivative[k] = difference(k);
    }
    double valuesMax = 0, derivativeMax = 0;
#pragma omp simd reduction(max : valuesMax, derivativeMax)
    for (std::size_t k = first; k < last; ++k) {
        values[k] = m[k - lo] + offset;
        valuesMax = std::max(valuesMax, std::fabs(values[k]));
        derivativeMax = std::max(derivativeMax, std::fabs(derivative[k]));
    }
    return {valuesMax, derivativeMax};
}

}  // namespace

Smoothed movingAverage(std::span<const double> y, int window, std::span<const double> times) {
    detail::checkWindow(window);
    const auto half = static_cast<std::size_t>(window / 2);
    constexpr std::size_t piece = 1 << 15;
    return detail::smoothRuns(y, times, [&](const detail::Run& run) {
        const std::size_t count = run.y.size();
        std::vector<detail::RunScales> pieces((count + piece - 1) / piece);
        forEachPiece(count, piece, [&](std::size_t a, std::size_t b) {
            pieces[a / piece] = meansAndDifferences(run, half, a, b);
        });
        detail::RunScales scales;
        for (const detail::RunScales& p : pieces) {
            scales.values = std::max(scales.values, p.values);
            scales.derivative = std::max(scales.derivative, p.derivative);
        }
        return scales;
    });
}

}  // namespace velkora
