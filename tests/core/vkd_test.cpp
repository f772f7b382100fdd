#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/vkd.h"

TEST(Vkd, ExtremesOfOneValue) {
    const std::vector<double> v{-2.5};
    EXPECT_EQ(vkd::maxAbs(v), 2.5);
    EXPECT_EQ(vkd::max(v), -2.5);
    EXPECT_EQ(vkd::min(v), -2.5);
}

// The extremes are found wherever they stand, in every lane of the search and in its tail.
TEST(Vkd, ExtremesAtEveryPosition) {
    for (std::size_t n = 1; n <= 11; ++n) {
        for (std::size_t at = 0; at < n; ++at) {
            std::vector<double> v(n, 0.5);
            v[at] = -9.0;
            EXPECT_EQ(vkd::maxAbs(v), 9.0) << n << " " << at;
            EXPECT_EQ(vkd::min(v), -9.0) << n << " " << at;
            v[at] = 9.0;
            EXPECT_EQ(vkd::max(v), 9.0) << n << " " << at;
        }
    }
}

TEST(Vkd, NormalisedExtremesAreExactlyPlusMinusOne) {
    const std::vector<double> v{0.3, -7.25, 4.0, 7.0};
    const double scale = vkd::maxAbs(v);
    EXPECT_EQ(Normir(v.data(), 1, scale), -1.0);
    const double hi = vkd::max(v), lo = vkd::min(v);
    EXPECT_EQ(NormirMM(v.data(), 1, hi, lo), -1.0);
    EXPECT_EQ(NormirMM(v.data(), 3, hi, lo), 1.0);
}

TEST(Vkd, DegenerateScalesGiveZeroNotNaN) {
    const std::vector<double> zeros{0.0, 0.0};
    EXPECT_EQ(Normir(zeros.data(), 0, vkd::maxAbs(zeros)), 0.0);
    const std::vector<double> constant{3.0, 3.0};
    EXPECT_EQ(NormirMM(constant.data(), 1, 3.0, 3.0), 0.0);
    const std::vector<double> tiny{1e308};
    EXPECT_TRUE(std::isfinite(Normir(tiny.data(), 0, 1e-308)));
    EXPECT_EQ(Maxa(nullptr, 0), 0.0);
}

TEST(Vkd, TextCleanUps) {
    EXPECT_EQ(vkd::removeSpaces(" 1 2,5 "), "12,5");
    EXPECT_EQ(vkd::removeSpaces("    "), "");
    EXPECT_EQ(vkd::pointToSeparator("1.5e3", ','), "1,5e3");
    EXPECT_EQ(vkd::pointToSeparator("15", ','), "15");
    EXPECT_EQ(vkd::pointToSeparator("1.5", '.'), "1.5");
}
