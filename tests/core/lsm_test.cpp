#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "numerics/lsm.h"

using velkora::LsmResult;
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

double largestMagnitude(std::span<const double> v) {
    double m = 0;
    for (double x : v) m = std::max(m, std::fabs(x));
    return m;
}

// The least-squares polynomial by another method, in extended precision: the normal equations
// in the Chebyshev basis of s = (2k - (N-1)) / (N-1), solved by Gaussian elimination with
// partial pivoting. The Chebyshev basis keeps these equations well conditioned, and extended
// precision leaves some 3 more digits than the fit under test can have.
struct ExactFit {
    std::vector<double> values, derivative;
};

ExactFit chebyshevFit(const std::vector<double>& y, int degree) {
    using Real = long double;
    constexpr int maxTerms = 11;
    using Row = std::array<Real, maxTerms>;
    const std::size_t n = y.size();
    const int terms = degree + 1;
    const Real last = static_cast<Real>(n) - 1;
    const auto s = [&](std::size_t k) { return (2 * static_cast<Real>(k) - last) / last; };
    // T_0..T_degree at x, and their derivatives in x.
    const auto basis = [&](Real x, Row& t, Row& dt) {
        t[0] = 1, dt[0] = 0, t[1] = x, dt[1] = 1;
        for (int j = 1; j + 1 < terms; ++j) {
            t[j + 1] = 2 * x * t[j] - t[j - 1];
            dt[j + 1] = 2 * t[j] + 2 * x * dt[j] - dt[j - 1];
        }
    };
    const Real offset = y[0];  // fitting y - y[0] keeps an offset out of the sums
    std::array<std::array<Real, maxTerms + 1>, maxTerms> a{};
    Row t{}, dt{};
    for (std::size_t k = 0; k < n; ++k) {
        basis(s(k), t, dt);
        const Real v = static_cast<Real>(y[k]) - offset;
        for (int i = 0; i < terms; ++i) {
            for (int j = i; j < terms; ++j) a[i][j] += t[i] * t[j];
            a[i][terms] += t[i] * v;
        }
    }
    for (int i = 0; i < terms; ++i)
        for (int j = 0; j < i; ++j) a[i][j] = a[j][i];
    for (int col = 0; col < terms; ++col) {
        int pivot = col;
        for (int r = col + 1; r < terms; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        std::swap(a[col], a[pivot]);
        for (int r = col + 1; r < terms; ++r) {
            const Real f = a[r][col] / a[col][col];
            for (int j = col; j <= terms; ++j) a[r][j] -= f * a[col][j];
        }
    }
    Row c{};
    for (int i = terms - 1; i >= 0; --i) {
        Real sum = a[i][terms];
        for (int j = i + 1; j < terms; ++j) sum -= a[i][j] * c[j];
        c[i] = sum / a[i][i];
    }
    ExactFit fit{std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t k = 0; k < n; ++k) {
        basis(s(k), t, dt);
        Real value = offset, slope = 0;
        for (int j = 0; j < terms; ++j) value += c[j] * t[j], slope += c[j] * dt[j];
        fit.values[k] = static_cast<double>(value);
        fit.derivative[k] = static_cast<double>(slope * 2 / last);
    }
    return fit;
}

void expectWithin(std::span<const double> actual, std::span<const double> expected, double relative,
                  const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    const double tolerance = relative * largestMagnitude(expected);
    for (std::size_t k = 0; k < actual.size(); ++k)
        ASSERT_NEAR(actual[k], expected[k], tolerance) << what << "[" << k << "]";
}

using Maker = std::vector<double> (*)(std::size_t);

std::vector<double> line(std::size_t n) {
    std::vector<double> v(n);
    for (std::size_t k = 0; k < n; ++k) v[k] = 1.0 + 2.0 * static_cast<double>(k);
    return v;
}

std::vector<double> parabola(std::size_t n) {
    std::vector<double> v(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double x = static_cast<double>(k);
        v[k] = 3.0 - 0.5 * x + 0.25 * x * x;
    }
    return v;
}

// A sine of a few periods with noise: the shape the curves are drawn from.
std::vector<double> noisySine(std::size_t n) {
    std::vector<double> v = noise(n, n);
    const double step = 20.0 / static_cast<double>(std::max<std::size_t>(n, 2));
    for (std::size_t k = 0; k < n; ++k) v[k] = 5.0 * std::sin(step * static_cast<double>(k)) + v[k];
    return v;
}

std::vector<double> scaledNoise(std::size_t n, double offset, double scale) {
    std::vector<double> v = noisySine(n);
    for (double& x : v) x = offset + scale * x;
    return v;
}

std::vector<double> offset1e6(std::size_t n) { return scaledNoise(n, 1e6, 1.0); }
std::vector<double> offset1e9(std::size_t n) { return scaledNoise(n, 1e9, 1.0); }
// A constant with one sample raised by 1e-7: a small but real slope.
std::vector<double> tinyBump(std::size_t n) {
    std::vector<double> v(n, 3.0);
    v[n / 3] += 1e-7;
    return v;
}

std::vector<double> huge(std::size_t n) { return scaledNoise(n, 0.0, 1e300); }
std::vector<double> tiny(std::size_t n) { return scaledNoise(n, 0.0, 1e-300); }

struct AccuracyCase {
    std::string name;
    Maker make;
    std::size_t n;  // 0: m + 1 for each degree
    friend void PrintTo(const AccuracyCase& c, std::ostream* os) { *os << c.name; }
};

}  // namespace

