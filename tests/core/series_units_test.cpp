// What the views tell their series about the units of the drawn points: every drawn point,
// read back through its series' units, is the column's value (or its smoothed value or
// derivative) at the sample it stands for, on the Schedule, the five stacked charts and both
// portraits, raw and by the spline.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "numerics/vkd.h"
#include "views/five_schedules.h"
#include "views/portrait.h"
#include "views/recording_series.h"
#include "views/schedule_layers.h"

using velkora::Point;
using velkora::RecordingSeries;
using velkora::SeriesUnits;
using velkora::Smoothing;

namespace {

// A straight line, which the spline through it keeps: value 1 + 2 t at sample t, derivative 2
// per sample. Wave's raw values are read at their samples.
const std::vector<double> kLine{1, 3, 5, 7, 9};
const std::vector<double> kWave{2, -4, 8, 6, 0.5};
constexpr double kTolerance = 1e-9;

double lineAt(double sample) { return 1 + 2 * sample; }

// The time and value a drawn point of a time chart stands for.
Point inUnits(const RecordingSeries& s, const Point& p) {
    return {s.units.key(p.x), s.units.value(p.y)};
}

void expectRawWave(const RecordingSeries& s) {
    ASSERT_EQ(s.points.size(), kWave.size());
    for (std::size_t i = 0; i < kWave.size(); ++i) {
        const Point u = inUnits(s, s.points[i]);
        EXPECT_NEAR(u.x, static_cast<double>(i), kTolerance);
        EXPECT_NEAR(u.y, kWave[i], kTolerance);
    }
}

// Every point of a spline curve through the line: the value, or the derivative.
void expectSplineLine(const RecordingSeries& s, bool derivative) {
    ASSERT_EQ(s.points.size(), 50 * (kLine.size() - 1));
    for (const Point& p : s.points) {
        const Point u = inUnits(s, p);
        EXPECT_NEAR(u.y, derivative ? 2 : lineAt(u.x), kTolerance) << "at sample " << u.x;
    }
    EXPECT_NEAR(inUnits(s, s.points.back()).x, 4, kTolerance);
}

struct ScheduleCase {
    const char* name;
    Smoothing smoothing;
    bool derivative;
};

class ScheduleUnits : public testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleUnits, DrawnPointsReadBackAsTheColumn) {
    const ScheduleCase& c = GetParam();
    std::array<RecordingSeries, velkora::kScheduleSlots> series;
    velkora::ScheduleLayers layers{
        {&series[0], &series[1], &series[2], &series[3], &series[4], &series[5]}};
    velkora::ScheduleChoice choice;
    choice.columnName = "c";
    choice.smoothing = c.smoothing;
    choice.derivative = c.derivative;
    const std::vector<double>& column = c.smoothing == Smoothing::None ? kWave : kLine;
    std::vector<std::string> record;
    layers.construct(
        choice,
        velkora::ColumnSeries{velkora::Samples(column.begin(), column.end()), vkd::maxAbs(column)},
        false, {record, true}, velkora::NumberFormat{});
    if (c.smoothing == Smoothing::None)
        expectRawWave(series[0]);
    else
        expectSplineLine(series[0], c.derivative);
}

INSTANTIATE_TEST_SUITE_P(Views, ScheduleUnits,
                         testing::Values(ScheduleCase{"Raw", Smoothing::None, false},
                                         ScheduleCase{"Spline", Smoothing::Spline, false},
                                         ScheduleCase{"Derivative", Smoothing::Spline, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FiveSchedulesUnits, EachChartReadsBackItsColumn) {
    for (const Smoothing s : {Smoothing::None, Smoothing::Spline}) {
        std::array<RecordingSeries, velkora::kFiveSlots> series;
        velkora::FiveSchedules view({&series[0], &series[1], &series[2], &series[3], &series[4]});
        velkora::FiveColumns columns;
        columns[0] = velkora::FiveColumn{"Wave", velkora::Samples(kWave.begin(), kWave.end())};
        columns[1] = velkora::FiveColumn{"Line", velkora::Samples(kLine.begin(), kLine.end())};
        view.construct(columns, s, 2, velkora::NumberFormat{});
        for (int ticks = 0; ticks < 1000 && view.animating(); ++ticks) view.tick();
        EXPECT_EQ(series[1].units.name, "Line");
        if (s == Smoothing::None) {
            expectRawWave(series[0]);
        } else {
            expectSplineLine(series[1], false);
        }
    }
}

// A portrait's point i stands for sample firstPointSample + i * samplesPerPoint; its x reads
// through the key, its y through the value; the companion curves read back as time charts.
TEST(PortraitUnits, TrajectoryAndCompanionsReadBackAsTheColumns) {
    for (const auto kind : {velkora::PortraitKind::Phase, velkora::PortraitKind::PseudoPhase}) {
        RecordingSeries trajectory, red, blue;
        velkora::Portrait portrait(kind, {trajectory, red, blue});
        const auto curve = kind == velkora::PortraitKind::Phase
                               ? velkora::phaseCurve(Smoothing::Spline, kLine, 2)
                               : velkora::pseudoPhaseCurve(Smoothing::Spline, kLine, kLine, 2);
        velkora::PortraitChoice choice;
        choice.nameX = choice.nameY = "Line";
        choice.smoothing = Smoothing::Spline;
        portrait.construct(choice, curve, false, true, velkora::NumberFormat{});
        const SeriesUnits& u = trajectory.units;
        ASSERT_FALSE(trajectory.points.empty());
        for (std::size_t i = 0; i < trajectory.points.size(); ++i) {
            const double sample = u.firstPointSample + static_cast<double>(i) * u.samplesPerPoint;
            const Point p = trajectory.points[i];
            EXPECT_NEAR(u.key(p.x), lineAt(sample), kTolerance);
            const bool phase = kind == velkora::PortraitKind::Phase;
            EXPECT_NEAR(u.value(p.y), phase ? 2 : lineAt(sample), kTolerance);
        }
        expectSplineLine(red, false);
    }
}

}  // namespace
