#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "numerics/lsm.h"
#include "tests/core/lsm_oracle.h"

using velkora::mnk;

namespace {

// Deterministic noise in [-1, 1) from a 64-bit linear congruential generator.
std::vector<double> noise(std::size_t n, std::uint64_t seed) {
    std::vector<double> v(n);
    for (double& x : v) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        x = static_cast<double>(seed >> 11) * 0x1p-52 - 1.0;
    }
    return v;
}

std::vector<double> line(std::size_t n) {
    std::vector<double> v(n);
    for (std::size_t k = 0; k < n; ++k) v[k] = 1.0 + 2.0 * static_cast<double>(k);
    return v;
}

std::vector<double> noisyCurve(std::size_t n) {
    std::vector<double> v = noise(n, n);
    for (std::size_t k = 0; k < n; ++k) v[k] = 5.0 * std::sin(0.01 * static_cast<double>(k)) + v[k];
    return v;
}

std::vector<double> largeOffset(std::size_t n) {
    std::vector<double> v = noise(n, 7 * n + 1);
    for (double& x : v) x = 1.0e9 + 3.0 * x;
    return v;
}

std::vector<double> constant(std::size_t n) { return std::vector<double>(n, -42.5); }

struct BitCase {
    std::string name;
    std::vector<double> (*make)(std::size_t);
    std::size_t n;
    int m;
    friend void PrintTo(const BitCase& c, std::ostream* os) { *os << c.name; }
};

void expectSameBits(const std::vector<double>& actual, const std::vector<double>& expected,
                    const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < actual.size(); ++k) {
        ASSERT_TRUE(std::isfinite(expected[k])) << what << "[" << k << "] of the oracle";
        ASSERT_EQ(std::bit_cast<std::uint64_t>(actual[k]),
                  std::bit_cast<std::uint64_t>(expected[k]))
            << what << "[" << k << "]: " << actual[k] << " vs " << expected[k];
    }
}

}  // namespace

class LsmMatchesLiteralAlgorithm : public testing::TestWithParam<BitCase> {};

TEST_P(LsmMatchesLiteralAlgorithm, ToTheLastBit) {
    const BitCase& c = GetParam();
    const std::vector<double> y = c.make(c.n);
    const lsm_oracle::Fit expected = lsm_oracle::literalFit(y, c.m);
    const velkora::LsmResult actual = mnk(y, c.m);

    EXPECT_EQ(actual.degree, c.m);
    expectSameBits(actual.values, expected.values, "values");
    expectSameBits(actual.derivative, expected.derivative, "derivative");
    EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.absMax),
              std::bit_cast<std::uint64_t>(expected.absMax));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.derivAbsMax),
              std::bit_cast<std::uint64_t>(expected.derivAbsMax));
    // At k = 0 every power but the zeroth vanishes: the value is c[0], the slope c[1].
    EXPECT_EQ(actual.values[0], expected.coefficients[0]);
    EXPECT_EQ(actual.derivative[0], expected.coefficients[1]);
}

std::vector<BitCase> bitCases() {
    std::vector<BitCase> cases;
    for (int m = 1; m <= 10; ++m) {
        const std::string deg = "_m" + std::to_string(m);
        cases.push_back({"line_1000" + deg, line, 1000, m});
        cases.push_back({"noisy_1000" + deg, noisyCurve, 1000, m});
        cases.push_back({"offset_1000" + deg, largeOffset, 1000, m});
        cases.push_back({"noisy_interpolating" + deg, noisyCurve, std::size_t(m) + 1, m});
    }
    for (int m : {1, 3, 7, 10}) {
        const std::string deg = "_m" + std::to_string(m);
        cases.push_back({"noisy_100000" + deg, noisyCurve, 100000, m});
        cases.push_back({"constant_5000" + deg, constant, 5000, m});
    }
    cases.push_back({"line_2_m1", line, 2, 1});
    cases.push_back({"offset_65535_m10", largeOffset, 65535, 10});
    cases.push_back({"line_100000_m10", line, 100000, 10});
    // Long enough to be evaluated on several threads, in odd-sized parts.
    cases.push_back({"noisy_200001_m10", noisyCurve, 200001, 10});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lsm, LsmMatchesLiteralAlgorithm, testing::ValuesIn(bitCases()),
                         [](const testing::TestParamInfo<BitCase>& info) {
                             return info.param.name;
                         });

TEST(Lsm, StraightLineIsReproducedExactly) {
    const velkora::LsmResult fit = mnk({1, 3, 5, 7, 9}, 1);
    EXPECT_EQ(fit.values, (std::vector<double>{1, 3, 5, 7, 9}));
    EXPECT_EQ(fit.derivative, (std::vector<double>(5, 2.0)));
    EXPECT_EQ(fit.absMax, 9.0);
    EXPECT_EQ(fit.derivAbsMax, 2.0);
}

