#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "numerics/vkd.h"
#include "views/recording_series.h"
#include "views/schedule_layers.h"

using velkora::ColumnSeries;
using velkora::ConstructOutcome;
using velkora::Point;
using velkora::RecordingSeries;
using velkora::ScheduleChoice;
using velkora::ScheduleControls;
using velkora::ScheduleLayers;
using velkora::ScheduleTick;
using velkora::Smoothing;
using C = velkora::ScheduleControl;

namespace {

// The enabled states once a data base is loaded, before any construction.
ScheduleControls idleAfterLoad() {
    ScheduleControls c;
    c.set({C::Construct, C::AnimateBox, C::Smoothing, C::Degree, C::Derivative}, true);
    c.set({C::Language, C::PhaseConstruct}, true);
    c.set({C::Pause, C::Abort, C::Clear, C::Undo, C::Redo, C::SaveProject}, false);
    return c;
}

ScheduleChoice choiceOf(Smoothing smoothing, bool derivative = false, int column = 0,
                        const std::string& name = "Speed") {
    ScheduleChoice c;
    c.column = column;
    c.columnName = name;
    c.smoothing = smoothing;
    c.derivative = derivative;
    c.degree = 2;
    c.degreeLabel = "2";
    return c;
}

std::vector<double> ramp(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(i % 3 + 0.5 * i);
    return v;
}

class ScheduleLayersTest : public testing::Test {
  protected:
    // The Schedule tab's Construct as the window runs it; reading the column disables the
    // language group. An empty column holds no number.
    ConstructOutcome build(const std::vector<double>& column, const ScheduleChoice& choice,
                           bool animate) {
        const auto begin = layers.beginConstruct();
        EXPECT_TRUE(begin.has_value());
        if (begin) controls.then(*begin);
        controls[C::Language] = false;
        std::optional<ColumnSeries> read;
        if (!column.empty())
            read = ColumnSeries{{column.begin(), column.end()}, vkd::maxAbs(column)};
        const ConstructOutcome out =
            layers.construct(choice, read, animate, {record, dbOpened}, velkora::NumberFormat{});
        controls.then(out.controls);
        return out;
    }

    // Ticks until the animation ends, then runs what the window runs after the last tick.
    std::vector<ScheduleTick> animateToEnd(Smoothing checked) {
        std::vector<ScheduleTick> ticks;
        while (ticks.size() < 100000) {
            ticks.push_back(layers.tick());
            if (ticks.back().step.finished) break;
        }
        controls.then(layers.endOfAnimation(checked)).then(layers.layerFinished());
        return ticks;
    }

    void abort(Smoothing checked) {
        controls.then(layers.endOfAnimation(checked)).then(layers.abort({record, dbOpened}));
    }

    void undo() { controls.then(layers.undo({record, dbOpened})); }

    std::array<RecordingSeries, velkora::kScheduleSlots> series;
    ScheduleLayers layers{{&series[0], &series[1], &series[2], &series[3], &series[4], &series[5]}};
    std::vector<std::string> record;
    bool dbOpened = true;
    ScheduleControls controls = idleAfterLoad();
};

}  // namespace

TEST_F(ScheduleLayersTest, DrawnAtOnceRawTwoPointsFromZeroToOne) {
    const ConstructOutcome out = build({3.0, -6.0}, choiceOf(Smoothing::None), false);
    EXPECT_EQ(series[0].points, (std::vector<Point>{{0, 0.5}, {1, -1}}));
    EXPECT_EQ(series[0].title(), "Speed");
    EXPECT_EQ(layers.layerCount(), 1);
    EXPECT_EQ(out.info.progressMaximum, 2);
    EXPECT_EQ(out.info.durationText, "T= 0 s.");
    EXPECT_EQ(out.info.maximumText, "Speed max= 3");
    EXPECT_EQ(record, (std::vector<std::string>{"0", "1", "0", "2"}));
}

