// The numbers along the axes: where the ticks fall in drawn coordinates and what they read,
// for sample numbers, elapsed seconds in the unit the span needs, dates (the expected labels
// written by Python's datetime in UTC), and values in a curve's units; and the normalisations
// that decide what a drawn value stands for.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "views/axis_scale.h"
#include "views/normalisation.h"

using velkora::AxisScale;
using velkora::KeyKind;
using velkora::Normalisation;
using velkora::SeriesUnits;
using velkora::TimeUnit;

namespace {

const velkora::NumberFormat kDot{};

SeriesUnits timeUnits(KeyKind kind, double factor, double offset = 0) {
    SeriesUnits u;
    u.keyKind = kind;
    u.keyFactor = factor;
    u.keyOffset = offset;
    return u;
}

std::vector<std::string> labels(const AxisScale& s) {
    std::vector<std::string> out;
    for (const auto& t : s.ticks) out.push_back(t.label);
    return out;
}

// Every tick, read back through the units, is the value its label says.
void expectTicksStandForTheirLabels(const AxisScale& s, const SeriesUnits& u, bool time,
                                    double unitLength = 1) {
    for (const auto& t : s.ticks) {
        const double read = time ? u.key(t.at) : u.value(t.at);
        EXPECT_NEAR(read / unitLength, std::stod(t.label), 1e-9 * (1 + std::abs(read))) << t.label;
    }
}

}  // namespace

