// What the two portraits draw: the points at once and by ticks, the companion curves, the
// texts and the end of short columns. The oracle computes each point from the smoothing's
// output by plain division, independently of the normalisation routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "numerics/lsm.h"
#include "numerics/spline.h"
#include "views/portrait.h"
#include "views/recording_series.h"

using velkora::AnimationStep;
using velkora::NumberFormat;
using velkora::Point;
using velkora::Portrait;
using velkora::PortraitChoice;
using velkora::PortraitCurve;
using velkora::PortraitKind;
using velkora::PortraitOutcome;
using velkora::RecordingSeries;
using velkora::Smoothing;

namespace {

constexpr int kDegree = 3;

std::vector<double> wave(int n, double phase = 0) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(10 * std::sin(0.7 * i + phase) + 0.3 * i);
    return v;
}

double largestMagnitude(std::span<const double> v, std::size_t n) {
    double m = 0;
    for (std::size_t i = 0; i < n; ++i) m = std::max(m, std::fabs(v[i]));
    return m;
}

// The expected drawing, from the smoothing results and the definitions of the two scalings.
struct Expected {
    velkora::Samples x, y;  // arrays drawn against each other
    std::size_t count = 0;

    Point point(std::size_t i) const {
        return {x[i] / largestMagnitude(x, x.size()), y[i] / largestMagnitude(y, y.size())};
    }
    static double mapped(const velkora::Samples& v, std::size_t i) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return 2 * (v[i] - *lo) / (*hi - *lo) - 1;
    }
};

Expected expectedPhase(Smoothing s, const std::vector<double>& column) {
    if (s == Smoothing::Spline) {
        const auto r = velkora::spline(column);
        return {r.values, r.derivative, r.pointCount};
    }
    const auto r = velkora::mnk(column, kDegree);
    return {r.values, r.derivative, column.size()};
}

Expected expectedPseudo(Smoothing s, const std::vector<double>& cx, const std::vector<double>& cy) {
    auto smooth = [s](const std::vector<double>& c) {
        return s == Smoothing::Spline ? velkora::spline(c).values : velkora::mnk(c, kDegree).values;
    };
    Expected e{smooth(cx), smooth(cy), 0};
    e.count = std::min(e.x.size(), e.y.size());
    return e;
}

void expectNear(const Point& actual, const Point& expected, std::size_t i) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12) << "point " << i;
    EXPECT_NEAR(actual.y, expected.y, 1e-12) << "point " << i;
}

class PortraitFixture {
  public:
    explicit PortraitFixture(PortraitKind kind) : portrait(kind, {trajectory, red, blue}) {}

    PortraitCurve curve(Smoothing s, const std::vector<double>& cx,
                        const std::vector<double>& cy) const {
        return portrait.kind() == PortraitKind::Phase
                   ? velkora::phaseCurve(s, cx, kDegree)
                   : velkora::pseudoPhaseCurve(s, cx, cy, kDegree);
    }

    PortraitOutcome construct(Smoothing s, const std::vector<double>& cx,
                              const std::vector<double>& cy, bool animate, bool companion) {
        PortraitChoice choice;
        choice.nameX = "A";
        choice.nameY = "B";
        choice.smoothing = s;
        choice.degree = kDegree;
        return portrait.construct(choice, curve(s, cx, cy), animate, companion, format);
    }

    std::vector<AnimationStep> tickToEnd(bool companion) {
        std::vector<AnimationStep> steps;
        while (steps.size() < 100000) {
            steps.push_back(portrait.tick(companion));
            if (steps.back().finished) break;
        }
        return steps;
    }

    NumberFormat format;
    RecordingSeries trajectory, red, blue;
    Portrait portrait;
};

