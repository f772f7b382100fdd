#include "numerics/delay_search.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numeric>

#include "numerics/parallel.h"

namespace velkora {

namespace {

// The length of the zero-padded transform: at least `least`, with no prime factor above 7,
// the lengths FFTW transforms fastest.
std::size_t transformLength(std::size_t least) {
    for (std::size_t n = std::max<std::size_t>(least, 1);; ++n) {
        std::size_t m = n;
        for (const std::size_t p : {2, 3, 5, 7})
            while (m % p == 0) m /= p;
        if (m == 1) return n;
    }
}

struct FftwFree {
    void operator()(void* p) const { fftw_free(p); }
};
template <class T>
using FftwArray = std::unique_ptr<T[], FftwFree>;

template <class T>
FftwArray<T> fftwArray(std::size_t n) {
    T* p = static_cast<T*>(fftw_malloc(sizeof(T) * n));
    if (p == nullptr) throw std::bad_alloc();
    return FftwArray<T>(p);
}

// FFTW's planner is not reentrant; executing a plan is.
std::mutex& plannerMutex() {
    static std::mutex m;
    return m;
}

struct Plan {
    fftw_plan plan;
    explicit Plan(fftw_plan p) : plan(p) {
        if (plan == nullptr) throw std::runtime_error("FFTW could not plan a transform");
    }
    ~Plan() {
        const std::lock_guard lock(plannerMutex());
        fftw_destroy_plan(plan);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
};

// What the plug-in estimate gives for independent values, in bits: for k = (bins - 1)^2 and
// n pairs, 2 n I (in nats) is about chi-squared with k degrees of freedom, mean k / (2n) and
// standard deviation sqrt(2k) / (2n).
double independentSpread(int bins, std::size_t n) {
    return (bins - 1) / (std::sqrt(2.0) * static_cast<double>(n)) / std::log(2.0);
}
double independentLevel(int bins, std::size_t n) {
    const double k = static_cast<double>(bins - 1) * (bins - 1);
    return k / (2.0 * static_cast<double>(n)) / std::log(2.0) + 4 * independentSpread(bins, n);
}

// The first minimum of the mutual information as it is computed, block by block. A minimum
// counts once the curve has risen past it by more than the estimate's spread for independent
// values and by more than 2 % of its fall from tau = 0: the histogram's cells make small
// ripples on the way down that are no minimum of the signal.
class MinimumScan {
  public:
    MinimumScan(int bins, std::size_t n) : bins_(bins), n_(n) {}
    // Takes mi[tau]; true once decided.
    bool take(const std::vector<double>& mi, std::size_t tau) {
        const std::size_t pairs = n_ - tau;
        if (mi[tau] <= independentLevel(bins_, pairs)) {
            independentAt_ = tau;
            return true;
        }
        if (best_ == 0 || mi[tau] < mi[best_]) {
            best_ = tau;
        } else if (mi[tau] > mi[best_] + riseNeeded(mi)) {
            found_ = true;
            return true;
        }
        return false;
    }
    bool found() const { return found_; }
    std::size_t minimum() const { return best_; }
    std::size_t independentAt() const { return independentAt_; }

  private:
    double riseNeeded(const std::vector<double>& mi) const {
        return std::max(4 * independentSpread(bins_, n_ - best_), 0.02 * (mi[0] - mi[best_]));
    }