class LsmIsTheLeastSquaresPolynomial : public testing::TestWithParam<AccuracyCase> {};

// Values within 1e-9 of the largest value and slopes within 1e-9 of the largest slope of the
// exact fit, at every degree; the scales are those of the arrays. A slope within a few ulp of
// the values' scale is rounding noise and comes back as 0.
TEST_P(LsmIsTheLeastSquaresPolynomial, AtEveryDegree) {
    const AccuracyCase& c = GetParam();
    for (int m = 1; m <= 10; ++m) {
        SCOPED_TRACE("degree " + std::to_string(m));
        const std::vector<double> y = c.make(c.n == 0 ? std::size_t(m) + 1 : c.n);
        const LsmResult fit = mnk(y, m);
        const int degree = std::min(m, static_cast<int>(y.size()) - 1);
        EXPECT_EQ(fit.degree, degree);
        if (degree == 0) {  // one sample: itself, with no slope
            EXPECT_TRUE(std::ranges::equal(fit.values, y));
            EXPECT_EQ(fit.derivative, velkora::Samples{0.0});
        } else {
            const ExactFit exact = chebyshevFit(y, degree);
            expectWithin(fit.values, exact.values, 1e-9, "values");
            if (fit.derivAbsMax > 0) {
                expectWithin(fit.derivative, exact.derivative, 1e-9, "derivative");
            } else {  // dropped as rounding noise: it must have been no more than that
                const double ulp = std::nextafter(fit.absMax, INFINITY) - fit.absMax;
                EXPECT_LE(largestMagnitude(exact.derivative), 8 * ulp);
            }
        }
        EXPECT_EQ(fit.absMax, largestMagnitude(fit.values));
        EXPECT_EQ(fit.derivAbsMax, largestMagnitude(fit.derivative));
    }
}

std::vector<AccuracyCase> accuracyCases() {
    std::vector<AccuracyCase> cases;
    const std::vector<std::pair<std::string, Maker>> shapes{{"line", line},
                                                            {"parabola", parabola},
                                                            {"noisy_sine", noisySine},
                                                            {"offset_1e6", offset1e6},
                                                            {"offset_1e9", offset1e9},
                                                            {"scaled_1e300", huge},
                                                            {"scaled_1e-300", tiny},
                                                            {"tiny_bump", tinyBump}};
    for (const auto& [name, make] : shapes) {
        for (std::size_t n : {2, 3, 400, 65535})
            cases.push_back({name + "_" + std::to_string(n), make, n});
        cases.push_back({name + "_interpolating", make, 0});
    }
    cases.push_back({"noisy_sine_1000000", noisySine, 1000000});
    cases.push_back({"offset_1e9_1000000", offset1e9, 1000000});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lsm, LsmIsTheLeastSquaresPolynomial, testing::ValuesIn(accuracyCases()),
                         [](const testing::TestParamInfo<AccuracyCase>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', 'm');
                             return name;
                         });

// Polynomials of the fitted degree or less come back as they are, whatever the degree asked.
TEST(Lsm, PolynomialsAreReproduced) {
    for (int m = 1; m <= 10; ++m) {
        SCOPED_TRACE("degree " + std::to_string(m));
        const LsmResult fit = mnk(line(1000), m);
        for (std::size_t k = 0; k < 1000; ++k) {
            ASSERT_NEAR(fit.values[k], 1.0 + 2.0 * static_cast<double>(k), 1e-9 * 2000) << k;
            ASSERT_NEAR(fit.derivative[k], 2.0, 1e-9 * 2) << k;
        }
        if (m < 2) continue;
        const LsmResult p = mnk(parabola(1000), m);
        for (std::size_t k = 0; k < 1000; ++k)
            ASSERT_NEAR(p.derivative[k], -0.5 + 0.5 * static_cast<double>(k), 1e-9 * 500) << k;
    }
}