TEST(Lsm, ZeroOneTwoExample) {
    const velkora::LsmResult fit = mnk({0, 1, 2}, 1);
    EXPECT_EQ(fit.values, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(fit.derivative, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(fit.absMax, 2.0);
    EXPECT_EQ(fit.derivAbsMax, 1.0);
}

class LsmInterpolates : public testing::TestWithParam<int> {};

// With N = m + 1 the polynomial passes through every value. The normal equations in the raw
// index scale lose about 1.4 decimal digits per degree (a few per cent at degree 10), so the
// tolerance grows with the degree.
TEST_P(LsmInterpolates, WhenSamplesEqualUnknowns) {
    const int m = GetParam();
    const std::vector<double> y = noise(std::size_t(m) + 1, 99);
    const velkora::LsmResult fit = mnk(y, m);
    const double tolerance = std::pow(10.0, -15.0 + 1.4 * m);
    ASSERT_EQ(fit.values.size(), y.size());
    for (std::size_t k = 0; k < y.size(); ++k) EXPECT_NEAR(fit.values[k], y[k], tolerance) << k;
}

INSTANTIATE_TEST_SUITE_P(Lsm, LsmInterpolates, testing::Range(1, 11));

// Fewer samples than unknowns: the fit drops to the highest degree the samples determine,
// exactly as the algorithm computes that degree.
struct ShortCase {
    std::size_t n;
    int m;
    friend void PrintTo(const ShortCase& c, std::ostream* os) {
        *os << "N=" << c.n << " m=" << c.m;
    }
};

class LsmShortSeries : public testing::TestWithParam<ShortCase> {};

TEST_P(LsmShortSeries, FitsDegreeNMinusOne) {
    const auto [n, m] = GetParam();
    const std::vector<double> y = noisyCurve(n);
    const velkora::LsmResult fit = mnk(y, m);
    const lsm_oracle::Fit expected = lsm_oracle::literalFit(y, static_cast<int>(n) - 1);
    EXPECT_EQ(fit.degree, static_cast<int>(n) - 1);
    expectSameBits(fit.values, expected.values, "values");
    expectSameBits(fit.derivative, expected.derivative, "derivative");
    EXPECT_TRUE(std::isfinite(fit.absMax));
    EXPECT_TRUE(std::isfinite(fit.derivAbsMax));
}

INSTANTIATE_TEST_SUITE_P(Lsm, LsmShortSeries,
                         testing::Values(ShortCase{1, 1}, ShortCase{1, 10}, ShortCase{2, 2},
                                         ShortCase{2, 10}, ShortCase{5, 7}, ShortCase{10, 10}),
                         [](const testing::TestParamInfo<ShortCase>& info) {
                             return "N" + std::to_string(info.param.n) + "_m" +
                                    std::to_string(info.param.m);
                         });

TEST(Lsm, SingleValueIsAConstantWithZeroSlope) {
    const velkora::LsmResult fit = mnk({-3.5}, 7);
    EXPECT_EQ(fit.values, (std::vector<double>{-3.5}));
    EXPECT_EQ(fit.derivative, (std::vector<double>{0.0}));
    EXPECT_EQ(fit.absMax, 3.5);
    EXPECT_EQ(fit.derivAbsMax, 0.0);
}

TEST(Lsm, EmptySeriesGivesEmptyOutputs) {
    const velkora::LsmResult fit = mnk({}, 3);
    EXPECT_TRUE(fit.values.empty());
    EXPECT_TRUE(fit.derivative.empty());
    EXPECT_EQ(fit.absMax, 0.0);
    EXPECT_EQ(fit.derivAbsMax, 0.0);
}

// Sums that overflow the double range would give infinities; the fit falls back to a lower
// degree and finally to the mean, which stays finite.
TEST(Lsm, ValuesNearTheDoubleLimitStayFinite) {
    const std::vector<double> y{1.5e308, 1.6e308, 1.7e308, 1.6e308};
    const velkora::LsmResult fit = mnk(y, 2);
    ASSERT_EQ(fit.values.size(), y.size());
    for (std::size_t k = 0; k < y.size(); ++k) {
        EXPECT_TRUE(std::isfinite(fit.values[k])) << k;
        EXPECT_NEAR(fit.values[k], 1.6e308, 0.11e308) << k;
        EXPECT_TRUE(std::isfinite(fit.derivative[k])) << k;
    }
    EXPECT_TRUE(std::isfinite(fit.absMax));
}

TEST(Lsm, DegreeOutsideOneToTenIsRefused) {
    EXPECT_THROW(mnk({1, 2, 3}, 0), std::invalid_argument);
    EXPECT_THROW(mnk({1, 2, 3}, 11), std::invalid_argument);
}
