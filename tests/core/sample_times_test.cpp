// Where the views draw a column's samples: at their real times (an uneven time column of dates,
// a sampling interval) or at their sample number, with a gap breaking the line, and the key of
// each series' units giving the time back; the time labels in the unit the span needs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/spline_model.h"
#include "views/five_schedules.h"
#include "views/portrait.h"
#include "views/recording_series.h"
#include "views/sample_times.h"
#include "views/schedule_layers.h"

using velkora::ColumnSeries;
using velkora::KeyKind;
using velkora::RecordingSeries;
using velkora::Samples;
using velkora::Smoothing;
using velkora::TimeBase;

namespace {

// Positions, values and differences are small numbers and take this tolerance. Keys near kStart
// are about 1.7e9, where neighbouring doubles lie about 2.4e-7 apart, so the date keys below are
// compared to 1e-6 instead.
constexpr double kTolerance = 1e-9;
constexpr double kStart = 1704067200;  // 2024-01-01 00:00 UTC

// Six rows, the third empty; the times step unevenly, by half a second at the end.
const std::vector<double> kOffsets{0, 1, 3, 7, 8, 10.5};
// The 8 is the largest magnitude of the five values, and the last list gives their sample numbers.
// Number 2 is absent, which is how a gap is told: the values are packed and carry no placeholder.
ColumnSeries gappedColumn() { return ColumnSeries{Samples{2, 4, 8, -6, 1}, 8, {0, 1, 3, 4, 5}}; }
// An empty list of sample numbers means no gap, so value i is sample i. Five values give -3, -2,
// 1, 6, 13.
ColumnSeries wholeColumn(std::size_t n) {
    Samples v;
    for (std::size_t i = 0; i < n; ++i) v.push_back(static_cast<double>(i * i) - 3);
    return ColumnSeries{v, 13, {}};
}

// The times are absolute, kStart plus the offset, and there is one for every row, the empty one
// included, so a sample number indexes them directly. The dates flag is what the Date key kind
// asserted below depends on.
TimeBase dateColumn() {
    TimeBase base;
    base.kind = TimeBase::Kind::Column;
    base.dates = true;
    for (const double d : kOffsets) base.times.push_back(kStart + d);
    return base;
}
// Only the step is given; sample k then lies k * seconds after the first.
TimeBase interval(double seconds) {
    TimeBase base;
    base.kind = TimeBase::Kind::Interval;
    base.interval = seconds;
    return base;
}

// The layers draw through pointers into the series array of the same object, so the array is
// declared first and a copy of this struct would still draw into the series of the original.
struct Schedule {
    std::array<RecordingSeries, velkora::kScheduleSlots> series;
    velkora::ScheduleLayers layers{
        {&series[0], &series[1], &series[2], &series[3], &series[4], &series[5]}};
    std::vector<std::string> record;

    // Draws at once, without animation, into the next free slot, and records as if a data base
    // were open. The time base is passed on as it is, so an empty one gives the untimed drawing.
    velkora::ConstructOutcome construct(ColumnSeries column, const TimeBase& base,
                                        Smoothing smoothing = Smoothing::None) {
        velkora::ScheduleChoice choice;
        choice.columnName = "c";
        choice.smoothing = smoothing;
        choice.degree = 2;
        return layers.construct(choice, std::move(column), false, {record, true}, {}, base);
    }
};

// The offsets run from 0 to 10.5, so the sample at offset 7 must lie at 7 / 10.5 = 0.667, where
// drawing by sample number would put it at 3 / 5 = 0.6.
TEST(SampleTimes, ScheduleDrawsAnUnevenDateColumnAtItsTimesAndBreaksAtTheGap) {
    Schedule s;
    const auto out = s.construct(gappedColumn(), dateColumn());
    const RecordingSeries& drawn = s.series[0];
    const std::vector<double> values{2, 4, NAN, 8, -6, 1};
    // Five values give six points: the gap has a point of its own with a NaN height, which is what
    // breaks the line.
    ASSERT_EQ(drawn.points.size(), 6U);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(drawn.points[k].x, kOffsets[k] / 10.5, kTolerance) << k;
        if (std::isnan(values[k])) {
            EXPECT_TRUE(std::isnan(drawn.points[k].y)) << "no line across the gap";
            continue;
        }
        // The units undo the scaling of the drawing, so the comparison is with the measured value
        // and does not depend on how the curve was normalised.
        EXPECT_NEAR(drawn.units.value(drawn.points[k].y), values[k], kTolerance);
        EXPECT_NEAR(drawn.units.key(drawn.points[k].x), kStart + kOffsets[k], 1e-6);
    }
    EXPECT_EQ(drawn.units.keyKind, KeyKind::Date);
    // One digit is enough because the finest part of these times is the half second of the last
    // one.
    EXPECT_EQ(drawn.units.keyFractionDigits, 1);
    EXPECT_EQ(out.info.durationText, "T= 10.5 s.");
}