TEST(AxisScale, TimeAxisInSamplesSecondsAndTheUnitItsSpanNeeds) {
    struct Case {
        KeyKind kind;
        double factor;  // the key of drawn x = 1; x = 0 is key 0
        TimeUnit unit;
        double unitLength;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // 1000 samples: every hundredth
        {KeyKind::Sample,
         999,
         TimeUnit::Sample,
         1,
         {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900"}},
        // 5 samples: steps of one sample, never less
        {KeyKind::Sample, 4, TimeUnit::Sample, 1, {"0", "1", "2", "3", "4"}},
        // a 10 s recording at 250 Hz (2500 samples, 4 ms apart)
        {KeyKind::Seconds,
         2499 * 0.004,
         TimeUnit::Second,
         1,
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        // half a second in milliseconds
        {KeyKind::Seconds,
         0.5,
         TimeUnit::Millisecond,
         1e-3,
         {"0", "50", "100", "150", "200", "250", "300", "350", "400", "450", "500"}},
        // an hour in minutes, two days in days
        {KeyKind::Seconds, 3600, TimeUnit::Minute, 60, {"0", "10", "20", "30", "40", "50", "60"}},
        {KeyKind::Seconds,
         3 * 86400,
         TimeUnit::Day,
         86400,
         {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0"}},
    };
    for (const Case& c : cases) {
        const SeriesUnits u = timeUnits(c.kind, c.factor);
        const AxisScale s = velkora::timeScale(u, 0, 1, 10, kDot);
        EXPECT_EQ(s.unit, c.unit) << c.factor;
        EXPECT_EQ(labels(s), c.labels) << c.factor;
        expectTicksStandForTheirLabels(s, u, true, c.unitLength);
    }
}

TEST(AxisScale, ZoomedTimeAxisRelabelsForItsNewSpan) {
    // 100,000 samples zoomed into drawn 0.5..0.5001: samples 49999.5..50009.5
    const SeriesUnits u = timeUnits(KeyKind::Sample, 99999);
    const AxisScale s = velkora::timeScale(u, 0.5, 0.5001, 10, kDot);
    EXPECT_EQ(labels(s), (std::vector<std::string>{"50000", "50001", "50002", "50003", "50004",
                                                   "50005", "50006", "50007", "50008", "50009"}));
    expectTicksStandForTheirLabels(s, u, true);
}

TEST(AxisScale, DateAxisStepsFromMillisecondsToMonthsWithTheDayWhereItChanges) {
    // Expected labels from datetime.fromtimestamp(t, timezone.utc).strftime(...).
    constexpr double kT0 = 1600000000;  // 2020-09-13 12:26:40 UTC
    struct Case {
        double offset, factor;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {kT0,
         600,
         {"12:27\n2020-09-13", "12:28", "12:29", "12:30", "12:31", "12:32", "12:33", "12:34",
          "12:35", "12:36"}},
        // 21:00 to 03:00 across midnight: hours, the new day under 00:00
        {1600030800,
         6 * 3600,
         {"21:00\n2020-09-13", "22:00", "23:00", "00:00\n2020-09-14", "01:00", "02:00", "03:00"}},
        // 50 ms in steps of 5 ms, three fraction digits each
        {kT0 + 0.0001,
         0.05,
         {"12:26:40.005\n2020-09-13", "12:26:40.010", "12:26:40.015", "12:26:40.020",
          "12:26:40.025", "12:26:40.030", "12:26:40.035", "12:26:40.040", "12:26:40.045",
          "12:26:40.050"}},
        // 2021-01-15 and 400 days on (2022-02-19): every second month's first day
        {1610668800,
         400 * 86400,
         {"2021-03", "2021-05", "2021-07", "2021-09", "2021-11", "2022-01"}},
        // ten years (to 2031-01-14 12:00): every year
        {1610668800,
         10 * 365.25 * 86400,
         {"2022", "2023", "2024", "2025", "2026", "2027", "2028", "2029", "2030", "2031"}},
    };
    for (const Case& c : cases) {
        const SeriesUnits u = timeUnits(KeyKind::Date, c.factor, c.offset);
        const AxisScale s = velkora::timeScale(u, 0, 1, 10, kDot);
        EXPECT_EQ(s.unit, TimeUnit::Date);
        EXPECT_EQ(labels(s), c.labels) << c.factor;
        for (const auto& t : s.ticks) {
            EXPECT_GE(t.at, -1e-12);
            EXPECT_LE(t.at, 1 + 1e-12);
        }
    }
}

TEST(AxisScale, ValueAxisReadsTheCurveUnitsOfEachNormalisation) {
    struct Case {
        velkora::ValueScaling scaling;
        double lower, upper;
        velkora::NumberFormat format;
        std::vector<std::string> labels;
    };
    velkora::NumberFormat comma;
    comma.decimalSeparator = ',';
    const Case cases[] = {
        // divided by the largest magnitude 4: -1.01..1.01 reads -4.04..4.04
        {velkora::valueScaling(Normalisation::Magnitude, 4, 4, -3),
         -1.01,
         1.01,
         kDot,
         {"-4", "-2", "0", "2", "4"}},
        // a pressure of 100..102 kPa mapped onto -1..1, in the locale's separator
        {velkora::valueScaling(Normalisation::Range, 102, 102, 100),
         -1.01,
         1.01,
         comma,
         {"100,0", "100,5", "101,0", "101,5", "102,0"}},
        // measured values: the axis is the values
        {velkora::valueScaling(Normalisation::Measured, 80.4, 80.4, 79.6),
         79.6,
         80.4,
         kDot,
         {"79.6", "79.8", "80.0", "80.2", "80.4"}},
        // too large to write out: significant digits
        {velkora::valueScaling(Normalisation::Measured, 3e10, 3e10, 1e10),
         1e10,
         3e10,
         kDot,
         {"1e+10", "1.5e+10", "2e+10", "2.5e+10", "3e+10"}},
    };
    for (const Case& c : cases) {
        const SeriesUnits u = c.scaling.units();
        const AxisScale s = velkora::valueScale(u, c.lower, c.upper, 5, c.format);
        EXPECT_EQ(labels(s), c.labels);
        if (c.format.decimalSeparator == '.') expectTicksStandForTheirLabels(s, u, false);
    }
}

TEST(Normalisation, EachKindDrawsAndReadsBackTheSameValues) {
    const std::vector<double> values{100.5, 101.5, 100.0, 102.0};
    for (Normalisation kind :
         {Normalisation::Magnitude, Normalisation::Range, Normalisation::Measured}) {
        const velkora::ValueScaling s = velkora::valueScaling(kind, values);
        const SeriesUnits u = s.units();
        for (double v : values) EXPECT_NEAR(u.value(s.drawn(v)), v, 1e-12);
    }
    // The designed drawing: v / 102; from the range: 100 at -1, 102 at 1; measured: itself.
    EXPECT_DOUBLE_EQ(velkora::valueScaling(Normalisation::Magnitude, values).drawn(51), 0.5);
    EXPECT_DOUBLE_EQ(velkora::valueScaling(Normalisation::Range, values).drawn(100), -1);
    EXPECT_DOUBLE_EQ(velkora::valueScaling(Normalisation::Range, values).drawn(102), 1);
    EXPECT_DOUBLE_EQ(velkora::valueScaling(Normalisation::Measured, values).drawn(101.5), 101.5);
    // A constant curve lies at 0 mapped from its range; a curve of zeros at 0 by magnitude.
    const std::vector<double> constant{7, 7}, zeros{0, 0};
    EXPECT_EQ(velkora::valueScaling(Normalisation::Range, constant).drawn(7), 0);
    EXPECT_EQ(velkora::valueScaling(Normalisation::Magnitude, zeros).drawn(0), 0);
}

TEST(Normalisation, MeasuredRangeLeavesTheDesignedMarginAndNamesRoundTrip) {
    EXPECT_EQ(velkora::measuredRange(-1, 1), (velkora::ValueRange{-1.01, 1.01}));
    EXPECT_EQ(velkora::measuredRange(80, 80), (velkora::ValueRange{79.2, 80.8}));
    EXPECT_EQ(velkora::measuredRange(0, 0), (velkora::ValueRange{-1, 1}));
    for (Normalisation kind :
         {Normalisation::Magnitude, Normalisation::Range, Normalisation::Measured})
        EXPECT_EQ(velkora::normalisationNamed(velkora::normalisationName(kind)), kind);
    EXPECT_FALSE(velkora::normalisationNamed("magnitude").has_value());
    EXPECT_EQ(velkora::curveUnit("kPa", true, KeyKind::Seconds), "kPa/s");
    EXPECT_EQ(velkora::curveUnit("kPa", true, KeyKind::Sample), "kPa/sample");
    EXPECT_EQ(velkora::curveUnit("", true, KeyKind::Seconds), "");
}

TEST(Normalisation, EqualUnitsWidenTheDenserAxisAroundItsMiddle) {
    // x spans 10 over 500 px (0.02 a pixel), y spans 2 over 200 px (0.01): y widens to 4.
    const auto [x, y] = velkora::equalUnitRanges({0, 10}, {-1, 1}, 500, 200);
    EXPECT_EQ(x, (velkora::ValueRange{0, 10}));
    EXPECT_EQ(y, (velkora::ValueRange{-2, 2}));
    // The designed square in a wide plot area: x widens.
    const auto [wide, square] = velkora::equalUnitRanges({-1.01, 1.01}, {-1.01, 1.01}, 400, 200);
    EXPECT_DOUBLE_EQ(wide.upper - wide.lower, 2 * 2.02);
    EXPECT_EQ(square, (velkora::ValueRange{-1.01, 1.01}));
}
