#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/spline.h"
#include "numerics/spline_memory.h"

using velkora::spline;
using velkora::SplineResult;
using velkora::detail::F3;
using velkora::detail::F3p;
using velkora::detail::SetSystem3D;

namespace {

std::vector<double> noisy(std::size_t n, double offset = 0.0) {
    std::vector<double> v(n);
    std::uint64_t seed = n;
    for (std::size_t k = 0; k < n; ++k) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double r = static_cast<double>(seed >> 11) * 0x1p-52 - 1.0;
        v[k] = offset + 4.0 * std::sin(0.3 * static_cast<double>(k)) + r;
    }
    return v;
}

// An independent natural cubic spline in the textbook form: the second derivatives M at the
// knots solve M[i-1] + 4 M[i] + M[i+1] = 6 (y[i+1] - 2 y[i] + y[i-1]) with M at both ends 0
// (Thomas algorithm, extended precision), and each interval is the cubic of its two end values
// and end curvatures.
class NaturalSpline {
  public:
    explicit NaturalSpline(const std::vector<double>& y) : y_(y.begin(), y.end()), m_(y.size()) {
        const std::size_t n = y.size();
        if (n < 3) return;
        std::vector<long double> cp(n), dp(n);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const long double rhs = 6 * (y_[i + 1] - 2 * y_[i] + y_[i - 1]);
            const long double denom = 4 - (i > 1 ? cp[i - 1] : 0);
            cp[i] = 1 / denom;
            dp[i] = (rhs - (i > 1 ? dp[i - 1] : 0)) / denom;
        }
        for (std::size_t i = n - 2; i >= 1; --i) m_[i] = dp[i] - cp[i] * m_[i + 1];
    }
    long double value(long double x) const {
        const auto [i, l, r] = locate(x);
        return m_[i - 1] * r * r * r / 6 + m_[i] * l * l * l / 6 + (y_[i - 1] - m_[i - 1] / 6) * r +
               (y_[i] - m_[i] / 6) * l;
    }
    long double slope(long double x) const {
        const auto [i, l, r] = locate(x);
        return -m_[i - 1] * r * r / 2 + m_[i] * l * l / 2 - (y_[i - 1] - m_[i - 1] / 6) +
               (y_[i] - m_[i] / 6);
    }

  private:
    struct Place {
        std::size_t interval;
        long double fromLeft, toRight;
    };
    Place locate(long double x) const {
        std::size_t i = static_cast<std::size_t>(std::ceil(x));
        if (i < 1) i = 1;
        return {i, x - (i - 1), i - x};
    }
    std::vector<long double> y_, m_;
};

long double maxAbs(std::span<const double> v) {
    long double m = 0;
    for (double x : v) m = std::max(m, std::fabs(static_cast<long double>(x)));
    return m;
}

// The outputs every spline must satisfy: 50 sub-points per interval, arrays of exactly that
// size and no spare capacity, every knot y[i] found exactly at index 50 i - 1.
void expectShape(const SplineResult& s, const std::vector<double>& y) {
    const std::size_t expected = 50 * (y.size() - 1);
    ASSERT_EQ(s.pointCount, expected);
    ASSERT_EQ(s.values.size(), expected);
    ASSERT_EQ(s.derivative.size(), expected);
    EXPECT_EQ(s.values.capacity(), expected);
    EXPECT_EQ(s.derivative.capacity(), expected);
    for (std::size_t i = 1; i < y.size(); ++i) ASSERT_EQ(s.values[50 * i - 1], y[i]) << i;
}

struct OracleCase {
    std::string name;
    std::vector<double> y;
    friend void PrintTo(const OracleCase& c, std::ostream* os) { *os << c.name; }
};

}  // namespace

class SplineMatchesNaturalSpline : public testing::TestWithParam<OracleCase> {};

