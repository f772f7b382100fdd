// The local smoothers against values worked out independently (scipy and exact sums, see
// scripts/make_smoothing_fixtures.py), and their boundary cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/smoothers.h"
#include "tests/core/smoothing_signals.h"

using smoothing_signals::signal;
using velkora::movingAverage;
using velkora::savitzkyGolay;
using velkora::Smoothed;
using velkora::smoothingSpline;
using velkora::SplineStiffness;
using Kind = velkora::SplineStiffness::Kind;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct Expected {
    std::size_t index;
    double value, derivative;
};

// One case of a fixture: its line's settings and the expected values at some samples.
struct FixtureCase {
    std::string line;
    std::map<std::string, std::string> settings;
    std::vector<Expected> expected;

    double number(const std::string& key) const { return std::stod(settings.at(key)); }
    int whole(const std::string& key) const { return std::stoi(settings.at(key)); }
    std::size_t length() const { return std::stoul(settings.at("n")); }
};

std::map<std::string, std::string> settingsOf(std::istringstream& words) {
    std::map<std::string, std::string> settings;
    for (std::string word; words >> word;) {
        const auto eq = word.find('=');
        settings[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return settings;
}

std::vector<FixtureCase> readFixture(const std::string& name) {
    const std::string path =
        std::string(VELKORA_SOURCE_DIR) + "/tests/core/fixtures/smoothing/" + name;
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<FixtureCase> cases;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "end") continue;
        if (first == "case" || first == "dof" || first == "gcv") {
            cases.push_back({line, settingsOf(words), {}});
            continue;
        }
        Expected e{std::stoul(first), 0, 0};
        words >> e.value >> e.derivative;
        cases.back().expected.push_back(e);
    }
    return cases;
}

double rangeOf(const std::vector<double>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return v.empty() ? 0 : *hi - *lo;
}

// Values within 1e-9 of the signal's range (and the spacing of doubles at their size), the
// derivative within 1e-9 of the larger of its own range and the signal's. A signal on the
// offset is compared by its deviations from it, which are exact in doubles.
void expectMatches(const FixtureCase& c, const std::vector<double>& y, const Smoothed& s) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(s.values.size(), y.size());
    ASSERT_EQ(s.derivative.size(), y.size());
    const double offset = c.settings.count("offset") ? c.number("offset") : 0.0;
    std::vector<double> derivatives;
    for (const Expected& e : c.expected) derivatives.push_back(e.derivative);
    const double range = rangeOf(y);
    const double valueTolerance = 1e-9 * range + 2 * std::numeric_limits<double>::epsilon() * range;
    const double derivTolerance = 1e-9 * std::max(rangeOf(derivatives), range) + 1e-300;
    std::size_t bad = 0;
    for (const Expected& e : c.expected) {
        const double value = s.values[e.index] - offset;
        const bool good = std::fabs(value - e.value) <= valueTolerance + 1e-300 &&
                          std::fabs(s.derivative[e.index] - e.derivative) <= derivTolerance;
        if (!good && ++bad <= 3)
            ADD_FAILURE() << "sample " << e.index << ": value " << value << " expected " << e.value
                          << ", derivative " << s.derivative[e.index] << " expected "
                          << e.derivative;
    }
    EXPECT_EQ(bad, 0u);
}

void checkFixture(
    const std::string& name,
    const std::function<Smoothed(const FixtureCase&, const std::vector<double>&)>& smooth) {
    const std::vector<FixtureCase> cases = readFixture(name);
    ASSERT_FALSE(cases.empty());
    for (const FixtureCase& c : cases) {
        const std::vector<double> y = signal(c.settings.at("signal"), c.length());
        expectMatches(c, y, smooth(c, y));
    }
}

TEST(Smoothers, SavitzkyGolayMatchesScipyInterpMode) {
    checkFixture("savitzky_golay.txt", [](const FixtureCase& c, const std::vector<double>& y) {
        return savitzkyGolay(y, c.whole("window"), c.whole("degree"));
    });
}