// Five values without times still span six places, because the sample numbers are kept: the value
// 8 stays at 3 / 5 and does not move up into the gap at 2 / 5.
TEST(SampleTimes, WithoutATimeBaseAGapKeepsTheSamplesInPlace) {
    Schedule s;
    s.construct(gappedColumn(), {});
    const RecordingSeries& drawn = s.series[0];
    ASSERT_EQ(drawn.points.size(), 6U);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_DOUBLE_EQ(drawn.points[k].x, static_cast<double>(k) / 5);
        EXPECT_NEAR(drawn.units.key(drawn.points[k].x), static_cast<double>(k), kTolerance);
    }
    EXPECT_TRUE(std::isnan(drawn.points[2].y));
    EXPECT_EQ(drawn.units.keyKind, KeyKind::Sample);
}

// Even steps must not move any point, so the timed drawing is compared exactly with the same
// column drawn without times. Only the key changes, from the sample number to seconds.
TEST(SampleTimes, AnIntervalKeepsTheDesignedPlacesAndKeysInSeconds) {
    Schedule timed, plain;
    const auto out = timed.construct(wholeColumn(5), interval(0.004));
    plain.construct(wholeColumn(5), {});
    const RecordingSeries& drawn = timed.series[0];
    ASSERT_EQ(drawn.points.size(), 5U);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(drawn.points[k], plain.series[0].points[k]);
        EXPECT_NEAR(drawn.units.key(drawn.points[k].x), 0.004 * static_cast<double>(k), 1e-15);
    }
    EXPECT_EQ(drawn.units.keyKind, KeyKind::Seconds);
    // Five samples have four steps between them: 4 * 0.004 s = 16 ms.
    EXPECT_EQ(out.info.durationText, "T= 16 ms.");
}

// Construct with animation on leaves the drawing to the ticks, so the labels are gathered from six
// ticks, one per row. The empty row takes its tick too and shows 3 s, and the labels count from
// the first time, not from the epoch.
TEST(SampleTimes, AnimatedScheduleLabelsTheElapsedTimeOfEachPoint) {
    Schedule s;
    velkora::ScheduleChoice choice;
    choice.smoothing = Smoothing::None;
    s.layers.construct(choice, gappedColumn(), true, {s.record, true}, {}, dateColumn());
    std::vector<std::string> labels;
    for (int i = 0; i < 6; ++i) labels.push_back(s.layers.tick().timeText);
    EXPECT_EQ(labels, (std::vector<std::string>{"T= 0 s.", "T= 1 s.", "T= 3 s.", "T= 7 s.",
                                                "T= 8 s.", "T= 10.5 s."}));
    EXPECT_NEAR(s.series[0].points[3].x, 7 / 10.5, kTolerance);
}

// The shared axis keeps its length in samples, 0 to 5 for six rows, and the times are stretched
// over it. Column b has four values and no sample numbers, so it takes the first four times and
// ends before the axis does.
TEST(SampleTimes, FiveSchedulesShareOneTimeAxisOverTheirTimes) {
    std::array<RecordingSeries, velkora::kFiveSlots> series;
    velkora::FiveSchedules view({&series[0], &series[1], &series[2], &series[3], &series[4]});
    velkora::FiveColumns columns;
    const ColumnSeries a = gappedColumn();
    columns[0] = velkora::FiveColumn{"a", a.values, a.samples};
    columns[2] = velkora::FiveColumn{"b", Samples{5, 6, 7, 8}};
    const auto out = view.construct(columns, Smoothing::None, 3, {}, 21, dateColumn());
    EXPECT_DOUBLE_EQ(out.slots[0].axisMaximum, 5);
    std::vector<std::string> labels;
    // Six ticks cover the longer column; the point counts are checked after them because the
    // curves grow with the ticks.
    for (int i = 0; i < 6; ++i) labels.push_back(view.tick().timeText);
    EXPECT_EQ(labels[3], "T= 7 s.");
    ASSERT_EQ(series[0].points.size(), 6U);
    ASSERT_EQ(series[2].points.size(), 4U);
    for (std::size_t k = 0; k < 6; ++k) {
        // Offset 7 lands at 7 * 5 / 10.5 = 3.33 on the axis, not at its sample number 3.
        const double x = kOffsets[k] * 5 / 10.5;
        EXPECT_NEAR(series[0].points[k].x, x, kTolerance);
        if (k < 4) {
            EXPECT_NEAR(series[2].points[k].x, x, kTolerance) << "the same time above";
        }
        EXPECT_NEAR(series[0].units.key(series[0].points[k].x), kStart + kOffsets[k], 1e-6);
    }
    EXPECT_TRUE(std::isnan(series[0].points[2].y));
    EXPECT_NEAR(series[2].units.value(series[2].points[3].y), 8, kTolerance);
}

