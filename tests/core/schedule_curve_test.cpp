#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "numerics/lsm.h"
#include "numerics/spline.h"
#include "views/schedule_curve.h"

using velkora::ScheduleChoice;
using velkora::ScheduleCurve;
using velkora::Smoothing;

namespace {

const std::vector<double> kColumn{2.0, -4.0, 1.0, 3.5, 0.5};

double largestMagnitude(std::span<const double> v) {
    double m = 0;
    for (double x : v) m = std::max(m, std::fabs(x));
    return m;
}

}  // namespace

TEST(ScheduleCurve, RawColumnIsScaledByItsLargestMagnitude) {
    const ScheduleCurve c = velkora::scheduleCurve(Smoothing::None, false, kColumn, 4.0, 7);
    ASSERT_EQ(c.pointCount, 5u);
    const double xs[] = {0, 0.25, 0.5, 0.75, 1};
    const double ys[] = {0.5, -1, 0.25, 0.875, 0.125};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(c.x(k), xs[k]) << k;
        EXPECT_DOUBLE_EQ(c.y(k), ys[k]) << k;
    }
    EXPECT_EQ(c.columnMax, 3.5);
}

// Which array is drawn with which scale and how many points, for each smoothing.
struct CurveCase {
    const char* name;
    Smoothing smoothing;
    bool derivative;
};

class ScheduleCurveTable : public testing::TestWithParam<CurveCase> {};

TEST_P(ScheduleCurveTable, DrawsTheChosenArrayWithItsOwnScale) {
    const CurveCase& p = GetParam();
    const std::vector<double> column{1, 4, 9, 16, 25, 20, 11};
    const ScheduleCurve c = velkora::scheduleCurve(p.smoothing, p.derivative, column, 25.0, 3);
    velkora::Samples array;
    std::size_t n = column.size();
    if (p.smoothing == Smoothing::Lsm) {
        const velkora::LsmResult lsm = velkora::mnk(column, 3);
        array = p.derivative ? lsm.derivative : lsm.values;
    } else {
        const velkora::SplineResult s = velkora::spline(column);
        array = p.derivative ? s.derivative : s.values;
        n = 50 * (column.size() - 1);
    }
    ASSERT_EQ(c.pointCount, n);
    ASSERT_EQ(c.sampleCount, column.size());
    EXPECT_EQ(c.isSpline(), p.smoothing == Smoothing::Spline);
    const double scale = largestMagnitude(array);
    for (std::size_t k = 0; k < n; ++k) ASSERT_DOUBLE_EQ(c.y(k), array[k] / scale) << k;
    if (p.smoothing == Smoothing::Spline) {
        EXPECT_DOUBLE_EQ(c.x(1), 1.0 / 300);
        EXPECT_DOUBLE_EQ(c.x(n - 1), 299.0 / 300);  // the spline stops short of 1
    } else {
        EXPECT_DOUBLE_EQ(c.x(1), 1.0 / 6);
        EXPECT_DOUBLE_EQ(c.x(n - 1), 1.0);
    }
    EXPECT_EQ(c.columnMax, 25.0);  // the raw column's maximum, whatever is drawn
}