TEST(Smoothers, MovingAverageMatchesExactSums) {
    checkFixture("moving_average.txt", [](const FixtureCase& c, const std::vector<double>& y) {
        return movingAverage(y, c.whole("window"));
    });
}

TEST(Smoothers, SmoothingSplineMatchesScipyAtTheSameLambda) {
    checkFixture("smoothing_spline.txt", [](const FixtureCase& c, const std::vector<double>& y) {
        return smoothingSpline(y, {Kind::Lambda, c.number("lambda")});
    });
}

TEST(Smoothers, SplineParametersMatchTheDenseSmoother) {
    for (const FixtureCase& c : readFixture("spline_parameters.txt")) {
        SCOPED_TRACE(c.line);
        if (c.settings.count("dof")) {
            const double dof = velkora::detail::smoothingSplineDegreesOfFreedom({}, c.length(),
                                                                                c.number("lambda"));
            EXPECT_NEAR(dof, c.number("dof"), 1e-9 * c.number("dof"));
        } else {
            const std::vector<double> y = signal(c.settings.at("signal"), c.length());
            const double lambda = velkora::detail::smoothingSplineLambda(y, {Kind::Gcv, 0});
            EXPECT_NEAR(std::log10(lambda), std::log10(c.number("lambda")), 1e-3);
        }
    }
}

TEST(Smoothers, SplineWindowAndDegreesOfFreedomGiveTheirTrace) {
    const std::vector<double> y = signal("noisy", 400);
    for (const SplineStiffness s : {SplineStiffness{Kind::EquivalentWindow, 20},
                                    SplineStiffness{Kind::DegreesOfFreedom, 7.5}}) {
        const double lambda = velkora::detail::smoothingSplineLambda(y, s);
        const double dof = velkora::detail::smoothingSplineDegreesOfFreedom({}, 400, lambda);
        EXPECT_NEAR(dof, s.kind == Kind::EquivalentWindow ? 400 / 20.0 : 7.5, 1e-4);
    }
    // A window of half the column or more leaves no more than a line's two degrees of freedom.
    const Smoothed line = smoothingSpline(signal("line", 30), {Kind::EquivalentWindow, 15});
    for (std::size_t k = 0; k < 30; ++k) EXPECT_NEAR(line.derivative[k], 0.25, 1e-12);
}

// The three kinds at a window of 5 (the spline at the equivalent window), for the tables below.
struct KindCase {
    const char* name;
    std::function<Smoothed(const std::vector<double>&, const std::vector<double>&)> smooth;
};
const std::vector<KindCase>& kinds() {
    static const std::vector<KindCase> all = {
        {"S-G", [](const auto& y, const auto& t) { return savitzkyGolay(y, 5, 2, t); }},
        {"Mean", [](const auto& y, const auto& t) { return movingAverage(y, 5, t); }},
        {"Smooth spline",
         [](const auto& y, const auto& t) {
             return smoothingSpline(y, {Kind::EquivalentWindow, 5}, t);
         }},
        {"Smooth spline GCV",
         [](const auto& y, const auto& t) {
             return smoothingSpline(y, {Kind::Gcv, 0}, t);
         }},
    };
    return all;
}

TEST(Smoothers, ConstantColumnsHaveTheirValueAndAZeroDerivative) {
    for (const KindCase& kind : kinds()) {
        for (const double level : {0.0, -3.5, 1e9 + 0.1, 1e300}) {
            for (const std::size_t n : {1u, 2u, 3u, 4u, 5u, 6u, 40u}) {
                SCOPED_TRACE(std::string(kind.name) + " level " + std::to_string(level) + " n " +
                             std::to_string(n));
                const Smoothed s = kind.smooth(std::vector<double>(n, level), {});
                for (std::size_t k = 0; k < n; ++k) {
                    EXPECT_EQ(s.values[k], level);
                    EXPECT_EQ(s.derivative[k], 0.0);
                }
                EXPECT_EQ(s.derivAbsMax, 0.0);
                EXPECT_EQ(s.absMax, std::fabs(level));
            }
        }
    }
}