// A line of whole numbers with degree 1: the data and its slope, to a few units in the last
// place; the scales are the arrays' largest magnitudes.
TEST(Lsm, WholeNumberLinesAreReproduced) {
    struct Case {
        std::vector<double> y;
        double slope;
    };
    for (const Case& c : {Case{{1, 3, 5, 7, 9}, 2}, Case{{0, 1, 2}, 1}, Case{{7, 4, 1, -2}, -3}}) {
        const LsmResult fit = mnk(c.y, 1);
        for (std::size_t k = 0; k < c.y.size(); ++k) {
            EXPECT_NEAR(fit.values[k], c.y[k], 4 * std::numeric_limits<double>::epsilon() * 9) << k;
            EXPECT_NEAR(fit.derivative[k], c.slope, 4 * std::numeric_limits<double>::epsilon() * 2)
                << k;
        }
        EXPECT_EQ(fit.absMax, largestMagnitude(fit.values));
        EXPECT_EQ(fit.derivAbsMax, largestMagnitude(fit.derivative));
    }
}

struct ShortCase {
    std::size_t n;
    int m;
    friend void PrintTo(const ShortCase& c, std::ostream* os) {
        *os << "N=" << c.n << " m=" << c.m;
    }
};

class LsmThroughEveryValue : public testing::TestWithParam<ShortCase> {};

// With N <= m + 1 the fit is of degree N - 1 and passes through every value.
TEST_P(LsmThroughEveryValue, WhenSamplesDoNotOutnumberUnknowns) {
    const auto [n, m] = GetParam();
    const std::vector<double> y = noise(n, 99 + n);
    const LsmResult fit = mnk(y, m);
    EXPECT_EQ(fit.degree, static_cast<int>(std::min<std::size_t>(m, n - 1)));
    expectWithin(fit.values, y, 1e-12, "values");
    for (double d : fit.derivative) EXPECT_TRUE(std::isfinite(d));
}

INSTANTIATE_TEST_SUITE_P(Lsm, LsmThroughEveryValue,
                         testing::Values(ShortCase{2, 1}, ShortCase{4, 3}, ShortCase{8, 7},
                                         ShortCase{11, 10}, ShortCase{1, 10}, ShortCase{2, 10},
                                         ShortCase{5, 7}, ShortCase{10, 10}),
                         [](const testing::TestParamInfo<ShortCase>& info) {
                             return "N" + std::to_string(info.param.n) + "_m" +
                                    std::to_string(info.param.m);
                         });

TEST(Lsm, CallingTwiceLeavesOnlyTheSecondFit) {
    const std::vector<double> y = noisySine(300);
    const LsmResult first = mnk(y, 9);
    const LsmResult second = mnk(y, 2);
    const ExactFit exact = chebyshevFit(y, 2);
    EXPECT_EQ(second.degree, 2);
    expectWithin(second.values, exact.values, 1e-12, "values");
    EXPECT_NE(first.values, second.values);
}

TEST(Lsm, SingleValueIsAConstantWithZeroSlope) {
    const LsmResult fit = mnk(std::vector<double>{-3.5}, 7);
    EXPECT_EQ(fit.values, (velkora::Samples{-3.5}));
    EXPECT_EQ(fit.derivative, (velkora::Samples{0.0}));
    EXPECT_EQ(fit.absMax, 3.5);
    EXPECT_EQ(fit.derivAbsMax, 0.0);
}

TEST(Lsm, EmptySeriesGivesEmptyOutputs) {
    const LsmResult fit = mnk({}, 3);
    EXPECT_TRUE(fit.values.empty());
    EXPECT_TRUE(fit.derivative.empty());
    EXPECT_EQ(fit.absMax, 0.0);
    EXPECT_EQ(fit.derivAbsMax, 0.0);
}

// Data at the end of the double range: the fit stays finite and close to the data, saturating
// where the polynomial itself would leave the range.
TEST(Lsm, ValuesAtTheEndOfTheDoubleRangeStayFinite) {
    const double big = std::numeric_limits<double>::max();
    for (const std::vector<double>& y : {std::vector<double>{1.5e308, 1.6e308, 1.7e308, 1.6e308},
                                         std::vector<double>{big, -big, big, -big, big}}) {
        for (int m = 1; m <= 10; ++m) {
            const LsmResult fit = mnk(y, m);
            ASSERT_EQ(fit.values.size(), y.size());
            for (std::size_t k = 0; k < y.size(); ++k) {
                EXPECT_TRUE(std::isfinite(fit.values[k])) << k;
                EXPECT_TRUE(std::isfinite(fit.derivative[k])) << k;
            }
            EXPECT_TRUE(std::isfinite(fit.absMax));
            EXPECT_TRUE(std::isfinite(fit.derivAbsMax));
        }
    }
    const LsmResult fit = mnk(std::vector<double>{1.5e308, 1.6e308, 1.7e308, 1.6e308}, 2);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(fit.values[k], 1.6e308, 0.11e308) << k;
}

TEST(Lsm, DegreeOutsideOneToTenIsRefused) {
    EXPECT_THROW(mnk(std::vector<double>{1, 2, 3}, 0), std::invalid_argument);
    EXPECT_THROW(mnk(std::vector<double>{1, 2, 3}, 11), std::invalid_argument);
}
