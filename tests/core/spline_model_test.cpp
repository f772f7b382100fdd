// The spline kept as its coefficients: over uneven knots against scipy's natural cubic spline
// (scripts/make_spline_fixtures.py), and over the sample indices against the sub-point arrays
// of spline(), which it must reproduce bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/spline.h"
#include "numerics/spline_model.h"

using velkora::spline;
using velkora::SplineModel;
using velkora::SplineResult;

namespace {

struct Expected {
    bool atSubPoint;  // index is a sub-point; else position is where to evaluate
    std::size_t index;
    double position, value, slope;
};

struct UnevenCase {
    std::string name;
    std::vector<double> knots, values;
    std::vector<Expected> expected;
};

std::vector<double> numbersAfter(std::istringstream& words) {
    std::vector<double> v;
    for (double x; words >> x;) v.push_back(x);
    return v;
}

std::vector<UnevenCase> readUnevenCases() {
    const std::string path =
        std::string(VELKORA_SOURCE_DIR) + "/tests/core/fixtures/spline/uneven_knots.txt";
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<UnevenCase> cases;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "case") {
            cases.emplace_back();
            words >> cases.back().name;
        } else if (first == "knots") {
            cases.back().knots = numbersAfter(words);
        } else if (first == "values") {
            cases.back().values = numbersAfter(words);
        } else if (first == "sub") {
            Expected e{true, 0, 0, 0, 0};
            words >> e.index >> e.value >> e.slope;
            cases.back().expected.push_back(e);
        } else if (first == "at") {
            Expected e{false, 0, 0, 0, 0};
            words >> e.position >> e.value >> e.slope;
            cases.back().expected.push_back(e);
        }
    }
    return cases;
}

double heightOf(const std::vector<double>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return *hi - *lo;
}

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

}  // namespace

TEST(SplineModel, UnevenKnotsMatchScipysNaturalSpline) {
    const std::vector<UnevenCase> cases = readUnevenCases();
    ASSERT_EQ(cases.size(), 5u);
    for (const UnevenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SplineModel model(c.values, c.knots);
        ASSERT_EQ(model.subPointCount(), 50 * (c.values.size() - 1));
        std::vector<double> slopes;
        for (const Expected& e : c.expected) slopes.push_back(e.slope);
        const double height = heightOf(c.values), slopeHeight = heightOf(slopes);
        for (const Expected& e : c.expected) {
            const double value =
                e.atSubPoint ? model.subPointValue(e.index) : model.valueAt(e.position);
            const double slope =
                e.atSubPoint ? model.subPointSlope(e.index) : model.slopeAt(e.position);
            EXPECT_NEAR(value, e.value, 1e-9 * height) << e.index << " " << e.position;
            EXPECT_NEAR(slope, e.slope, 1e-9 * slopeHeight) << e.index << " " << e.position;
        }
        // Each knot's value is found exactly at the last sub-point of its interval.
        for (std::size_t i = 1; i < c.values.size(); ++i)
            EXPECT_EQ(model.subPointValue(50 * i - 1), c.values[i]);
    }
}

TEST(SplineModel, KnotsThatDoNotRiseAreRefused) {
    const std::vector<double> y{1, 2, 3};
    EXPECT_THROW(SplineModel(y, std::vector<double>{0, 1, 1}), std::invalid_argument);
    EXPECT_THROW(SplineModel(y, std::vector<double>{0, 2, 1}), std::invalid_argument);
    EXPECT_THROW(SplineModel(y, std::vector<double>{0, 1}), std::invalid_argument);
}

// Over the sample indices the model gives the very sub-points spline() writes out, and the
// same largest magnitudes, which scale the drawing.
TEST(SplineModel, SubPointsHaveTheBitsOfTheArrays) {
    const double big = std::numeric_limits<double>::max();
    const std::vector<std::vector<double>> columns = {
        {1.5, -2.5},
        {1, -2, 4},
        noisy(257),
        noisy(3000, 1e9),
        std::vector<double>(40, -6.25),  // flat: slopes exactly 0
        {0, 2, 4, 6, 8},
        {big, -big, big, -0.5 * big},  // fitted scaled down
    };
    for (const std::vector<double>& y : columns) {
        SCOPED_TRACE(y.size());
        const SplineResult arrays = spline(y);
        const SplineModel model(y);
        ASSERT_EQ(model.subPointCount(), arrays.pointCount);
        for (std::size_t j = 0; j < arrays.pointCount; ++j) {
            ASSERT_EQ(model.subPointValue(j), arrays.values[j]) << j;
            ASSERT_EQ(model.subPointSlope(j), arrays.derivative[j]) << j;
        }
        EXPECT_EQ(model.absMax(), arrays.absMax);
        EXPECT_EQ(model.slopeAbsMax(), arrays.derivAbsMax);
    }
}

// Past a million knots the system is solved in pieces side by side: the results stay within
// the rounding of the single sweep.
TEST(SplineModel, LongColumnsSolvedInPiecesStayWithinRounding) {
    const std::vector<double> y = noisy((std::size_t{1} << 20) + 4099);
    const SplineResult arrays = spline(y);
    const SplineModel model(y);
    for (std::size_t j = 0; j < arrays.pointCount; j += 997)
        ASSERT_NEAR(model.subPointValue(j), arrays.values[j], 1e-14 * arrays.absMax) << j;
    EXPECT_NEAR(model.absMax(), arrays.absMax, 1e-14 * arrays.absMax);
    EXPECT_LE(model.bytes(), 4 * sizeof(double) * y.size());
}

TEST(SplineModel, ExtremesOfAStretchAreThoseOfItsSubPoints) {
    const std::vector<double> y = noisy(400);
    const SplineResult arrays = spline(y);
    const SplineModel model(y);
    const std::size_t stretches[][2] = {
        {0, 1}, {0, 50}, {3, 47}, {10, 1234}, {49, 51}, {777, 19950}, {0, arrays.pointCount}};
    for (bool slope : {false, true}) {
        const auto& v = slope ? arrays.derivative : arrays.values;
        for (const auto& [first, end] : stretches) {
            SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(end));
            const auto [low, high] = model.subPointExtremes(first, end, slope);
            const auto begin = v.begin() + static_cast<std::ptrdiff_t>(first);
            const auto stop = v.begin() + static_cast<std::ptrdiff_t>(end);
            ASSERT_GE(low, first);
            ASSERT_LT(high, end);
            EXPECT_EQ(v[low], *std::min_element(begin, stop));
            EXPECT_EQ(v[high], *std::max_element(begin, stop));
        }
    }
}