struct Mode {
    const char* name;
    PortraitKind kind;
    Smoothing smoothing;
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

class PortraitModes : public testing::TestWithParam<Mode> {
  protected:
    Expected expected(const std::vector<double>& cx, const std::vector<double>& cy) const {
        return GetParam().kind == PortraitKind::Phase
                   ? expectedPhase(GetParam().smoothing, cx)
                   : expectedPseudo(GetParam().smoothing, cx, cy);
    }
};

const std::vector<double> kColumnX = wave(9);
const std::vector<double> kColumnY = wave(9, 1.3);

TEST_P(PortraitModes, DrawnAtOnceEveryPointInSampleOrderWithItsCompanions) {
    PortraitFixture f(GetParam().kind);
    const PortraitOutcome out = f.construct(GetParam().smoothing, kColumnX, kColumnY, false, true);
    const Expected e = expected(kColumnX, kColumnY);

    EXPECT_FALSE(out.animated);
    EXPECT_FALSE(f.portrait.animating());
    EXPECT_EQ(out.companionAxisMaximum, static_cast<double>(e.count));
    ASSERT_EQ(f.trajectory.count(), e.count);
    ASSERT_EQ(f.red.count(), e.count);
    ASSERT_EQ(f.blue.count(), e.count);
    for (std::size_t i = 0; i < e.count; ++i) {
        expectNear(f.trajectory.points[i], e.point(i), i);
        EXPECT_EQ(f.red.points[i].x, static_cast<double>(i));
        EXPECT_EQ(f.blue.points[i].x, static_cast<double>(i));
        EXPECT_NEAR(f.red.points[i].y, Expected::mapped(e.x, i), 1e-12);
        EXPECT_NEAR(f.blue.points[i].y, Expected::mapped(e.y, i), 1e-12);
    }
}

// The companion chart switched on after a construction drawn whole, or animated to its end
// while hidden, shows that construction's curves, once; after the portrait is emptied, none.
TEST_P(PortraitModes, CompanionSwitchedOnAfterAConstructionShowsItsCurves) {
    const Expected e = expected(kColumnX, kColumnY);
    for (bool animate : {false, true}) {
        PortraitFixture f(GetParam().kind);
        f.construct(GetParam().smoothing, kColumnX, kColumnY, animate, false);
        if (animate) {
            f.portrait.showCompanion();  // during an animation they start with the next tick
            f.tickToEnd(false);
        }
        EXPECT_EQ(f.red.count(), 0u);
        f.portrait.showCompanion();
        f.portrait.showCompanion();
        ASSERT_EQ(f.red.count(), e.count) << animate;
        ASSERT_EQ(f.blue.count(), e.count) << animate;
        for (std::size_t i = 0; i < e.count; ++i) {
            EXPECT_NEAR(f.red.points[i].y, Expected::mapped(e.x, i), 1e-12);
            EXPECT_NEAR(f.blue.points[i].y, Expected::mapped(e.y, i), 1e-12);
        }

        f.red.clear();
        f.blue.clear();
        f.portrait.clearPortrait();
        f.portrait.showCompanion();
        EXPECT_EQ(f.red.count(), 0u);
    }
}

TEST_P(PortraitModes, CompanionCurvesSpanExactlyMinusOneToOne) {
    PortraitFixture f(GetParam().kind);
    f.construct(GetParam().smoothing, kColumnX, kColumnY, false, true);
    for (const RecordingSeries* s : {&f.red, &f.blue}) {
        const auto [lo, hi] =
            std::minmax_element(s->points.begin(), s->points.end(),
                                [](const Point& a, const Point& b) { return a.y < b.y; });
        EXPECT_EQ(lo->y, -1.0);
        EXPECT_EQ(hi->y, 1.0);
    }
}

TEST_P(PortraitModes, TicksDrawTheSamePointsSkippingTheLastOfEachSplineInterval) {
    PortraitFixture atOnce(GetParam().kind);
    atOnce.construct(GetParam().smoothing, kColumnX, kColumnY, false, true);
    PortraitFixture f(GetParam().kind);
    const PortraitOutcome out = f.construct(GetParam().smoothing, kColumnX, kColumnY, true, true);
    EXPECT_TRUE(out.animated);
    EXPECT_TRUE(f.trajectory.points.empty());  // the first point comes with the first tick

    const std::vector<AnimationStep> steps = f.tickToEnd(true);
    const bool spline = GetParam().smoothing == Smoothing::Spline;
    const std::size_t n = kColumnX.size();
    EXPECT_EQ(steps.size(), spline ? n - 1 : n);
    EXPECT_FALSE(f.portrait.animating());

    std::vector<Point> skipped;  // the at-once drawing without the points a tick skips
    std::vector<double> redSkipped;
    for (std::size_t i = 0; i < atOnce.trajectory.count(); ++i) {
        if (spline && i % 50 == 49) continue;
        skipped.push_back(atOnce.trajectory.points[i]);
        redSkipped.push_back(atOnce.red.points[i].y);
    }
    EXPECT_EQ(f.trajectory.points, skipped);
    ASSERT_EQ(f.red.count(), redSkipped.size());
    for (std::size_t i = 0; i < redSkipped.size(); ++i) {
        EXPECT_EQ(f.red.points[i].x, static_cast<double>(i));  // the running count
        EXPECT_EQ(f.red.points[i].y, redSkipped[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Portraits, PortraitModes,
    testing::Values(Mode{"PhaseLsm", PortraitKind::Phase, Smoothing::Lsm},
                    Mode{"PhaseSpline", PortraitKind::Phase, Smoothing::Spline},
                    Mode{"PseudoLsm", PortraitKind::PseudoPhase, Smoothing::Lsm},
                    Mode{"PseudoSpline", PortraitKind::PseudoPhase, Smoothing::Spline}),
    [](const testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

// --- Progress and end of the animation

struct ProgressCase {
    const char* name;
    PortraitKind kind;
    Smoothing smoothing;
    int n;
    int expectedMaximum;
    std::vector<int> expectedProgress;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class PortraitProgress : public testing::TestWithParam<ProgressCase> {};

TEST_P(PortraitProgress, ProgressAfterEachTick) {
    const ProgressCase& c = GetParam();
    PortraitFixture f(c.kind);
    const std::vector<double> column = wave(c.n);
    const PortraitOutcome out = f.construct(c.smoothing, column, column, true, false);
    EXPECT_EQ(out.progressMaximum, c.expectedMaximum);
    std::vector<int> progress;
    for (const AnimationStep& s : f.tickToEnd(false)) progress.push_back(s.progress);
    EXPECT_EQ(progress, c.expectedProgress);
}

INSTANTIATE_TEST_SUITE_P(
    Portraits, PortraitProgress,
    testing::Values(
        // The Phase portrait's bar follows the point index: 49, 99, ... of 50 (n - 1).
        ProgressCase{
            "PhaseSpline", PortraitKind::Phase, Smoothing::Spline, 5, 200, {49, 99, 149, 199}},
        ProgressCase{"PhaseLsm", PortraitKind::Phase, Smoothing::Lsm, 4, 4, {0, 1, 2, 3}},
        // The Pseudo-phase portrait's bar counts ticks, of the sample count.
        ProgressCase{
            "PseudoSpline", PortraitKind::PseudoPhase, Smoothing::Spline, 5, 5, {1, 2, 3, 4}},
        ProgressCase{"PseudoLsm", PortraitKind::PseudoPhase, Smoothing::Lsm, 4, 4, {1, 2, 3, 4}},
        // One value: LSM draws it in one tick; the spline has no point and ends at once.
        ProgressCase{"PhaseLsmOneValue", PortraitKind::Phase, Smoothing::Lsm, 1, 1, {0}},
        ProgressCase{"PhaseSplineOneValue", PortraitKind::Phase, Smoothing::Spline, 1, 0, {49}},
        ProgressCase{
            "PseudoSplineOneValue", PortraitKind::PseudoPhase, Smoothing::Spline, 1, 1, {1}}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

struct OneValueCase {
    const char* name;
    PortraitKind kind;
    Smoothing smoothing;
    bool animate;
    std::size_t points;
};

void PrintTo(const OneValueCase& c, std::ostream* os) { *os << c.name; }

class PortraitOneValue : public testing::TestWithParam<OneValueCase> {};

TEST_P(PortraitOneValue, LsmDrawsItsOnePointSplineNothingAndNoValueIsNotFinite) {
    const OneValueCase& c = GetParam();
    PortraitFixture f(c.kind);
    f.construct(c.smoothing, {4.5}, {-2.0}, c.animate, true);
    if (c.animate) {
        const auto steps = f.tickToEnd(true);
        EXPECT_EQ(steps.size(), 1u);
    }
    ASSERT_EQ(f.trajectory.count(), c.points);
    ASSERT_EQ(f.red.count(), c.points);
    for (const RecordingSeries* s : {&f.trajectory, &f.red, &f.blue})
        for (const Point& p : s->points) {
            EXPECT_TRUE(std::isfinite(p.x));
            EXPECT_TRUE(std::isfinite(p.y));
        }
    if (c.points == 1 && c.kind == PortraitKind::PseudoPhase) {
        EXPECT_EQ(f.trajectory.points[0], (Point{1, -1}));  // each value scaled by itself
    }
}

INSTANTIATE_TEST_SUITE_P(
    Portraits, PortraitOneValue,
    testing::Values(OneValueCase{"PhaseLsm", PortraitKind::Phase, Smoothing::Lsm, false, 1},
                    OneValueCase{"PhaseLsmAnimated", PortraitKind::Phase, Smoothing::Lsm, true, 1},
                    OneValueCase{"PhaseSpline", PortraitKind::Phase, Smoothing::Spline, false, 0},
                    OneValueCase{"PhaseSplineAnimated", PortraitKind::Phase, Smoothing::Spline,
                                 true, 0},
                    OneValueCase{"PseudoLsm", PortraitKind::PseudoPhase, Smoothing::Lsm, false, 1},
                    OneValueCase{"PseudoSplineAnimated", PortraitKind::PseudoPhase,
                                 Smoothing::Spline, true, 0}),
    [](const testing::TestParamInfo<OneValueCase>& info) { return std::string(info.param.name); });

// --- Pseudo-phase specifics

TEST(PseudoPhasePortrait, SameColumnForXAndYLiesOnTheDiagonal) {
    for (Smoothing s : {Smoothing::Lsm, Smoothing::Spline}) {
        PortraitFixture f(PortraitKind::PseudoPhase);
        f.construct(s, kColumnX, kColumnX, false, true);
        ASSERT_GT(f.trajectory.count(), 0u);
        for (const Point& p : f.trajectory.points) EXPECT_EQ(p.x, p.y);
        EXPECT_EQ(f.red.points, f.blue.points);
    }
}

TEST(PseudoPhasePortrait, ColumnsOfDifferentLengthsDrawAsManyPointsAsTheShorterHas) {
    const std::vector<double> longer = wave(12), shorter = wave(7, 0.4);
    struct Case {
        Smoothing smoothing;
        bool animate;
        std::size_t points;
    };
    for (const Case& c : {Case{Smoothing::Lsm, false, 7}, Case{Smoothing::Spline, false, 300},
                          Case{Smoothing::Lsm, true, 7}, Case{Smoothing::Spline, true, 294}}) {
        for (bool xLonger : {true, false}) {
            PortraitFixture f(PortraitKind::PseudoPhase);
            const auto& cx = xLonger ? longer : shorter;
            const auto& cy = xLonger ? shorter : longer;
            const PortraitOutcome out = f.construct(c.smoothing, cx, cy, c.animate, true);
            EXPECT_EQ(out.progressMaximum, 7);
            if (c.animate) {
                EXPECT_EQ(f.tickToEnd(true).size(), c.smoothing == Smoothing::Lsm ? 7u : 6u);
            }
            ASSERT_EQ(f.trajectory.count(), c.points) << xLonger;
            const Expected e = expectedPseudo(c.smoothing, cx, cy);
            if (!c.animate)
                for (std::size_t i = 0; i < c.points; ++i)
                    expectNear(f.trajectory.points[i], e.point(i), i);
        }
    }
}

TEST(PhasePortrait, CompanionShownMidAnimationStartsThenAtXZero) {
    PortraitFixture f(PortraitKind::Phase);
    const std::vector<double> column = wave(6);
    f.construct(Smoothing::Lsm, column, column, true, false);
    f.portrait.tick(false);
    f.portrait.tick(false);
    f.portrait.tick(true);   // shown now: point 2 is the first companion point
    f.portrait.tick(false);  // hidden again: nothing added
    f.portrait.tick(true);
    const Expected e = expectedPhase(Smoothing::Lsm, column);
    ASSERT_EQ(f.red.count(), 2u);
    EXPECT_EQ(f.red.points[0].x, 0.0);
    EXPECT_NEAR(f.red.points[0].y, Expected::mapped(e.x, 2), 1e-12);
    EXPECT_EQ(f.blue.points[1].x, 1.0);
    EXPECT_NEAR(f.blue.points[1].y, Expected::mapped(e.y, 4), 1e-12);
    EXPECT_EQ(f.trajectory.count(), 5u);
}

TEST(PortraitCurves, KeepTheirOwnArraysWhateverIsConstructedMeanwhile) {
    PortraitFixture f(PortraitKind::Phase);
    const std::vector<double> first = wave(5);
    f.construct(Smoothing::Lsm, first, first, true, false);
    f.portrait.tick(false);
    PortraitFixture other(PortraitKind::PseudoPhase);  // another view constructs meanwhile
    other.construct(Smoothing::Spline, wave(30), wave(30), false, false);
    f.tickToEnd(false);
    const Expected e = expectedPhase(Smoothing::Lsm, first);
    ASSERT_EQ(f.trajectory.count(), 5u);
    for (std::size_t i = 0; i < 5; ++i) expectNear(f.trajectory.points[i], e.point(i), i);
}

// --- Texts

TEST(PortraitTexts, PhaseNamesTheColumnItsSmoothingAndItsDerivative) {
    PortraitFixture f(PortraitKind::Phase);
    PortraitChoice choice;
    choice.nameX = "Temp";
    f.format.decimalSeparator = ',';
    const std::vector<double> column = {1.5, 12.25, 3};
    PortraitOutcome out = f.portrait.construct(
        choice, velkora::phaseCurve(Smoothing::Lsm, column, 7), false, false, f.format);
    EXPECT_EQ(f.trajectory.title(), "Temp-LSM");
    EXPECT_EQ(out.texts.title, "Temp-LSM");
    EXPECT_EQ(out.texts.horizontalLabel, "Temp-LSM");
    EXPECT_EQ(out.texts.verticalLabel, "d(Temp-LSM)");
    EXPECT_EQ(out.texts.redLabel, "Temp max= 12,25");  // the raw column's maximum
    EXPECT_EQ(out.texts.blueLabel, "d(Temp)");

    choice.smoothing = Smoothing::Spline;
    out = f.portrait.construct(choice, velkora::phaseCurve(Smoothing::Spline, column, 7), false,
                               false, f.format);
    EXPECT_EQ(out.texts.verticalLabel, "d(Temp-Spline)");
}

TEST(PortraitTexts, PseudoPhaseLegendReadsYOfX) {
    PortraitFixture f(PortraitKind::PseudoPhase);
    PortraitChoice choice;
    choice.nameX = "A";
    choice.nameY = "B";
    choice.smoothing = Smoothing::Spline;
    const PortraitOutcome out = f.portrait.construct(
        choice,
        velkora::pseudoPhaseCurve(Smoothing::Spline, std::vector<double>{1, 2, 3},
                                  std::vector<double>{-4, -5, -0.5}, 7),
        false, false, f.format);
    EXPECT_EQ(f.trajectory.title(), "B (A)");
    EXPECT_EQ(out.texts.verticalLabel, "B-Spline");
    EXPECT_EQ(out.texts.horizontalLabel, "A-Spline");
    EXPECT_EQ(out.texts.redLabel, "A max= 3");
    EXPECT_EQ(out.texts.blueLabel, "B max= -0.5");
}

}  // namespace