    int bins_;
    std::size_t n_;
    std::size_t best_ = 0;
    std::size_t independentAt_ = 0;
    bool found_ = false;
};

}  // namespace

std::size_t delayBound(std::size_t n) { return std::min<std::size_t>(n / 4, 10000); }

int mutualInformationBins(std::size_t n) {
    const double bins = std::ceil(std::sqrt(static_cast<double>(n) / 5));
    return static_cast<int>(std::clamp(bins, 2.0, static_cast<double>(kMaximumDelayBins)));
}

std::vector<double> autocorrelation(std::span<const double> x, std::size_t maxLag) {
    const std::size_t n = x.size();
    maxLag = n == 0 ? 0 : std::min(maxLag, n - 1);
    std::vector<double> r(maxLag + 1, 0.0);
    if (n == 0) return r;
    const double mean = static_cast<double>(std::accumulate(x.begin(), x.end(), 0.0L) /
                                            static_cast<long double>(n));

    const std::size_t length = transformLength(n + maxLag);
    const std::size_t spectrum = length / 2 + 1;
    FftwArray<double> signal = fftwArray<double>(length);
    FftwArray<fftw_complex> freq = fftwArray<fftw_complex>(spectrum);
    std::unique_ptr<Plan> forward, backward;
    {
        const std::lock_guard lock(plannerMutex());
        const int len = static_cast<int>(length);
        forward = std::make_unique<Plan>(
            fftw_plan_dft_r2c_1d(len, signal.get(), freq.get(), FFTW_ESTIMATE));
        backward = std::make_unique<Plan>(
            fftw_plan_dft_c2r_1d(len, freq.get(), signal.get(), FFTW_ESTIMATE));
    }
    for (std::size_t i = 0; i < n; ++i) signal[i] = x[i] - mean;
    std::fill(signal.get() + n, signal.get() + length, 0.0);
    fftw_execute(forward->plan);
    for (std::size_t k = 0; k < spectrum; ++k) {
        freq[k][0] = freq[k][0] * freq[k][0] + freq[k][1] * freq[k][1];
        freq[k][1] = 0;
    }
    fftw_execute(backward->plan);
    const double zeroLag = signal[0];
    if (!(zeroLag > 0)) return r;
    for (std::size_t tau = 0; tau <= maxLag; ++tau) r[tau] = signal[tau] / zeroLag;
    r[0] = 1;
    return r;
}

std::vector<std::uint8_t> binIndices(std::span<const double> x, int bins) {
    std::vector<std::uint8_t> out(x.size(), 0);
    if (x.empty() || bins <= 1) return out;
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    const double min = *lo, max = *hi;
    // The edges min + k * step and max, the largest value in the last bin.
    const double step = (max - min) / bins;
    std::vector<double> edges(static_cast<std::size_t>(bins) + 1);
    for (int k = 0; k < bins; ++k) edges[static_cast<std::size_t>(k)] = k * step + min;
    edges.back() = max;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double v = x[i];
        int k = std::clamp(static_cast<int>((v - min) / step), 0, bins - 1);
        while (k + 1 < bins && v >= edges[static_cast<std::size_t>(k) + 1]) ++k;
        while (k > 0 && v < edges[static_cast<std::size_t>(k)]) --k;
        out[i] = static_cast<std::uint8_t>(k);
    }
    return out;
}

double mutualInformation(std::span<const std::uint8_t> binOf, int bins, std::size_t lag) {
    if (lag >= binOf.size()) return 0;
    const std::size_t n = binOf.size() - lag;
    const std::size_t b = static_cast<std::size_t>(bins);
    const std::size_t cells = b * b;
    // Four histograms filled in turn, so that a run of equal cells is not one chain of
    // increments each waiting for the last. The memory is kept per thread: a fresh megabyte
    // for every delay would cost its page faults each time.
    thread_local std::vector<std::uint32_t> h;
    h.assign(4 * cells, 0);
    const std::uint8_t* from = binOf.data();
    const std::uint8_t* to = binOf.data() + lag;
    std::size_t t = 0;
    for (; t + 4 <= n; t += 4) {
        ++h[from[t] * b + to[t]];
        ++h[cells + from[t + 1] * b + to[t + 1]];
        ++h[2 * cells + from[t + 2] * b + to[t + 2]];
        ++h[3 * cells + from[t + 3] * b + to[t + 3]];
    }
    for (; t < n; ++t) ++h[from[t] * b + to[t]];

    thread_local std::vector<std::uint64_t> rows, cols;
    rows.assign(b, 0);
    cols.assign(b, 0);
    for (std::size_t c = 0; c < cells; ++c) {
        h[c] += h[cells + c] + h[2 * cells + c] + h[3 * cells + c];
        rows[c / b] += h[c];
        cols[c % b] += h[c];
    }
    const double total = static_cast<double>(n);
    double mi = 0;
    for (std::size_t c = 0; c < cells; ++c) {
        if (h[c] == 0) continue;
        const double joint = h[c];
        mi += joint / total *
              std::log2(joint * total /
                        (static_cast<double>(rows[c / b]) * static_cast<double>(cols[c % b])));
    }
    return mi;
}

DelaySearch findDelay(std::span<const double> x) { return findDelay(x, delayBound(x.size())); }

DelaySearch findDelay(std::span<const double> x, std::size_t bound) {
    using Reason = DelayRefused::Reason;
    const std::size_t n = x.size();
    if (n < kMinimumDelayValues)
        throw DelayRefused(Reason::TooFewValues, "At least " + std::to_string(kMinimumDelayValues) +
                                                     " values are needed to find a delay.");
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    if (*lo == *hi)
        throw DelayRefused(Reason::Constant,
                           "The values are all the same: no delay can be found from them.");

    DelaySearch s;
    s.bound = std::clamp<std::size_t>(bound, 1, n / 2);
    s.bins = mutualInformationBins(n);
    s.autocorrelation = autocorrelation(x, s.bound);
    const std::vector<std::uint8_t> binOf = binIndices(x, s.bins);

    // The mutual information in blocks of delays computed side by side, each block twice
    // the last, until the scan decides.
    std::vector<double>& mi = s.mutualInformation;
    mi.push_back(mutualInformation(binOf, s.bins, 0));
    MinimumScan scan(s.bins, n);
    bool decided = false;
    for (std::size_t first = 1, block = 8; first <= s.bound && !decided;
         first += block, block = std::min<std::size_t>(2 * block, 512)) {
        const std::size_t last = std::min(s.bound, first + block - 1);
        mi.resize(last + 1);
        forEachPiece(last - first + 1, 1, [&](std::size_t a, std::size_t b) {
            for (std::size_t i = a; i < b; ++i)
                mi[first + i] = mutualInformation(binOf, s.bins, first + i);
        });
        for (std::size_t tau = first; tau <= last && !decided; ++tau) {
            decided = scan.take(mi, tau);
            if (decided) mi.resize(tau + 1);
        }
    }

    if (scan.found()) {
        s.delay = scan.minimum();
        s.rule = DelayRule::MutualInformationMinimum;
        return s;
    }
    s.rule = DelayRule::AutocorrelationZero;
    s.independentAt = scan.independentAt();
    for (std::size_t tau = 1; tau <= s.bound; ++tau) {
        if (s.autocorrelation[tau] <= 0) {
            s.delay = tau;
            return s;
        }
    }
    throw DelayRefused(Reason::NoneFound,
                       "No delay found up to " + std::to_string(s.bound) +
                           " samples: the mutual information has no minimum there and the "
                           "autocorrelation no zero. Type the delay.",
                       s.bound);
}

}  // namespace velkora
