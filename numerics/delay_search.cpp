#include "numerics/delay_search.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

// The mutual information, in bits, of the joint histogram h of `pairs` pairs over bins x bins
// cells (row: the bin of x(t), column: the bin of x(t + lag)).
double informationOf(std::span<const std::uint32_t> h, std::size_t bins, std::size_t pairs) {
    thread_local std::vector<std::uint64_t> rows, cols;
    rows.assign(bins, 0);
    cols.assign(bins, 0);
    for (std::size_t r = 0; r < bins; ++r) {
        const std::uint32_t* row = h.data() + r * bins;
        for (std::size_t c = 0; c < bins; ++c) {
            rows[r] += row[c];
            cols[c] += row[c];
        }
    }
    const double total = static_cast<double>(pairs);
    double mi = 0;
    for (std::size_t r = 0; r < bins; ++r) {
        const std::uint32_t* row = h.data() + r * bins;
        for (std::size_t c = 0; c < bins; ++c) {
            if (row[c] == 0) continue;
            const double joint = row[c];
            mi += joint / total *
                  std::log2(joint * total /
                            (static_cast<double>(rows[r]) * static_cast<double>(cols[c])));
        }
    }
    return mi;
}

// The histogram's memory is kept per thread: a fresh megabyte for every delay would cost its
// page faults each time.
std::vector<std::uint32_t>& histogram(std::size_t cells) {
    thread_local std::vector<std::uint32_t> h;
    h.assign(cells, 0);
    return h;
}

// The first delay at which the autocorrelation is no longer positive; 0 when it stays so.
std::size_t firstZero(const std::vector<double>& r) {
    for (std::size_t tau = 1; tau < r.size(); ++tau)
        if (r[tau] <= 0) return tau;
    return 0;
}

// The delays at which the mutual information is computed: every one up to the bound or, for a
// signal whose autocorrelation stays positive up to the bound (a drift, a random walk, a wave
// slower than the bound), where only a minimum of the mutual information can give a delay,
// every one up to kEveryDelayUpTo and then steps of 1/kEveryDelayUpTo of the delay. A minimum
// at a delay comes from how the signal changes over that delay, so a dip much narrower than
// its delay is not one to look for there; the steps keep a refusal of such a signal to a few
// hundred delays.
constexpr std::size_t kEveryDelayUpTo = 64;
std::vector<std::size_t> delaysToScan(std::size_t bound, bool sparse) {
    std::vector<std::size_t> delays;
    for (std::size_t tau = 1; tau <= bound;
         tau += sparse ? std::max<std::size_t>(1, tau / kEveryDelayUpTo) : 1)
        delays.push_back(tau);
    return delays;
}

// Computes mi[tau] for the delays in order, in blocks computed side by side (each block twice
// the last), and gives each to the scan until it decides. Returns how many delays it took.
std::size_t scanDelays(std::span<const std::size_t> delays, std::span<const std::uint8_t> binOf,
                       int bins, std::vector<double>& mi, MinimumScan& scan) {
    for (std::size_t first = 0, block = 8; first < delays.size();
         first += block, block = std::min<std::size_t>(2 * block, 512)) {
        const std::size_t last = std::min(delays.size(), first + block);
        forEachPiece(last - first, 1, [&](std::size_t a, std::size_t b) {
            for (std::size_t i = first + a; i < first + b; ++i)
                mi[delays[i]] = mutualInformation(binOf, bins, delays[i]);
        });
        for (std::size_t i = first; i < last; ++i)
            if (scan.take(mi, delays[i])) return i + 1;
    }
    return delays.size();
}

// The minimum found among stepped delays, looked for at every delay between the steps on
// either side of it: the first delay of the smallest mutual information there.
std::size_t refinedMinimum(std::span<const std::size_t> delays, std::size_t found,
                           std::span<const std::uint8_t> binOf, int bins, std::vector<double>& mi) {
    const std::size_t k = static_cast<std::size_t>(
        std::lower_bound(delays.begin(), delays.end(), found) - delays.begin());
    const std::size_t from = k > 0 ? delays[k - 1] : 1;
    const std::size_t to = k + 1 < delays.size() ? delays[k + 1] : found;
    forEachPiece(to - from + 1, 1, [&](std::size_t a, std::size_t b) {
        for (std::size_t tau = from + a; tau < from + b; ++tau)
            if (std::isnan(mi[tau])) mi[tau] = mutualInformation(binOf, bins, tau);
    });
    std::size_t best = from;
    for (std::size_t tau = from; tau <= to; ++tau)
        if (mi[tau] < mi[best]) best = tau;
    return best;
}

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
    // increments each waiting for the last.
    std::vector<std::uint32_t>& h = histogram(4 * cells);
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
    for (std::size_t c = 0; c < cells; ++c)
        h[c] += h[cells + c] + h[2 * cells + c] + h[3 * cells + c];
    return informationOf(std::span(h).first(cells), b, n);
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
    const std::size_t zero = firstZero(s.autocorrelation);
    const std::vector<std::size_t> delays = delaysToScan(s.bound, zero == 0);
    std::vector<double>& mi = s.mutualInformation;
    mi.assign(s.bound + 1, std::numeric_limits<double>::quiet_NaN());
    mi[0] = mutualInformation(binOf, s.bins, 0);
    MinimumScan scan(s.bins, n);
    const std::size_t taken = scanDelays(delays, binOf, s.bins, mi, scan);
    mi.resize(delays.empty() || taken == 0 ? 1 : delays[taken - 1] + 1);

    if (scan.found()) {
        s.delay = scan.minimum();
        if (zero == 0) s.delay = refinedMinimum(delays, s.delay, binOf, s.bins, mi);
        s.rule = DelayRule::MutualInformationMinimum;
        return s;
    }
    s.rule = DelayRule::AutocorrelationZero;
    s.independentAt = scan.independentAt();
    if (zero > 0) {
        s.delay = zero;
        return s;
    }
    throw DelayRefused(Reason::NoneFound,
                       "No delay found up to " + std::to_string(s.bound) +
                           " samples: the mutual information has no minimum there and the "
                           "autocorrelation no zero. Type the delay.",
                       s.bound);
}

}  // namespace velkora