// Each run between gaps is smoothed as if it stood alone; a gap (NaN or an infinity, also one
// far into a long column) stays a gap in both outputs.
TEST(Smoothers, AGapEndsTheWindowsOnEitherSide) {
    const struct {
        std::size_t n;
        std::vector<std::size_t> gaps;
    } cases[] = {{60, {25}}, {3000, {700, 2049}}};
    for (const auto& c : cases) {
        const std::vector<double> y = signal("noisy", c.n);
        std::vector<double> gapped = y;
        for (std::size_t i = 0; i < c.gaps.size(); ++i)
            gapped[c.gaps[i]] = i % 2 == 0 ? nan : -std::numeric_limits<double>::infinity();
        for (const KindCase& kind : kinds()) {
            SCOPED_TRACE(std::string(kind.name) + " n " + std::to_string(c.n));
            const Smoothed whole = kind.smooth(gapped, {});
            std::size_t start = 0;
            for (std::size_t i = 0; i <= c.gaps.size(); ++i) {
                const std::size_t end = i < c.gaps.size() ? c.gaps[i] : c.n;
                const std::vector<double> run(y.begin() + static_cast<std::ptrdiff_t>(start),
                                              y.begin() + static_cast<std::ptrdiff_t>(end));
                const Smoothed alone = kind.smooth(run, {});
                for (std::size_t k = start; k < end; ++k) {
                    EXPECT_DOUBLE_EQ(whole.values[k], alone.values[k - start]) << k;
                    EXPECT_DOUBLE_EQ(whole.derivative[k], alone.derivative[k - start]) << k;
                }
                if (end < c.n) {
                    EXPECT_TRUE(std::isnan(whole.values[end]));
                    EXPECT_TRUE(std::isnan(whole.derivative[end]));
                }
                start = end + 1;
            }
            EXPECT_FALSE(std::isnan(whole.absMax));
        }
    }
    // A missing time is a gap as well.
    const std::vector<double> y = signal("noisy", 60);
    const std::vector<double> before(y.begin(), y.begin() + 25);
    std::vector<double> times(60);
    for (std::size_t k = 0; k < 60; ++k) times[k] = static_cast<double>(k);
    times[25] = nan;
    for (const KindCase& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const Smoothed timed = kind.smooth(y, times);
        EXPECT_TRUE(std::isnan(timed.values[25]));
        EXPECT_DOUBLE_EQ(timed.values[24], kind.smooth(before, {}).values[24]);
    }
}

// The running sums of the moving average keep a strong drift on a large offset as exactly as
// the direct sums (in long double) of each window, at both ends of the window's range.
TEST(Smoothers, MovingAverageOfADriftMatchesDirectSums) {
    const std::size_t n = (std::size_t{1} << 20) + 7;
    std::vector<double> y = signal("noisy", n);
    for (std::size_t k = 0; k < n; ++k) y[k] += 1e9 + 1e-3 * static_cast<double>(k);
    const double range = rangeOf(y);
    for (const int window : {3, 10001}) {
        SCOPED_TRACE(window);
        const Smoothed s = movingAverage(y, window);
        const std::size_t half = static_cast<std::size_t>(window / 2);
        for (std::size_t k = 0; k < n; k += 4099) {
            const std::size_t h = std::min({half, k, n - 1 - k});
            long double sum = 0;
            for (std::size_t j = k - h; j <= k + h; ++j) sum += y[j];
            const double exact = static_cast<double>(sum / static_cast<long double>(2 * h + 1));
            EXPECT_NEAR(s.values[k], exact, 1e-9 * range) << k;
        }
    }
}