TEST_F(ScheduleLayersTest, EachNormalisationDrawsItsOwnWayAndKeepsTheLayersForDrawingAgain) {
    // A pressure around 101 kPa: by magnitude it hugs the top; from its range it fills -1..1;
    // measured it stays in kPa, and the layers' extent is what the chart's value axis shows.
    build({100.0, 102.0, 101.0}, choiceOf(Smoothing::None), false);
    EXPECT_EQ(series[0].points, (std::vector<Point>{{0, 100.0 / 102}, {0.5, 1}, {1, 101.0 / 102}}));
    layers.setNormalisation(velkora::Normalisation::Range);
    build({100.0, 102.0, 101.0}, choiceOf(Smoothing::None, false, 1, "P"), false);
    EXPECT_EQ(series[1].points, (std::vector<Point>{{0, -1}, {0.5, 1}, {1, 0}}));
    layers.setNormalisation(velkora::Normalisation::Measured);
    build({99.5, 100.5}, choiceOf(Smoothing::None, false, 2, "Q"), true);
    animateToEnd(Smoothing::None);
    EXPECT_EQ(series[2].points, (std::vector<Point>{{0, 99.5}, {1, 100.5}}));
    EXPECT_NEAR(series[1].units.value(0), 101, 1e-12);
    EXPECT_EQ(series[2].units.value(100.5), 100.5);

    const std::vector<ScheduleChoice> drawn = layers.layerChoices();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1].columnName, "P");
    EXPECT_EQ(drawn[2].columnName, "Q");
    ASSERT_TRUE(layers.valueExtent().has_value());
    // Of the layers whose extremes were taken: the designed one needs only its magnitude.
    EXPECT_EQ(layers.valueExtent(), (velkora::ValueRange{99.5, 102}));
    undo();
    layers.undo({record, dbOpened});
    layers.undo({record, dbOpened});
    EXPECT_TRUE(layers.layerChoices().empty());
    EXPECT_FALSE(layers.valueExtent().has_value());
}

TEST_F(ScheduleLayersTest, SplineAtOnceDrawsEverySubPoint) {
    const std::vector<double> column = ramp(4);
    build(column, choiceOf(Smoothing::Spline, true), false);
    ASSERT_EQ(series[0].points.size(), 150u);
    EXPECT_EQ(series[0].points[0].x, 0.0);
    EXPECT_DOUBLE_EQ(series[0].points[149].x, 149.0 / 150);
    EXPECT_EQ(series[0].title(), "d(Speed-S)");
}

TEST_F(ScheduleLayersTest, LabelsShowHalfSecondSamplesAndTheRawMaximum) {
    const ConstructOutcome out = build({1, 2.5, 9.75, 4, 2, 1, 0}, choiceOf(Smoothing::Lsm), false);
    EXPECT_EQ(out.info.durationText, "T= 3 s.");
    EXPECT_EQ(out.info.maximumText, "Speed max= 9.75");
    EXPECT_EQ(out.info.progressMaximum, 7);
}

struct TickCase {
    const char* name;
    Smoothing smoothing;
    int n;
    std::vector<std::string> labels;
};

class ScheduleTicks : public ScheduleLayersTest, public testing::WithParamInterface<TickCase> {};

// Raw and LSM curves take N ticks of one point each; the spline N - 1 ticks of 49 points that
// start at 0, 50, 100, ... The progress bar counts the ticks.
TEST_P(ScheduleTicks, TickSequence) {
    const TickCase& p = GetParam();
    const std::vector<double> column = ramp(p.n);
    const ScheduleChoice choice = choiceOf(p.smoothing);
    const auto curve = velkora::scheduleCurve(p.smoothing, false, column, vkd::maxAbs(column), 2);
    build(column, choice, true);
    EXPECT_TRUE(layers.animating());
    EXPECT_EQ(layers.layerCount(), 0);
    EXPECT_TRUE(series[0].points.empty());

    const std::vector<ScheduleTick> ticks = animateToEnd(p.smoothing);
    const bool spline = p.smoothing == Smoothing::Spline;
    ASSERT_EQ(ticks.size(), static_cast<std::size_t>(spline ? p.n - 1 : p.n));
    std::vector<std::string> labels;
    for (std::size_t t = 0; t < ticks.size(); ++t) {
        EXPECT_EQ(ticks[t].step.progress, static_cast<int>(t + 1));
        EXPECT_EQ(ticks[t].step.finished, t + 1 == ticks.size());
        labels.push_back(ticks[t].timeText);
    }
    EXPECT_EQ(labels, p.labels);

    std::vector<Point> expected;
    for (std::size_t t = 0; t < ticks.size(); ++t) {
        if (!spline) {
            expected.push_back(curve.point(t));
            continue;
        }
        for (std::size_t i = 0; i < 49; ++i) expected.push_back(curve.point(t * 50 + i));
    }
    EXPECT_EQ(series[0].points, expected);
    if (!spline) {
        EXPECT_EQ(series[0].points.back().x, 1.0);
    }
    EXPECT_EQ(layers.layerCount(), 1);
    EXPECT_FALSE(layers.animating());
}

