#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "numerics/delay_search.h"

using namespace velkora;

namespace {

// A reference file of tests/core/delay_fixtures: "# ..." comments, then named lists, each a
// line "name count" and its values one a line.
std::map<std::string, std::vector<double>> readFixture(const std::string& name) {
    const std::string path =
        std::string(VELKORA_SOURCE_DIR) + "/tests/core/delay_fixtures/" + name + ".txt";
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::map<std::string, std::vector<double>> lists;
    std::string key;
    while (in >> key) {
        if (key[0] == '#') {
            std::getline(in, key);
            continue;
        }
        std::size_t count = 0;
        in >> count;
        std::vector<double>& v = lists[key];
        v.resize(count);
        for (double& d : v) in >> d;
    }
    return lists;
}

struct DelayCase {
    const char* fixture;
    std::size_t low, high;  // where the literature puts the delay, in samples
};

class DelayReference : public testing::TestWithParam<DelayCase> {};

}  // namespace

// The estimates agree with numpy's histogram2d and correlate, and the delay is where the
// literature puts it: a quarter period of a sine, 0.1 to 0.2 time units of the Lorenz x; white
// noise has no dependence to have a minimum and falls back to the autocorrelation.
TEST_P(DelayReference, AgreesWithNumpy) {
    const DelayCase& c = GetParam();
    auto ref = readFixture(c.fixture);
    const std::vector<double>& x = ref["values"];
    ASSERT_FALSE(x.empty());

    const int bins = mutualInformationBins(x.size());
    EXPECT_EQ(bins, static_cast<int>(ref["bins"].at(0)));
    const std::vector<std::uint8_t> binOf = binIndices(x, bins);
    const std::vector<double>& mi = ref["mutual_information"];
    for (std::size_t tau = 0; tau < mi.size(); ++tau)
        EXPECT_NEAR(mutualInformation(binOf, bins, tau), mi[tau], 1e-12) << "tau " << tau;

    const std::vector<double>& acf = ref["autocorrelation"];
    const std::vector<double> r = autocorrelation(x, acf.size() - 1);
    ASSERT_EQ(r.size(), acf.size());
    for (std::size_t tau = 0; tau < acf.size(); ++tau)
        EXPECT_NEAR(r[tau], acf[tau], 1e-12) << "tau " << tau;

    const DelaySearch s = findDelay(x);
    EXPECT_EQ(s.delay, static_cast<std::size_t>(ref["delay"].at(0)));
    const bool minimum = ref["rule"].at(0) == 1;
    EXPECT_EQ(s.rule,
              minimum ? DelayRule::MutualInformationMinimum : DelayRule::AutocorrelationZero);
    EXPECT_EQ(s.independentAt, static_cast<std::size_t>(ref["independent_at"].at(0)));
    EXPECT_EQ(s.bound, x.size() / 4);
    // Computed only as far as the decision needed, and the same values as one by one.
    ASSERT_EQ(s.mutualInformation.size(), mi.size());
    for (std::size_t tau = 0; tau < mi.size(); ++tau)
        EXPECT_NEAR(s.mutualInformation[tau], mi[tau], 1e-12) << "tau " << tau;
    EXPECT_EQ(s.autocorrelation.size(), s.bound + 1);
    EXPECT_GE(s.delay, c.low);
    EXPECT_LE(s.delay, c.high);
}

INSTANTIATE_TEST_SUITE_P(Signals, DelayReference,
                         testing::Values(DelayCase{"sine", 21, 29}, DelayCase{"lorenz", 10, 20},
                                         DelayCase{"noise", 1, 10}),
                         [](const auto& info) { return std::string(info.param.fixture); });

// The transform is padded far enough that no lag wraps around: every lag of a short odd-length
// signal against the direct sum.
TEST(Autocorrelation, EveryLagAgainstTheDirectSum) {
    std::vector<double> x;
    for (int i = 0; i < 37; ++i) x.push_back(std::sin(0.7 * i) + 0.01 * i * i);
    const std::vector<double> r = autocorrelation(x, 1000);
    ASSERT_EQ(r.size(), x.size());
    long double mean = 0;
    for (double v : x) mean += v;
    mean /= x.size();
    long double zero = 0;
    for (double v : x) zero += (v - mean) * (v - mean);
    for (std::size_t tau = 0; tau < x.size(); ++tau) {
        long double sum = 0;
        for (std::size_t t = 0; t + tau < x.size(); ++t) sum += (x[t] - mean) * (x[t + tau] - mean);
        EXPECT_NEAR(r[tau], static_cast<double>(sum / zero), 1e-13) << "tau " << tau;
    }
}

