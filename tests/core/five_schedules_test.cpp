// What the five stacked schedules draw tick by tick: one point on every used chart per tick,
// or one whole spline interval, each curve mapped from its own minimum and maximum; columns of
// different lengths; the time label, the progress and the end; abort and the labels. The
// oracle maps each smoothed value onto -1..1 by plain arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "numerics/lsm.h"
#include "numerics/spline.h"
#include "views/five_schedules.h"
#include "views/recording_series.h"

using velkora::FiveColumn;
using velkora::FiveColumns;
using velkora::FiveOutcome;
using velkora::FiveSchedules;
using velkora::FiveTick;
using velkora::kFiveSlots;
using velkora::NumberFormat;
using velkora::RecordingSeries;
using velkora::Smoothing;

namespace {

constexpr int kDegree = 3;

velkora::Samples wave(std::size_t n, double phase) {
    velkora::Samples v;
    for (std::size_t i = 0; i < n; ++i)
        v.push_back(10 * std::sin(0.7 * static_cast<double>(i) + phase) + 0.3 * i + phase);
    return v;
}

// The curve a slot must show: the smoothed column, each value mapped from the curve's own
// [min, max] onto [-1, 1]; a constant curve lies in the middle.
std::vector<double> expectedCurve(Smoothing s, std::span<const double> column) {
    velkora::Samples v = s == Smoothing::Spline ? velkora::spline(column).values
                         : s == Smoothing::Lsm  ? velkora::mnk(column, kDegree).values
                                                : velkora::Samples(column.begin(), column.end());
    if (v.empty()) return {};
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    const double min = *lo, max = *hi;
    for (double& y : v) y = max > min ? 2 * (y - min) / (max - min) - 1 : 0;
    return {v.begin(), v.end()};
}

struct Fixture {
    Fixture() : view({&series[0], &series[1], &series[2], &series[3], &series[4]}) {}

    // Slot k takes a wave of lengths[k] values; 0 means no column.
    FiveOutcome construct(Smoothing s, const std::array<std::size_t, kFiveSlots>& lengths) {
        FiveColumns columns;
        for (std::size_t k = 0; k < kFiveSlots; ++k) {
            if (lengths[k] == 0) continue;
            columns[k] = FiveColumn{"c" + std::to_string(k), wave(lengths[k], double(k))};
            this->columns[k] = columns[k]->values;
        }
        return view.construct(columns, s, kDegree, format);
    }

    std::vector<FiveTick> tickToEnd() {
        std::vector<FiveTick> ticks;
        while (ticks.size() < 200000) {
            ticks.push_back(view.tick());
            if (ticks.back().step.finished) break;
        }
        return ticks;
    }