INSTANTIATE_TEST_SUITE_P(
    Curves, ScheduleTicks,
    testing::Values(
        TickCase{"RawTwo", Smoothing::None, 2, {"T= 0 s.", "T= 0 s."}},
        TickCase{
            "LsmFive", Smoothing::Lsm, 5, {"T= 0 s.", "T= 0 s.", "T= 1 s.", "T= 1 s.", "T= 2 s."}},
        TickCase{"SplineFive", Smoothing::Spline, 5, {"T= 0 s.", "T= 0 s.", "T= 1 s.", "T= 1 s."}},
        TickCase{"SplineTwo", Smoothing::Spline, 2, {"T= 0 s."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleLayersTest, SingleValueAnimatesOnePointOrNothing) {
    build({4.0}, choiceOf(Smoothing::None), true);
    std::vector<ScheduleTick> ticks = animateToEnd(Smoothing::None);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(series[0].points, (std::vector<Point>{{0, 1}}));

    build({4.0}, choiceOf(Smoothing::Spline), true);
    ticks = animateToEnd(Smoothing::Spline);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_TRUE(ticks[0].step.finished);
    EXPECT_TRUE(series[1].points.empty());
    EXPECT_EQ(layers.layerCount(), 2);

    build({4.0}, choiceOf(Smoothing::Spline), false);
    EXPECT_TRUE(series[2].points.empty());
}

TEST_F(ScheduleLayersTest, AnimationKeepsItsOwnCurveWhateverIsBuiltMeanwhile) {
    std::vector<double> columnData{1, 2, 3, 4};
    build(columnData, choiceOf(Smoothing::None), true);
    layers.tick();
    // Another tab's Construct replaces the shared column and smooths another one.
    columnData = {-100, 50, 7, 9, 11};
    const auto other = velkora::scheduleCurve(Smoothing::Lsm, true, columnData, 100, 2);
    animateToEnd(Smoothing::None);
    EXPECT_EQ(series[0].points,
              (std::vector<Point>{{0, 0.25}, {1.0 / 3, 0.5}, {2.0 / 3, 0.75}, {1, 1}}));
}

// The state table: Running while animating, Idle after the last tick, with the cumulative
// enabled states of every control the view acts on.
TEST_F(ScheduleLayersTest, EnabledStatesRunningThenIdle) {
    build(ramp(3), choiceOf(Smoothing::Spline), true);
    ScheduleControls running = idleAfterLoad();
    running.set({C::Construct, C::AnimateBox, C::Smoothing, C::Degree}, false);
    running.set({C::Derivative, C::Clear, C::Undo, C::Redo, C::Language}, false);
    running.set({C::Pause, C::Abort, C::SaveProject}, true);
    EXPECT_EQ(controls, running);

    animateToEnd(Smoothing::Spline);
    ScheduleControls idle = idleAfterLoad();
    idle[C::Degree] = false;  // the spline has no degree
    idle.set({C::Clear, C::Undo, C::Redo, C::SaveProject}, true);
    EXPECT_EQ(controls, idle);
}

TEST_F(ScheduleLayersTest, DrawnAtOnceEnablesUndoButNotRedo) {
    build(ramp(3), choiceOf(Smoothing::None), false);
    ScheduleControls idle = idleAfterLoad();
    idle.set({C::Degree, C::Derivative}, false);  // "No" has neither
    idle.set({C::Clear, C::Undo, C::SaveProject}, true);
    EXPECT_EQ(controls, idle);
}

TEST_F(ScheduleLayersTest, ColumnWithoutNumberRestoresTheControls) {
    build(ramp(3), choiceOf(Smoothing::None), false);
    EXPECT_FALSE(build({}, choiceOf(Smoothing::Lsm), false).drawn);
    EXPECT_EQ(controls[C::Clear], true);
    EXPECT_EQ(controls[C::Language], true);
    EXPECT_EQ(controls[C::Smoothing], true);
    EXPECT_EQ(controls[C::Degree], true);
    EXPECT_EQ(controls[C::Derivative], true);
    EXPECT_EQ(layers.layerCount(), 1);
    EXPECT_EQ(record.size(), 4u);
}

TEST_F(ScheduleLayersTest, AbortAfterTwoLayersRemovesOnlyThePartialOne) {
    build(ramp(3), choiceOf(Smoothing::None, false, 0), false);
    build(ramp(4), choiceOf(Smoothing::Lsm, true, 1), true);
    animateToEnd(Smoothing::Lsm);
    build(ramp(6), choiceOf(Smoothing::Spline, false, 2), true);
    ASSERT_EQ(record.size(), 12u);
    layers.tick();
    ASSERT_FALSE(series[2].points.empty());
    abort(Smoothing::Spline);
    EXPECT_EQ(layers.layerCount(), 2);
    EXPECT_TRUE(series[2].points.empty());
    EXPECT_EQ(series[2].title(), " ");
    EXPECT_EQ(series[1].title(), "d(Speed-L)");
    EXPECT_EQ(record, (std::vector<std::string>{"0", "1", "0", "2", "1", "2", "1", "2"}));
    EXPECT_EQ(controls[C::Undo], true);
    EXPECT_EQ(controls[C::Clear], true);
    EXPECT_EQ(controls[C::Pause], false);
    EXPECT_EQ(controls[C::Abort], false);
    EXPECT_EQ(controls[C::Construct], true);
    EXPECT_FALSE(layers.animating());
    EXPECT_EQ(layers.tick().step.progress, 0);  // a stray tick after the end draws nothing

    // The next construction draws into the slot the aborted one left.
    build(ramp(3), choiceOf(Smoothing::None), false);
    EXPECT_EQ(series[2].points.size(), 3u);
}

TEST_F(ScheduleLayersTest, AbortOfTheFirstLayerLeavesNothingToUndoOrClear) {
    build(ramp(3), choiceOf(Smoothing::None), true);
    abort(Smoothing::None);
    EXPECT_EQ(controls[C::Undo], false);
    EXPECT_EQ(controls[C::Clear], false);
    EXPECT_TRUE(record.empty());
    EXPECT_EQ(controls[C::Redo], true);  // End of animation offers to repeat it
}

TEST_F(ScheduleLayersTest, SixLayersFillTheChartAndOneUndoFreesASlot) {
    for (int i = 0; i < 5; ++i) build(ramp(3 + i), choiceOf(Smoothing::None, false, i), false);
    EXPECT_EQ(controls[C::Construct], true);
    build(ramp(9), choiceOf(Smoothing::Lsm), true);
    animateToEnd(Smoothing::Lsm);
    EXPECT_EQ(layers.layerCount(), 6);
    EXPECT_EQ(controls[C::Construct], false);
    EXPECT_EQ(controls[C::Redo], false);  // End of animation left Redo alone at six layers
    EXPECT_FALSE(layers.canRedo());
    EXPECT_FALSE(layers.beginConstruct().has_value());
    EXPECT_THROW(layers.construct(choiceOf(Smoothing::None), ColumnSeries{{1, 2}, 2}, false,
                                  {record, true}, {}),
                 std::logic_error);
    EXPECT_EQ(record.size(), 24u);

    undo();
    EXPECT_EQ(controls[C::Construct], true);
    EXPECT_EQ(controls[C::Redo], true);
    EXPECT_TRUE(layers.canRedo());
    EXPECT_EQ(record.size(), 20u);
}

TEST_F(ScheduleLayersTest, UndoAfterThreeLayers) {
    for (int i = 0; i < 3; ++i) build(ramp(3), choiceOf(Smoothing::None, false, i), false);
    const std::vector<std::string> firstEight(record.begin(), record.begin() + 8);
    undo();
    EXPECT_EQ(layers.layerCount(), 2);
    EXPECT_EQ(series[0].points.size(), 3u);
    EXPECT_EQ(series[1].points.size(), 3u);
    EXPECT_TRUE(series[2].points.empty());
    EXPECT_EQ(series[2].title(), " ");
    EXPECT_EQ(record, firstEight);
    EXPECT_EQ(controls[C::Undo], true);
    EXPECT_EQ(controls[C::Redo], true);
}

TEST_F(ScheduleLayersTest, UndoOfTheOnlyLayerThenRedoRepeatsIt) {
    build(ramp(3), choiceOf(Smoothing::None), false);
    undo();
    EXPECT_EQ(controls[C::Undo], false);
    EXPECT_EQ(controls[C::Clear], false);
    EXPECT_EQ(controls[C::Redo], true);
    EXPECT_TRUE(layers.canRedo());
    EXPECT_EQ(layers.last(), choiceOf(Smoothing::None));
    undo();  // nothing left to undo: no change
    EXPECT_EQ(layers.layerCount(), 0);
}

TEST_F(ScheduleLayersTest, RedoRepeatsTheMostRecentConstruction) {
    const ScheduleChoice a = choiceOf(Smoothing::None, false, 0, "A");
    const ScheduleChoice b = choiceOf(Smoothing::Spline, true, 1, "B");
    build(ramp(3), a, false);
    build(ramp(3), b, false);
    undo();
    undo();
    EXPECT_EQ(layers.last(), b);
}

TEST_F(ScheduleLayersTest, ClearWithFourLayers) {
    for (int i = 0; i < 4; ++i) build(ramp(4), choiceOf(Smoothing::Lsm, false, i), false);
    controls.then(layers.clear(record));
    EXPECT_EQ(layers.layerCount(), 0);
    for (const RecordingSeries& s : series) {
        EXPECT_TRUE(s.points.empty());
        EXPECT_EQ(s.title(), " ");
    }
    EXPECT_TRUE(record.empty());
    EXPECT_EQ(controls[C::Construct], true);
    EXPECT_EQ(controls[C::Clear], false);
    EXPECT_EQ(controls[C::Undo], false);
    EXPECT_EQ(controls[C::Redo], false);
    EXPECT_EQ(controls[C::SaveProject], false);
}

TEST_F(ScheduleLayersTest, NothingChangesTheLayersWhileAnAnimationRuns) {
    build(ramp(3), choiceOf(Smoothing::None), false);
    build(ramp(5), choiceOf(Smoothing::None), true);
    layers.tick();
    EXPECT_FALSE(layers.beginConstruct().has_value());
    EXPECT_FALSE(layers.canRedo());
    EXPECT_EQ(layers.undo({record, true}), ScheduleControls{});
    EXPECT_EQ(layers.clear(record), ScheduleControls{});
    EXPECT_EQ(layers.layerCount(), 1);
    EXPECT_EQ(series[1].points.size(), 1u);
    EXPECT_EQ(record.size(), 8u);
}

TEST_F(ScheduleLayersTest, WithoutADataBaseNothingIsRecorded) {
    dbOpened = false;
    build(ramp(3), choiceOf(Smoothing::None), false);
    build(ramp(3), choiceOf(Smoothing::None), true);
    abort(Smoothing::None);
    undo();
    EXPECT_TRUE(record.empty());
    EXPECT_EQ(layers.layerCount(), 0);
}