// The positions are compared exactly: without times the x is the sample number itself, with no
// scaling to round it, and the key returns it unchanged.
TEST(SampleTimes, FiveSchedulesWithoutATimeBaseDrawAtTheSampleIndex) {
    std::array<RecordingSeries, velkora::kFiveSlots> series;
    velkora::FiveSchedules view({&series[0], &series[1], &series[2], &series[3], &series[4]});
    velkora::FiveColumns columns;
    columns[1] = velkora::FiveColumn{"b", Samples{5, 6, 7, 8}};
    view.construct(columns, Smoothing::None, 3, {});
    for (int i = 0; i < 4; ++i) view.tick();
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(series[1].points[k].x, static_cast<double>(k));
        EXPECT_EQ(series[1].units.key(series[1].points[k].x), static_cast<double>(k));
    }
}

// The companion curves lie at the times of the pairs kept: the gap row is left out.
TEST(SampleTimes, PortraitCompanionCurvesLieAtTheTimesOfTheirPoints) {
    // The three series are handed to the view by name and filled by construct, so they are
    // declared before it and must outlive it.
    RecordingSeries portrait, red, blue;
    velkora::Portrait view(velkora::PortraitKind::Phase, {portrait, red, blue});
    velkora::PortraitChoice choice;
    choice.nameX = "x";
    choice.degreeLabel = "2";
    choice.degree = 2;
    // The column is joined to its times first and the phase curve is built from the result, so the
    // pairs carry their times into the view.
    velkora::PortraitCurve curve =
        velkora::phaseCurve(Smoothing::Lsm, velkora::timedColumn(gappedColumn(), dateColumn()), 2);
    view.construct(choice, std::move(curve), false, true, {});
    const std::vector<double> kept{0, 1, 7, 8, 10.5};
    ASSERT_EQ(red.points.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Five pairs remain, so the axis runs from 0 to 4 and the times are stretched over that:
        // offset 7 lies at 7 * 4 / 10.5 = 2.67.
        EXPECT_NEAR(red.points[i].x, kept[i] * 4 / 10.5, kTolerance);
        EXPECT_NEAR(blue.units.key(blue.points[i].x), kStart + kept[i], 1e-6);
    }
    EXPECT_EQ(red.units.keyKind, KeyKind::Date);
}

