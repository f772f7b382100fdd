// A derivative that is only rounding noise is exactly 0, for both smoothings; a real one,
// however small beside the values, is kept.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "numerics/lsm.h"
#include "numerics/spline.h"

namespace {

struct Smoothed {
    velkora::Samples derivative;
    double absMax, derivAbsMax;
};

Smoothed smooth(bool useSpline, const std::vector<double>& y) {
    if (useSpline) {
        const velkora::SplineResult s = velkora::spline(y);
        return {s.derivative, s.absMax, s.derivAbsMax};
    }
    const velkora::LsmResult l = velkora::mnk(y, 7);
    return {l.derivative, l.absMax, l.derivAbsMax};
}

std::vector<double> constant(double v) { return std::vector<double>(1000, v); }

std::vector<double> withBump(double base, double bump) {
    std::vector<double> y(1000, base);
    y[400] += bump;
    return y;
}

// The same number of ups and downs about the middle: the least-squares line is flat.
std::vector<double> palindrome() {
    std::vector<double> y(999);
    for (std::size_t k = 0; k < y.size(); ++k) {
        const double d = static_cast<double>(k < 499 ? k : 998 - k);
        y[k] = 7.0 + 0.001 * std::sin(d);
    }
    return y;
}

std::vector<double> linear(double offset, double slope) {
    std::vector<double> y(1000);
    for (std::size_t k = 0; k < y.size(); ++k) y[k] = offset + slope * static_cast<double>(k);
    return y;
}

struct NoiseCase {
    std::string name;
    std::vector<double> y;
    bool isNoise;
    friend void PrintTo(const NoiseCase& c, std::ostream* os) { *os << c.name; }
};

}  // namespace

class DerivativeNoise : public testing::TestWithParam<std::tuple<bool, NoiseCase>> {};

TEST_P(DerivativeNoise, IsZeroOnlyWhenItIsRounding) {
    const auto& [useSpline, c] = GetParam();
    const Smoothed s = smooth(useSpline, c.y);
    if (c.isNoise) {
        EXPECT_EQ(s.derivAbsMax, 0.0);
        for (double d : s.derivative) ASSERT_EQ(d, 0.0);
    } else {  // how accurate it is, the tables of each smoothing check
        EXPECT_GT(s.derivAbsMax, 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Smoothings, DerivativeNoise,
    testing::Combine(testing::Bool(),
                     testing::Values(NoiseCase{"constant", constant(-42.5), true},
                                     NoiseCase{"large_constant", constant(1e9 + 0.5), true},
                                     NoiseCase{"one_ulp_bump", withBump(3.0, 0x1p-51), true},
                                     NoiseCase{"tiny_bump", withBump(3.0, 1e-7), false},
                                     NoiseCase{"slope_on_offset", linear(1e6, 1e-3), false},
                                     NoiseCase{"small_slope", linear(0, 1e-12), false})),
    [](const testing::TestParamInfo<DerivativeNoise::ParamType>& info) {
        return std::string(std::get<0>(info.param) ? "Spline_" : "Lsm_") +
               std::get<1>(info.param).name;
    });

// A linear column's derivative is its slope everywhere, not noise to be dropped.
TEST(DerivativeNoise, LinearColumnKeepsItsSlope) {
    const std::vector<double> y = linear(1e6, 1e-3);
    const velkora::LsmResult l = velkora::mnk(y, 7);
    for (double d : l.derivative) ASSERT_NEAR(d, 1e-3, 1e-9 * 1e-3);
    const velkora::SplineResult s = velkora::spline(y);
    for (double d : s.derivative) ASSERT_NEAR(d, 1e-3, 1e-6 * 1e-3);
}

// Less than an ulp of 1e9 per step, but over 100,000 steps the values rise by 0.01, some
// 84,000 ulp: a real slope of a long series, which the least squares keep.
TEST(DerivativeNoise, SlowTrendOfALongSeriesKeepsItsSlope) {
    std::vector<double> y(100000);
    for (std::size_t k = 0; k < y.size(); ++k) y[k] = 1e9 + 1e-7 * static_cast<double>(k);
    const velkora::LsmResult l = velkora::mnk(y, 7);
    for (double d : l.derivative) ASSERT_NEAR(d, 1e-7, 1e-9);
}

// A flat least-squares line: the slope left by rounding is dropped.
TEST(DerivativeNoise, FlatFitHasNoSlope) {
    const velkora::LsmResult l = velkora::mnk(palindrome(), 1);
    EXPECT_EQ(l.derivAbsMax, 0.0);
    for (double d : l.derivative) ASSERT_EQ(d, 0.0);
}
