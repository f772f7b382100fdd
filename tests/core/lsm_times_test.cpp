// The least-squares fit over the values present at their own times against numpy.polyfit over
// the same uneven times (tests/core/fixtures/lsm_times.txt, written by
// scripts/make_lsm_time_fixtures.py), and its gaps and flat columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/lsm.h"

using velkora::LsmResult;
using velkora::mnk;

namespace {

// NaN stands for a gap. It compares unequal even to itself, so the tests ask std::isnan instead of
// comparing.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// One block of the fixture: its opening line, kept whole for the failure trace, and four parallel
// columns in which index k is the same sample.
struct TimedCase {
    std::string line;
    int degree = 0;
    double offset = 0;
    std::vector<double> times, y, value, derivative;
};

// Takes the number right after "key=". std::stod stops at the first character that cannot belong
// to it, so in "degree=3 offset=10" the key "degree" gives 3. The key must be in the line.
double setting(const std::string& line, const std::string& key) {
    const auto at = line.find(key + "=");
    return std::stod(line.substr(at + key.size() + 1));
}

// A line opening with "case" starts a new case, and the rows after it go to that last case, so the
// header has to come before its rows.
std::vector<TimedCase> readCases() {
    const std::string path = std::string(VELKORA_SOURCE_DIR) + "/tests/core/fixtures/lsm_times.txt";
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<TimedCase> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("case", 0) == 0) {
            cases.push_back({line,
                             static_cast<int>(setting(line, "degree")),
                             setting(line, "offset"),
                             {},
                             {},
                             {},
                             {}});
            continue;
        }
        if (line == "end") continue;
        // The words are read as strings first because std::stod accepts "nan" for a gap, which
        // extraction into a double does not reliably do.
        std::istringstream words(line);
        std::string t, y, value, derivative;
        words >> t >> y >> value >> derivative;
        TimedCase& c = cases.back();
        c.times.push_back(std::stod(t));
        c.y.push_back(std::stod(y));
        c.value.push_back(std::stod(value));
        c.derivative.push_back(std::stod(derivative));
    }
    return cases;
}

// The height of the values present.
double heightOf(const std::vector<double>& v) {
    // Starting from the infinities lets the first present value set both ends: {1, nan, 4} gives
    // 3. At least one value has to be present for the height to mean anything.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const double x : v)
        if (!std::isnan(x)) lo = std::min(lo, x), hi = std::max(hi, x);
    return hi - lo;
}

TEST(LsmOverTimes, MatchesPolyfitOverTheSameUnevenTimes) {
    const std::vector<TimedCase> cases = readCases();
    // With the count pinned, a fixture cut short cannot pass by running fewer cases.
    ASSERT_EQ(cases.size(), 5U);
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(c.line);
        const LsmResult fit = mnk(c.y, c.degree, c.times);
        ASSERT_EQ(fit.values.size(), c.y.size());
        // The tolerance follows the span of the expected column, not its size: values from 2 to 5
        // may be off by 3e-9.
        const double valueTolerance = 1e-9 * heightOf(c.value);
        const double derivativeTolerance = 1e-9 * heightOf(c.derivative);
        std::size_t bad = 0;
        for (std::size_t k = 0; k < c.y.size(); ++k) {
            if (std::isnan(c.value[k])) {
                // A gap must be NaN in both outputs; a sample failing either or both adds one.
                bad += !std::isnan(fit.values[k]) || !std::isnan(fit.derivative[k]);
                continue;
            }
            // A value on a large offset is known only to the spacing of doubles there.
            const double spacing =
                std::nextafter(std::fabs(fit.values[k]), HUGE_VAL) - std::fabs(fit.values[k]);
            // The expected values are stored without the offset. Near 1e9 doubles lie about 1.2e-7
            // apart, an error this subtraction cannot remove, so the spacing widens the tolerance
            // below.
            const double value = fit.values[k] - c.offset;
            // A constant offset does not change a slope, so the derivative gets no such allowance.
            // A NaN where a number is expected makes the comparison false and counts as bad.
            const bool good = std::fabs(value - c.value[k]) <= valueTolerance + spacing &&
                              std::fabs(fit.derivative[k] - c.derivative[k]) <= derivativeTolerance;
            // Each bad sample is counted but at most three are printed, which keeps the log short
            // when a whole case fails.
            if (!good && ++bad <= 3)
                ADD_FAILURE() << "sample " << k << ": value " << value << " expected " << c.value[k]
                              << ", derivative " << fit.derivative[k] << " expected "
                              << c.derivative[k];
        }
        EXPECT_EQ(bad, 0U);
    }
}

// Times since 1970 of a flat column: the derivative is exactly 0 and the gaps stay gaps.
TEST(LsmOverTimes, AFlatColumnWithGapsHasNoSlope) {
    const std::vector<double> y{4.25, nan, 4.25, 4.25, nan, 4.25, 4.25};
    const std::vector<double> t{1.7e9,     1.7e9 + 0.3, 1.7e9 + 1, 1.7e9 + 1.2,
                                1.7e9 + 5, 1.7e9 + 5.5, 1.7e9 + 9};
    // Five values are present while degree 5 has six coefficients, so the request asks for more
    // than the data can fix.
    const LsmResult fit = mnk(y, 5, t);
    for (std::size_t k = 0; k < y.size(); ++k) {
        if (std::isnan(y[k])) {
            EXPECT_TRUE(std::isnan(fit.values[k]) && std::isnan(fit.derivative[k])) << k;
            continue;
        }
        EXPECT_DOUBLE_EQ(fit.values[k], 4.25) << k;
        EXPECT_EQ(fit.derivative[k], 0.0) << k;
    }
    // Both maxima come from the present values; the NaN of the gaps must not reach them.
    EXPECT_EQ(fit.derivAbsMax, 0.0);
    EXPECT_EQ(fit.absMax, 4.25);
}

// Without times the gaps' samples keep their places: a line with a hole is the same line.
TEST(LsmOverTimes, AGapOverTheSampleIndexKeepsTheLine) {
    std::vector<double> y(12);
    for (std::size_t k = 0; k < y.size(); ++k) y[k] = 3 - 0.5 * static_cast<double>(k);
    // The hole is cut after the line is laid out, so sample 6 is still 3 - 0.5 * 6 = 0. Closing up
    // the gap would bend the line.
    y[4] = y[5] = nan;
    const LsmResult fit = mnk(y, 1, {});
    EXPECT_EQ(fit.degree, 1);
    // The ends of the column and samples on both sides of the hole.
    for (const std::size_t k : {0U, 3U, 6U, 11U}) {
        EXPECT_NEAR(fit.values[k], 3 - 0.5 * static_cast<double>(k), 1e-14) << k;
        EXPECT_NEAR(fit.derivative[k], -0.5, 1e-14) << k;
    }
    EXPECT_TRUE(std::isnan(fit.values[5]));
}

// A cubic is asked of a single value: the fit must fall back to that constant with slope 0. Three
// values with two times cannot be paired and must throw.
TEST(LsmOverTimes, OneValuePresentIsItselfAndTimesMustMatch) {
    const LsmResult one = mnk(std::vector<double>{nan, 7, nan}, 3, std::vector<double>{0, 1, 2});
    EXPECT_EQ(one.values[1], 7);
    EXPECT_EQ(one.derivative[1], 0);
    EXPECT_THROW(mnk(std::vector<double>{1, 2, 3}, 2, std::vector<double>{0, 1}),
                 std::invalid_argument);
}

}  // namespace