// Sub-point j lies at 0.02 (j + 1); the first knot is never a sub-point.
TEST_P(SplineMatchesNaturalSpline, AtEverySubPoint) {
    const std::vector<double>& y = GetParam().y;
    const SplineResult s = spline(y);
    expectShape(s, y);
    const NaturalSpline oracle(y);
    const long double valueTolerance = 1e-13L * (1 + maxAbs(y));
    for (std::size_t j = 0; j < s.pointCount; ++j) {
        const long double x = 0.02L * static_cast<long double>(j + 1);
        ASSERT_NEAR(s.values[j], oracle.value(x), valueTolerance) << j;
        ASSERT_NEAR(s.derivative[j], oracle.slope(x), 1e-9L) << j;
    }
    EXPECT_EQ(s.absMax, maxAbs(s.values));
    EXPECT_EQ(s.derivAbsMax, maxAbs(s.derivative));
}

INSTANTIATE_TEST_SUITE_P(
    Spline, SplineMatchesNaturalSpline,
    testing::Values(OracleCase{"two_values", {3, -5}}, OracleCase{"three_values", {0, 4, 1}},
                    OracleCase{"zigzag", {0, 1, 0, 1, 0, 1}}, OracleCase{"noisy_11", noisy(11)},
                    OracleCase{"noisy_2000", noisy(2000)},
                    OracleCase{"large_offset", noisy(300, 1.0e9)}),
    [](const testing::TestParamInfo<OracleCase>& info) { return info.param.name; });

TEST(Spline, StraightLineStaysOnTheLine) {
    const std::vector<double> y{0, 2, 4, 6};
    const auto coefficients = SetSystem3D(y);
    for (std::size_t i = 1; i < y.size(); ++i) {
        EXPECT_EQ(coefficients.c[i], 0.0) << i;
        EXPECT_EQ(coefficients.d[i], 0.0) << i;
    }
    const SplineResult s = spline(y);
    expectShape(s, y);
    for (std::size_t j = 0; j < s.pointCount; ++j) {
        EXPECT_DOUBLE_EQ(s.values[j], 2 * 0.02 * static_cast<double>(j + 1)) << j;
        EXPECT_EQ(s.derivative[j], 2.0) << j;
    }
}

TEST(Spline, TwoValuesGiveTheStraightLineBetweenThem) {
    const SplineResult s = spline(std::vector<double>{1.5, -2.5});
    expectShape(s, {1.5, -2.5});
    for (std::size_t j = 0; j < 50; ++j) {
        EXPECT_DOUBLE_EQ(s.values[j], 1.5 - 4.0 * 0.02 * static_cast<double>(j + 1)) << j;
        EXPECT_EQ(s.derivative[j], -4.0) << j;
    }
    EXPECT_EQ(s.absMax, 2.5);
    EXPECT_EQ(s.derivAbsMax, 4.0);
}

TEST(Spline, FewerThanTwoValuesGiveNoSubPoints) {
    for (const std::vector<double>& y : {std::vector<double>{}, std::vector<double>{7.0}}) {
        const SplineResult s = spline(y);
        EXPECT_EQ(s.pointCount, 0u);
        EXPECT_TRUE(s.values.empty());
        EXPECT_TRUE(s.derivative.empty());
        EXPECT_EQ(s.absMax, 0.0);
        EXPECT_EQ(s.derivAbsMax, 0.0);
    }
}

TEST(Spline, ThreeValuesSolveTheSingleEquation) {
    const std::vector<double> y{1.0, 4.0, 2.5};
    EXPECT_DOUBLE_EQ(SetSystem3D(y).c[1], 3 * (y[2] - 2 * y[1] + y[0]) / 4);
}

TEST(Spline, ConstantColumnIsFlat) {
    const SplineResult s = spline(std::vector<double>(40, -6.25));
    for (std::size_t j = 0; j < s.pointCount; ++j) {
        ASSERT_EQ(s.values[j], -6.25) << j;
        ASSERT_EQ(s.derivative[j], 0.0) << j;
    }
    EXPECT_EQ(s.absMax, 6.25);
    EXPECT_EQ(s.derivAbsMax, 0.0);
}