INSTANTIATE_TEST_SUITE_P(Smoothings, ScheduleCurveTable,
                         testing::Values(CurveCase{"Lsm", Smoothing::Lsm, false},
                                         CurveCase{"LsmDerivative", Smoothing::Lsm, true},
                                         CurveCase{"Spline", Smoothing::Spline, false},
                                         CurveCase{"SplineDerivative", Smoothing::Spline, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScheduleCurve, SingleValueIsOnePointAtZeroAndTheSplineIsEmpty) {
    const std::vector<double> one{-3.0};
    for (Smoothing s : {Smoothing::None, Smoothing::Lsm}) {
        const ScheduleCurve c = velkora::scheduleCurve(s, false, one, 3.0, 7);
        ASSERT_EQ(c.pointCount, 1u);
        EXPECT_EQ(c.x(0), 0.0);
        EXPECT_TRUE(std::isfinite(c.y(0)));
        EXPECT_LE(std::fabs(c.y(0)), 1.0);
    }
    const ScheduleCurve spline = velkora::scheduleCurve(Smoothing::Spline, true, one, 3.0, 7);
    EXPECT_EQ(spline.pointCount, 0u);
}

struct TitleCase {
    Smoothing smoothing;
    bool derivative;
    const char* title;
};

class ScheduleTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ScheduleTitle, NamesTheColumnSmoothingAndDerivative) {
    ScheduleChoice choice;
    choice.columnName = "Speed";
    choice.smoothing = GetParam().smoothing;
    choice.derivative = GetParam().derivative;
    EXPECT_EQ(velkora::scheduleTitle(choice), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Titles, ScheduleTitle,
                         testing::Values(TitleCase{Smoothing::None, false, "Speed"},
                                         TitleCase{Smoothing::Lsm, false, "Speed-L"},
                                         TitleCase{Smoothing::Lsm, true, "d(Speed-L)"},
                                         TitleCase{Smoothing::Spline, false, "Speed-S"},
                                         TitleCase{Smoothing::Spline, true, "d(Speed-S)"}));

TEST(ScheduleRecord, FourLinesWithTheScheduleSmoothingCodes) {
    ScheduleChoice choice;
    choice.column = 2;
    choice.smoothing = Smoothing::Spline;
    choice.derivative = true;
    choice.degreeLabel = "7";
    EXPECT_EQ(velkora::scheduleRecordLines(choice), (std::vector<std::string>{"2", "3", "1", "7"}));
    choice = {};
    choice.column = 0;
    choice.smoothing = Smoothing::None;
    choice.degreeLabel = "4";
    EXPECT_EQ(velkora::scheduleRecordLines(choice), (std::vector<std::string>{"0", "1", "0", "4"}));
    choice.smoothing = Smoothing::Lsm;
    choice.column = 11;
    EXPECT_EQ(velkora::scheduleRecordLines(choice)[0], "11");
    EXPECT_EQ(velkora::scheduleRecordLines(choice)[1], "2");
}

TEST(ScheduleTexts, DurationLabel) {
    EXPECT_EQ(velkora::durationText(0), "T= 0 s.");
    EXPECT_EQ(velkora::durationText(1234), "T= 1234 s.");
}

// The local kinds' titles, and their curves: one point per value, exactly flat for a constant
// column, also with a window longer than the column.
TEST(ScheduleCurve, LocalKindsTitlesAndCurves) {
    struct Case {
        velkora::Smoothing smoothing;
        const char* title;
        const char* derivativeTitle;
    };
    for (const Case& c : {Case{velkora::Smoothing::SavitzkyGolay, "T-G", "d(T-G)"},
                          Case{velkora::Smoothing::Mean, "T-M", "d(T-M)"},
                          Case{velkora::Smoothing::SmoothSpline, "T-P", "d(T-P)"}}) {
        velkora::ScheduleChoice choice;
        choice.columnName = "T";
        choice.smoothing = c.smoothing;
        EXPECT_EQ(velkora::scheduleTitle(choice), c.title);
        choice.derivative = true;
        EXPECT_EQ(velkora::scheduleTitle(choice), c.derivativeTitle);
        for (const int window : {3, 101}) {
            const std::vector<double> flat(5, 2.5);
            const velkora::ScheduleCurve values =
                velkora::scheduleCurve(c.smoothing, false, flat, 2.5, 3, window);
            const velkora::ScheduleCurve slope =
                velkora::scheduleCurve(c.smoothing, true, flat, 2.5, 3, window);
            EXPECT_EQ(values.pointCount, 5u);
            EXPECT_FALSE(values.isSpline());
            for (std::size_t k = 0; k < 5; ++k) {
                EXPECT_EQ(values.value(k), 2.5);
                EXPECT_EQ(slope.value(k), 0.0);
            }
            EXPECT_EQ(slope.scale, 0.0);
        }
    }
}
