// The delay of a delay embedding found from the signal itself: the first minimum of the
// average mutual information between x(t) and x(t + tau), or, when it has none, the first
// zero of the autocorrelation. Both curves are kept, so that a chart can show why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkora {

// The largest delay searched for a signal of n values: a quarter of it, at most 10,000.
std::size_t delayBound(std::size_t n);

// The histogram's bin count for n values: ceil(sqrt(n / 5)), at least 2 and at most 256, so
// that the joint histogram has five pairs a cell on average (Cellucci, Albano and Rapp, 2005).
inline constexpr int kMaximumDelayBins = 256;
int mutualInformationBins(std::size_t n);

// The normalised autocorrelation r(tau) = sum_t d(t) d(t + tau) / sum_t d(t)^2 of the
// deviations d from the mean, for tau = 0 .. maxLag, by FFT. A constant signal gives zeros.
std::vector<double> autocorrelation(std::span<const double> x, std::size_t maxLag);

// Each value's bin among `bins` equal bins from the smallest value to the largest (the largest
// value in the last bin).
std::vector<std::uint8_t> binIndices(std::span<const double> x, int bins);

// The average mutual information, in bits, between the bins of x(t) and of x(t + lag) over the
// values they share (t = 0 .. n - 1 - lag), estimated by the joint histogram.
double mutualInformation(std::span<const std::uint8_t> binOf, int bins, std::size_t lag);

// Why the delay is what it is.
enum class DelayRule {
    MutualInformationMinimum,  // the first minimum of the mutual information
    // No minimum: the mutual information fell to what independent values give (at
    // `independentAt`) or ran to the bound without one; the autocorrelation's first zero.
    AutocorrelationZero,
};

struct DelaySearch {
    std::size_t delay = 0;
    DelayRule rule = DelayRule::MutualInformationMinimum;
    std::size_t independentAt = 0;  // 0 when the mutual information stayed above that level
    std::size_t bound = 0;
    int bins = 0;
    // Bits, tau = 0 .. the last one computed; NaN at the delays stepped over (see findDelay).
    std::vector<double> mutualInformation;
    std::vector<double> autocorrelation;  // tau = 0 .. bound
};

// Why no delay could be found.
class DelayRefused : public std::invalid_argument {
  public:
    enum class Reason {
        TooFewValues,  // fewer than kMinimumValues
        Constant,      // every value the same
        NoneFound,     // no minimum of the mutual information, no zero of the autocorrelation
    };
    DelayRefused(Reason reason, const std::string& message, std::size_t bound = 0)
        : std::invalid_argument(message), reason_(reason), bound_(bound) {}
    Reason reason() const { return reason_; }
    std::size_t bound() const { return bound_; }  // the largest delay searched (NoneFound)

  private:
    Reason reason_;
    std::size_t bound_;
};

inline constexpr std::size_t kMinimumDelayValues = 8;

// Finds the delay of x within 1 .. bound (by default delayBound(x.size())). The mutual
// information is computed only as far as the decision needs. When the autocorrelation has no
// zero up to the bound, only a minimum of the mutual information can give a delay: it is then
// computed at every delay up to 64 and past that in steps of a 64th of the delay, and a
// minimum found there is looked for at every delay between the steps around it. Throws
// DelayRefused.
DelaySearch findDelay(std::span<const double> x);
DelaySearch findDelay(std::span<const double> x, std::size_t bound);

}  // namespace velkora