// The second derivative of interval i's polynomial at t = u - i is 6 d[i] t + 2 c[i].
TEST(Spline, NaturalEndsAndSmoothInteriorKnots) {
    const std::vector<double> y = noisy(25);
    const auto s = SetSystem3D(y);
    const std::size_t last = y.size() - 1;
    const double tolerance = 1e-12;
    EXPECT_NEAR(6 * s.d[1] * -1 + 2 * s.c[1], 0.0, tolerance);  // at the first knot
    EXPECT_EQ(s.c[last], 0.0);                                  // at the last knot
    for (std::size_t i = 1; i < last; ++i) {
        const double knot = static_cast<double>(i);
        EXPECT_NEAR(F3(s, i, knot), F3(s, i + 1, knot), tolerance) << i;
        EXPECT_NEAR(F3p(s, i, knot), F3p(s, i + 1, knot), tolerance) << i;
        EXPECT_NEAR(2 * s.c[i], 6 * s.d[i + 1] * -1 + 2 * s.c[i + 1], tolerance) << i;
    }
}

namespace {

__extension__ typedef __float128 Quad;

double ulpAt(double x) {
    x = std::fabs(x);
    return std::nextafter(x, std::numeric_limits<double>::infinity()) - x;
}

// Columns of a real series in ../shared/cases/timeseries: the numbers of column `column`
// (0-based, comma-separated) on every line from `firstLine` on.
std::vector<double> caseColumn(const std::string& file, std::size_t firstLine, std::size_t column) {
    std::ifstream in(std::string(VELKORA_CASES_DIR) + "/timeseries/" + file);
    std::vector<double> values;
    std::string line;
    for (std::size_t n = 0; std::getline(in, line); ++n) {
        if (n < firstLine) continue;
        std::stringstream fields(line);
        std::string field;
        for (std::size_t c = 0; c <= column && std::getline(fields, field, ','); ++c) {
        }
        values.push_back(std::strtod(field.c_str(), nullptr));
    }
    return values;
}

struct EvaluationCase {
    std::string name;
    std::vector<double> y;
    friend void PrintTo(const EvaluationCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<EvaluationCase> evaluationCases() {
    std::vector<EvaluationCase> cases{
        {"three_values", {0, 4, 1}},
        {"zigzag", {0, 1, 0, 1, 0, 1}},
        {"noisy_2000", noisy(2000)},
        {"large_offset", noisy(300, 1.0e9)},
        {"tiny_bump", {3, 3, 3, 3 + 1e-7, 3, 3, 3}},
        {"noisy_65535", noisy(65535)},
        {"ecg_one_lead", caseColumn("DenisMot__ECG_hz.txt", 0, 0)},
        {"ecg_lead_V1", caseColumn("DenisMot__ECG_12L.csv", 3, 6)},
        {"temperatures", caseColumn("jbrownlee__daily-min-temperatures.csv", 1, 1)},
        {"accelerometer_z", caseColumn("BennyJHui__Accelerometer.csv", 1, 2)},
    };
    return cases;
}

}  // namespace

class SplineEvaluation : public testing::TestWithParam<EvaluationCase> {};

// Every value and slope within 4 units in the last place of the extended-precision evaluation
// of the same interval's polynomial at the same position (F3, F3p), apart from that
// evaluation's own rounding error: where its terms cancel, it strays from the exact value of
// the polynomial (taken in quadruple precision) by far more than 4 ulp itself.
TEST_P(SplineEvaluation, MatchesExtendedPrecisionWithinFourUlp) {
    const std::vector<double>& y = GetParam().y;
    if (y.size() < 2) GTEST_SKIP() << "the real series is not in " VELKORA_CASES_DIR;
    const SplineResult out = spline(y);
    const auto s = SetSystem3D(y);
    const auto expectClose = [](double actual, double extended, Quad exact, std::size_t j) {
        const double ownError = std::fabs(extended - static_cast<double>(exact));
        ASSERT_LE(std::fabs(actual - extended), 4 * ulpAt(extended) + ownError)
            << "sub-point " << j << ": " << actual << " vs " << extended;
    };
    for (std::size_t j = 0; j < out.pointCount; ++j) {
        const std::size_t i = j / 50 + 1, k = j % 50 + 1;
        const double u = static_cast<double>(0.02L * k + static_cast<long double>(i - 1));
        const Quad t = static_cast<Quad>(u) - static_cast<Quad>(i);
        const Quad a = s.a[i], b = s.b[i], c = s.c[i], d = s.d[i];
        expectClose(out.values[j], F3(s, i, u), ((d * t + c) * t + b) * t + a, j);
        expectClose(out.derivative[j], F3p(s, i, u), (3 * d * t + 2 * c) * t + b, j);
    }
}

INSTANTIATE_TEST_SUITE_P(Spline, SplineEvaluation, testing::ValuesIn(evaluationCases()),
                         [](const testing::TestParamInfo<EvaluationCase>& info) {
                             return info.param.name;
                         });

// 65,535 knots give 3,276,700 sub-points, past every 16-bit count and index.
TEST(Spline, LongColumnCountsPast16Bits) {
    const std::vector<double> y = noisy(65535);
    const SplineResult s = spline(y);
    expectShape(s, y);
    EXPECT_EQ(s.pointCount, 3276700u);
    for (std::size_t j = 0; j < s.pointCount; ++j) {
        ASSERT_TRUE(std::isfinite(s.values[j])) << j;
        ASSERT_TRUE(std::isfinite(s.derivative[j])) << j;
    }
}

// Second differences of values near the double limit exceed it; the outputs stay finite and
// still pass through the knots.
TEST(Spline, ValuesNearTheDoubleLimitStayFinite) {
    const double big = std::numeric_limits<double>::max();
    const std::vector<double> y{big, -big, big, -0.5 * big};
    const SplineResult s = spline(y);
    expectShape(s, y);
    for (std::size_t j = 0; j < s.pointCount; ++j) {
        ASSERT_TRUE(std::isfinite(s.values[j])) << j;
        ASSERT_TRUE(std::isfinite(s.derivative[j])) << j;
    }
    EXPECT_EQ(s.absMax, big);
}

namespace velkora {
namespace {

TEST(SplineMemory, ARefusalSaysHowManyPointsTheSplineWouldTake) {
    constexpr std::uint64_t kMiB = 1 << 20;
    EXPECT_NO_THROW(checkSplineMemory(1'000'000, 1600 * kMiB));  // 49,999,950 points, 1,525 MB
    EXPECT_NO_THROW(checkSplineMemory(1, 0));                    // no points
    try {
        checkSplineMemory(1'000'000, 1000 * kMiB);
        FAIL() << "no refusal";
    } catch (const SplineTooLarge& e) {
        EXPECT_STREQ(e.what(),
                     "The spline of 1000000 values would take 49999950 points (about 1525 MB), "
                     "more than the 1000 MB of memory available.");
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// Exits 0 when the spline of a column of 3,000,000 values (150 million points, 4.6 GB) is
// refused under an address-space limit of 1.5 GB.
[[noreturn]] void splineUnderALimit() {
    const std::vector<double> column(3'000'000, 1.0);
    constexpr rlimit kLimit = {std::uint64_t{1536} << 20, std::uint64_t{1536} << 20};
    ::setrlimit(RLIMIT_AS, &kLimit);
    try {
        spline(column);
    } catch (const SplineTooLarge&) {
        std::_Exit(0);
    } catch (...) {
        std::_Exit(1);
    }
    std::_Exit(2);
}

// A spline too large for the memory is refused before its arrays are asked for, not ended by a
// failed allocation.
TEST(SplineMemory, IsRefusedBeforeTheMemoryIsTaken) {
    EXPECT_EXIT(splineUnderALimit(), testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace velkora