// The unit follows the size, not a fixed limit of 60: 119 s stays in seconds while 600 s becomes
// 10 min. Trailing zeros are dropped, and the largest unit shown is the day, even for 12345 of
// them.
TEST(SampleTimes, ElapsedTimeTakesTheUnitItsSizeNeeds) {
    const std::vector<std::pair<double, std::string>> cases{{0, "T= 0 s."},
                                                            {0.0125, "T= 12.5 ms."},
                                                            {0.999, "T= 999 ms."},
                                                            {9.998, "T= 9.998 s."},
                                                            {10.4, "T= 10.4 s."},
                                                            {119, "T= 119 s."},
                                                            {600, "T= 10 min."},
                                                            {5 * 3600, "T= 5 h."},
                                                            {78.8 * 86400, "T= 78.8 d."},
                                                            {12345 * 86400.0, "T= 12345 d."}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(velkora::elapsedTimeText(seconds), text);
    // The second argument replaces the decimal point for number formats that use a comma.
    EXPECT_EQ(velkora::elapsedTimeText(10.4, ','), "T= 10,4 s.");
}

// The spline's knots are the times of the values present: each knot's sub-point lies at its
// time with its value, and the slope there is the spline's over those times, per second.
TEST(SampleTimes, SplineKnotsAreTheTimesOfTheValuesPresent) {
    const std::vector<double> present{0, 1, 7, 8, 10.5};  // the offsets of gappedColumn's values
    const Samples values{2, 4, 8, -6, 1};
    // The reference is built straight from the packed values and their times, so the view must
    // have left the gap out of its knots to agree with it.
    const velkora::SplineModel reference(values, present);
    for (const bool derivative : {false, true}) {
        SCOPED_TRACE(derivative);
        Schedule s;
        velkora::ScheduleChoice choice;
        choice.smoothing = Smoothing::Spline;
        choice.derivative = derivative;
        s.layers.construct(choice, gappedColumn(), false, {s.record, true}, {}, dateColumn());
        const RecordingSeries& drawn = s.series[0];
        // Five knots make four intervals. The gap between offsets 1 and 7 is one long interval and
        // adds no points of its own.
        ASSERT_EQ(drawn.points.size(), 4 * velkora::kSplinePointsPerInterval);
        EXPECT_EQ(drawn.units.keyKind, KeyKind::Date);
        for (std::size_t i = 1; i < present.size(); ++i) {
            // The last sub-point of interval i falls on knot i, hence the - 1: knot 1 is the last
            // of the first block. The loop starts at 1 because knot 0 ends no interval.
            const velkora::Point knot = drawn.points[i * velkora::kSplinePointsPerInterval - 1];
            EXPECT_NEAR(drawn.units.key(knot.x), kStart + present[i], 1e-6) << i;
            // An interpolating spline passes through its values, so they serve as the expected
            // heights; the slope has to come from the reference.
            const double expected = derivative ? reference.slopeAt(present[i]) : values[i];
            EXPECT_NEAR(drawn.units.value(knot.y), expected, kTolerance) << i;
        }
    }
}

// A line of slope 2 per sample with a gap: every smoothing sees the values present and gives
// the slope per second with a sampling interval of half a second, per sample without.
TEST(SampleTimes, SmoothedDerivativesArePerSecondWithATimeBase) {
    Samples line;
    std::vector<std::size_t> samples;
    for (std::size_t k = 0; k < 16; ++k) {
        // Sample 4 is left out of both lists, leaving 15 values that still span 16 places. The
        // largest, 3 + 2 * 15 = 33, is the magnitude passed below.
        if (k == 4) continue;
        line.push_back(3 + 2 * static_cast<double>(k));
        samples.push_back(k);
    }
    for (const Smoothing kind : {Smoothing::Lsm, Smoothing::SavitzkyGolay, Smoothing::Mean}) {
        for (const bool timed : {true, false}) {
            // The trace packs both loop variables into one number: the tens are the smoothing, the
            // last digit tells whether times were given.
            SCOPED_TRACE(static_cast<int>(kind) * 10 + timed);
            Schedule s;
            velkora::ScheduleChoice choice;
            choice.smoothing = kind;
            choice.derivative = true;
            choice.degree = 2;
            choice.window = 3;
            s.layers.construct(choice, ColumnSeries{line, 33, samples}, false, {s.record, true}, {},
                               timed ? interval(0.5) : TimeBase{});
            const RecordingSeries& drawn = s.series[0];
            ASSERT_EQ(drawn.points.size(), 16U);
            EXPECT_TRUE(std::isnan(drawn.points[4].y));
            // A straight line has one slope everywhere, so one number serves all probes: the two
            // ends, both neighbours of the gap and a place inside. Two per sample at half a second
            // per sample is 4 per second.
            for (const std::size_t k : {0U, 3U, 5U, 9U, 15U})
                EXPECT_NEAR(drawn.units.value(drawn.points[k].y), timed ? 4 : 2, 1e-9) << k;
        }
    }
}

// A clock set back once: the raw curve still spans its earliest to its latest time, each point
// at its own time.
TEST(SampleTimes, TimesThatFallBackStayWithinTheirRange) {
    TimeBase base;
    base.kind = TimeBase::Kind::Column;
    // The earliest time is the fourth, 98, and the latest 104, so the first sample lies at (100 -
    // 98) / 6 = 0.33 and the fourth at 0. Taking last minus first would give a span of 4 and put
    // points outside 0..1.
    base.times = {100, 101, 102, 98, 99, 104};
    Schedule s;
    const auto out = s.construct(wholeColumn(6), base);
    const RecordingSeries& drawn = s.series[0];
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(drawn.points[k].x, (base.times[k] - 98) / 6, kTolerance) << k;
        EXPECT_NEAR(drawn.units.key(drawn.points[k].x), base.times[k], kTolerance) << k;
    }
    EXPECT_EQ(out.info.durationText, "T= 6 s.");
}

// Losing its time removes sample 0 from the front, so the column starts at sample 1 and holds five
// rows. Sample 3 is inside and stays as a gap.
TEST(SampleTimes, UnknownTimesAreGapsAndTrimTheSpan) {
    TimeBase base = dateColumn();
    base.times[0] = NAN;
    base.times[3] = NAN;
    const velkora::TimedColumn c = velkora::timedColumn(gappedColumn(), base);
    ASSERT_EQ(c.size(), 5U);
    EXPECT_EQ(c.firstSample, 1U);
    EXPECT_TRUE(std::isnan(c.values[2]));  // sample 3: its time is unknown
    EXPECT_EQ(c.values[0], 4);
    // The value 8 went with the unknown time of sample 3, so the largest magnitude left is that of
    // -6; the span is 10.5 - 1 = 9.5.
    EXPECT_EQ(c.absMax, 6);
    EXPECT_EQ(c.span(), 9.5);
}

}  // namespace