TEST(Smoothers, EvenStepsOfTimeScaleTheDerivative) {
    const std::vector<double> y = signal("noisy", 80);
    std::vector<double> times(80);
    for (std::size_t k = 0; k < 80; ++k) times[k] = 100 + 0.5 * static_cast<double>(k);
    for (const KindCase& kind : kinds()) {
        if (std::string(kind.name) == "Smooth spline GCV") continue;  // its lambda is in time units
        SCOPED_TRACE(kind.name);
        const Smoothed perSample = kind.smooth(y, {});
        const Smoothed perSecond = kind.smooth(y, times);
        for (std::size_t k = 0; k < 80; ++k) {
            EXPECT_NEAR(perSecond.values[k], perSample.values[k], 1e-12);
            EXPECT_NEAR(perSecond.derivative[k], 2 * perSample.derivative[k], 1e-11);
        }
    }
}

// Over uneven steps each window is fitted in the real times: a polynomial of the degree comes
// back exactly, with its derivative per time unit; the moving average's derivative divides by
// the time between the neighbours.
TEST(Smoothers, UnevenStepsUseTheRealTimes) {
    std::vector<double> times(50), cubic(50);
    for (std::size_t k = 0; k < 50; ++k) {
        const auto i = static_cast<double>(k);
        times[k] = i + 0.3 * std::sin(i);
        cubic[k] = 2 - times[k] + 0.1 * times[k] * times[k] * times[k];
    }
    const Smoothed sg = savitzkyGolay(cubic, 7, 3, times);
    for (std::size_t k = 0; k < 50; ++k) {
        EXPECT_NEAR(sg.values[k], cubic[k], 1e-9 * 12500);
        EXPECT_NEAR(sg.derivative[k], -1 + 0.3 * times[k] * times[k], 1e-9 * 750);
    }
    const Smoothed mean = movingAverage(cubic, 3, times);
    EXPECT_DOUBLE_EQ(mean.derivative[10],
                     (mean.values[11] - mean.values[9]) / (times[11] - times[9]));
    // The spline's curvature is weighed in time: the same spline on times twice as far apart
    // takes 8 times the lambda, and its derivative is half.
    std::vector<double> doubled(50);
    for (std::size_t k = 0; k < 50; ++k) doubled[k] = 2 * times[k];
    const Smoothed narrow = smoothingSpline(cubic, {Kind::Lambda, 3}, times);
    const Smoothed wide = smoothingSpline(cubic, {Kind::Lambda, 24}, doubled);
    for (std::size_t k = 0; k < 50; ++k) {
        EXPECT_NEAR(wide.values[k], narrow.values[k], 1e-9);
        EXPECT_NEAR(wide.derivative[k], narrow.derivative[k] / 2, 1e-9);
    }
}

TEST(Smoothers, BadArgumentsAreRefused) {
    const std::vector<double> y = signal("sine", 20);
    for (const int window : {-1, 0, 1, 2, 4, 20, 10002, 10003})
        for (const auto& smooth : {std::function([&] { savitzkyGolay(y, window, 2); }),
                                   std::function([&] { movingAverage(y, window); })})
            EXPECT_THROW(smooth(), std::invalid_argument) << window;
    for (const int degree : {0, 7})
        EXPECT_THROW(savitzkyGolay(y, 5, degree), std::invalid_argument);
    EXPECT_NO_THROW(savitzkyGolay(y, 10001, 6));
    for (const SplineStiffness s :
         {SplineStiffness{Kind::Lambda, -1}, SplineStiffness{Kind::Lambda, nan},
          SplineStiffness{Kind::EquivalentWindow, 0.5}, SplineStiffness{Kind::DegreesOfFreedom, 1}})
        EXPECT_THROW(smoothingSpline(y, s), std::invalid_argument);
    const std::vector<double> fewTimes(19, 1.0);
    std::vector<double> backwards(20);
    for (std::size_t k = 0; k < 20; ++k) backwards[k] = k == 7 ? 5.0 : static_cast<double>(k);
    for (const KindCase& kind : kinds()) {
        EXPECT_THROW(kind.smooth(y, fewTimes), std::invalid_argument) << kind.name;
        EXPECT_THROW(kind.smooth(y, backwards), std::invalid_argument) << kind.name;
    }
}

}  // namespace