    NumberFormat format;
    std::array<RecordingSeries, kFiveSlots> series;
    std::array<velkora::Samples, kFiveSlots> columns;
    FiveSchedules view;
};

struct TickCase {
    const char* name;
    Smoothing smoothing;
    std::array<std::size_t, kFiveSlots> lengths;  // column lengths; 0: no column
    std::size_t ticks;
    std::array<std::size_t, kFiveSlots> points;  // each chart's points at the end
    std::array<double, kFiveSlots> axisMaxima;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class FiveTicks : public testing::TestWithParam<TickCase> {};

TEST_P(FiveTicks, EveryUsedChartGrowsTogetherToTheEndOfItsOwnCurve) {
    const TickCase& c = GetParam();
    Fixture f;
    const FiveOutcome out = f.construct(c.smoothing, c.lengths);
    ASSERT_TRUE(out.animated);
    EXPECT_TRUE(f.view.animating());
    EXPECT_EQ(f.view.splineMode(), c.smoothing == Smoothing::Spline);
    EXPECT_EQ(out.progressMaximum,
              static_cast<int>(*std::max_element(c.lengths.begin(), c.lengths.end())));

    // A tick draws one point per used chart (one spline interval of 50), until its curve ends.
    const std::size_t perTick = c.smoothing == Smoothing::Spline ? 50 : 1;
    std::vector<FiveTick> ticks;
    while (ticks.size() < 1000) {
        ticks.push_back(f.view.tick());
        for (std::size_t k = 0; k < kFiveSlots; ++k)
            ASSERT_EQ(f.series[k].count(), std::min(ticks.size() * perTick, c.points[k]))
                << "chart " << k << " after tick " << ticks.size();
        if (ticks.back().step.finished) break;
    }
    ASSERT_EQ(ticks.size(), c.ticks);
    EXPECT_FALSE(f.view.animating());

    for (std::size_t t = 0; t < ticks.size(); ++t) {
        EXPECT_EQ(ticks[t].step.progress, static_cast<int>(t));  // the ticks before this one
        EXPECT_EQ(ticks[t].step.finished, t + 1 == ticks.size());
        // Two samples (two ticks) to the second.
        EXPECT_EQ(ticks[t].timeText, "T= " + std::to_string(t / 2) + " s.");
    }
    for (std::size_t k = 0; k < kFiveSlots; ++k) {
        EXPECT_EQ(out.slots[k].used, c.lengths[k] > 0);
        EXPECT_EQ(out.slots[k].axisMaximum, c.axisMaxima[k]);
        const std::vector<double> expected =
            c.lengths[k] ? expectedCurve(c.smoothing, f.columns[k]) : std::vector<double>{};
        ASSERT_EQ(f.series[k].points.size(), expected.size()) << "chart " << k;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(f.series[k].points[i].x, static_cast<double>(i));
            EXPECT_NEAR(f.series[k].points[i].y, expected[i], 1e-12) << "chart " << k << ", " << i;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Modes, FiveTicks,
    testing::Values(
        //        name                          smoothing         lengths          ticks points               axis maxima
        TickCase{"OnlyTheThirdSlotRaw",        Smoothing::None,   {0, 0, 7, 0, 0},  7, {0, 0, 7, 0, 0},     {0, 0, 6, 0, 0}},
        TickCase{"LsmFirstAndLast",            Smoothing::Lsm,    {5, 0, 0, 0, 5},  5, {5, 0, 0, 0, 5},     {4, 0, 0, 0, 4}},
        TickCase{"AllFiveOfDifferentLengths",  Smoothing::Lsm,    {3, 6, 1, 4, 2},  6, {3, 6, 1, 4, 2},     {5, 5, 5, 5, 5}},
        // Every sample interval is drawn, the last one too: n - 1 ticks of 50 points.
        TickCase{"SplineOfTenValues",          Smoothing::Spline, {10, 0, 0, 0, 0}, 9, {450, 0, 0, 0, 0},   {450, 0, 0, 0, 0}},
        TickCase{"SplineOfTwoValues",          Smoothing::Spline, {0, 2, 0, 0, 0},  1, {0, 50, 0, 0, 0},    {0, 50, 0, 0, 0}},
        TickCase{"SplineOfOneValueEndsAtOnce", Smoothing::Spline, {1, 0, 0, 0, 0},  1, {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0}},
        TickCase{"SplinesOfDifferentLengths",  Smoothing::Spline, {3, 0, 5, 0, 1},  4, {100, 0, 200, 0, 0}, {200, 0, 200, 0, 200}}),
    [](const testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });
// clang-format on

// Counts and the shared index are not 16-bit: the whole column is drawn.
TEST(FiveSchedules, SeventyThousandValuesAnimateToTheirEnd) {
    Fixture f;
    f.construct(Smoothing::None, {0, 70000, 0, 0, 0});
    const std::vector<FiveTick> ticks = f.tickToEnd();
    EXPECT_EQ(ticks.size(), 70000u);
    EXPECT_EQ(ticks.back().step.progress, 69999);
    EXPECT_EQ(ticks.back().timeText, "T= 34999 s.");
    const std::vector<double> expected = expectedCurve(Smoothing::None, f.columns[1]);
    ASSERT_EQ(f.series[1].points.size(), 70000u);
    EXPECT_EQ(f.series[1].points.back().x, 69999.0);
    EXPECT_NEAR(f.series[1].points.back().y, expected.back(), 1e-12);
}

TEST(FiveSchedules, WithoutAnyColumnNothingChanges) {
    Fixture f;
    f.construct(Smoothing::Lsm, {4, 0, 0, 0, 0});
    f.tickToEnd();
    const std::vector<velkora::Point> drawn = f.series[0].points;
    const FiveOutcome out = f.view.construct(FiveColumns{}, Smoothing::Spline, kDegree, f.format);
    EXPECT_FALSE(out.chosen);
    EXPECT_FALSE(out.animated);
    EXPECT_FALSE(f.view.animating());
    EXPECT_EQ(out.controls, FiveSchedules::endControls());
    EXPECT_EQ(f.series[0].points, drawn);
    EXPECT_FALSE(f.view.splineMode());
}

// A named column without numbers leaves its chart empty, also of an earlier curve, and the
// others are drawn; when no named column has numbers the charts are emptied and nothing runs.
TEST(FiveSchedules, AColumnWithoutNumbersLeavesItsChartEmpty) {
    Fixture f;
    f.construct(Smoothing::Lsm, {4, 0, 0, 0, 3});
    f.tickToEnd();
    FiveColumns columns;
    columns[0] = FiveColumn{"Empty", {}};
    columns[1] = FiveColumn{"B", wave(5, 1)};
    FiveOutcome out = f.view.construct(columns, Smoothing::None, kDegree, f.format);
    EXPECT_TRUE(out.chosen);
    ASSERT_TRUE(out.animated);
    EXPECT_FALSE(out.slots[0].used);
    EXPECT_EQ(out.slots[0].name, "");
    EXPECT_EQ(out.progressMaximum, 5);
    EXPECT_EQ(f.tickToEnd().size(), 5u);
    EXPECT_TRUE(f.series[0].points.empty());
    EXPECT_EQ(f.series[1].points.size(), 5u);
    EXPECT_TRUE(f.series[4].points.empty());

    columns = {};
    columns[2] = FiveColumn{"Empty", {}};
    out = f.view.construct(columns, Smoothing::Spline, kDegree, f.format);
    EXPECT_TRUE(out.chosen);
    EXPECT_FALSE(out.animated);
    EXPECT_FALSE(f.view.animating());
    EXPECT_EQ(out.controls, FiveSchedules::endControls());
    for (const velkora::FiveSlotView& slot : out.slots) EXPECT_FALSE(slot.used);
    for (const RecordingSeries& s : f.series) EXPECT_TRUE(s.points.empty());
}

TEST(FiveSchedules, ANewConstructionEmptiesEveryChartFirst) {
    Fixture f;
    f.construct(Smoothing::None, {3, 3, 3, 3, 3});
    f.tickToEnd();
    f.construct(Smoothing::None, {0, 0, 0, 2, 0});
    for (std::size_t k = 0; k < kFiveSlots; ++k) EXPECT_TRUE(f.series[k].points.empty()) << k;
    f.tickToEnd();
    EXPECT_EQ(f.series[3].points.size(), 2u);
    EXPECT_TRUE(f.series[0].points.empty());
}

TEST(FiveSchedules, AbortEmptiesTheChartsAndEndsTheAnimation) {
    Fixture f;
    const FiveOutcome out = f.construct(Smoothing::Spline, {6, 0, 4, 0, 0});
    EXPECT_EQ(out.controls[velkora::FiveControl::Pause], true);
    EXPECT_EQ(out.controls[velkora::FiveControl::Abort], true);
    f.view.tick();
    f.view.tick();
    ASSERT_EQ(f.series[0].points.size(), 100u);
    EXPECT_EQ(f.view.abort(), FiveSchedules::endControls());
    EXPECT_FALSE(f.view.animating());
    for (const RecordingSeries& s : f.series) EXPECT_TRUE(s.points.empty());
    // Afterwards a tick draws nothing, and a second abort does nothing.
    EXPECT_TRUE(f.view.tick().step.finished);
    EXPECT_TRUE(f.series[0].points.empty());
    EXPECT_EQ(f.view.abort(), velkora::FiveControls{});
}

TEST(FiveSchedules, TheLabelsNameTheColumnAndItsLargestRawValue) {
    Fixture f;
    FiveColumns columns;
    columns[2] = FiveColumn{"Temp", {3, 25.5, -4, 12, 7}};
    columns[4] = FiveColumn{"Ratio", {0.5, 0.9975123, 0.25}};
    f.format.decimalSeparator = ',';
    const FiveOutcome out = f.view.construct(columns, Smoothing::Spline, kDegree, f.format);
    EXPECT_EQ(out.slots[2].name, "Temp");
    EXPECT_EQ(out.slots[2].maximum, "25,5");  // the raw column's, not the spline's
    EXPECT_EQ(out.slots[2].shortMaximum, "25,5");
    EXPECT_EQ(out.slots[4].maximum, "0,9975123");
    EXPECT_EQ(out.slots[4].shortMaximum, "0,9975");
    EXPECT_FALSE(out.slots[0].used);
    EXPECT_EQ(out.slots[0].name, "");
    EXPECT_EQ(velkora::fiveLabelMessage("Temp", "25.5"), "Temp\nTemp max = 25.5");
    EXPECT_EQ(velkora::fiveLabelMessage("", ""), "\n max = ");
}

}  // namespace