TEST(MutualInformationBins, FromTheLength) {
    EXPECT_EQ(mutualInformationBins(8), 2);
    EXPECT_EQ(mutualInformationBins(2000), 20);
    EXPECT_EQ(mutualInformationBins(2001), 21);
    EXPECT_EQ(mutualInformationBins(100'000'000), kMaximumDelayBins);
    // The largest value lands in the last bin, the smallest in the first.
    const std::vector<std::uint8_t> b = binIndices(std::vector<double>{3, -1, 1, 2.999}, 4);
    EXPECT_EQ(b, (std::vector<std::uint8_t>{3, 0, 2, 3}));
}

TEST(FindDelay, RefusesWhatHasNoDelay) {
    using Reason = DelayRefused::Reason;
    std::vector<double> slow(4000);
    for (std::size_t i = 0; i < slow.size(); ++i) slow[i] = std::sin(2 * M_PI * i / 1000.0);
    const struct {
        const char* name;
        std::vector<double> values;
        std::size_t bound;
        Reason reason;
    } cases[] = {
        {"constant", std::vector<double>(1000, 4.5), 250, Reason::Constant},
        {"too short", {1, 2, 3, 4, 3, 2, 1}, 1, Reason::TooFewValues},
        {"a slow sine searched to 5 samples", slow, 5, Reason::NoneFound},
    };
    for (const auto& c : cases) {
        try {
            findDelay(c.values, c.bound);
            ADD_FAILURE() << c.name << ": no refusal";
        } catch (const DelayRefused& e) {
            EXPECT_EQ(e.reason(), c.reason) << c.name;
            EXPECT_NE(std::string(e.what()), "") << c.name;
        }
    }
}

namespace {

double uniformNoise(std::uint64_t& seed) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 11) * 0x1p-52 - 1.0;
}

}  // namespace

// A signal whose autocorrelation stays positive to the bound can only get its delay from a
// minimum of the mutual information. A random walk has none and is refused, having looked at
// a few hundred delays of the 10,000; a wave on a strong drift has one, found at a delay where
// the mutual information is lower than at both neighbours, every value the one the histogram
// of that delay gives.
TEST(FindDelay, APositiveAutocorrelationLooksForAMinimumOnly) {
    std::vector<double> walk(200'000);
    std::uint64_t seed = 13;
    double level = 0;
    for (double& v : walk) v = level += uniformNoise(seed);
    ASSERT_GT(autocorrelation(walk, 10'000).back(), 0);
    try {
        findDelay(walk, 10'000);
        ADD_FAILURE() << "a random walk got a delay";
    } catch (const DelayRefused& e) {
        EXPECT_EQ(e.reason(), DelayRefused::Reason::NoneFound);
        EXPECT_EQ(e.bound(), 10'000u);
    }

    std::vector<double> drifting(100'000);
    for (std::size_t t = 0; t < drifting.size(); ++t)
        drifting[t] = 0.01 * static_cast<double>(t) + 40 * std::sin(2 * M_PI * t / 6000.0);
    const DelaySearch s = findDelay(drifting, 10'000);
    ASSERT_GT(s.autocorrelation.back(), 0);
    ASSERT_EQ(s.rule, DelayRule::MutualInformationMinimum);
    EXPECT_GT(s.delay, 64u);
    const std::vector<std::uint8_t> binOf = binIndices(drifting, s.bins);
    std::size_t computed = 0;
    for (std::size_t tau = 0; tau < s.mutualInformation.size(); ++tau) {
        if (std::isnan(s.mutualInformation[tau])) continue;
        ++computed;
        EXPECT_EQ(s.mutualInformation[tau], mutualInformation(binOf, s.bins, tau)) << tau;
    }
    EXPECT_LT(computed, s.mutualInformation.size() / 2) << s.delay;
    for (const std::size_t tau : {s.delay - 1, s.delay + 1})
        EXPECT_LT(s.mutualInformation[s.delay], mutualInformation(binOf, s.bins, tau)) << tau;
}
