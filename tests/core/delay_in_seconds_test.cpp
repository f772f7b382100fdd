// The Pseudo-phase delay given in seconds of a time base: the step of a sample, the nearest whole
// number of samples, and the titles that say the delay as it was given.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "data/time_base.h"
#include "views/portrait.h"

using velkora::TimeBase;

namespace {

TimeBase column(std::vector<double> times) {
    TimeBase base;
    base.kind = TimeBase::Kind::Column;
    base.times = std::move(times);
    return base;
}

}  // namespace

// A time column's step is the median of the steps between known neighbouring times, so that a
// pause, a repeated time or an unknown one leaves the typical step.
TEST(SampleStep, TheIntervalOrTheMedianStepOfTheTimes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TimeBase interval;
    interval.kind = TimeBase::Kind::Interval;
    interval.interval = 0.002;
    const struct {
        const char* name;
        TimeBase base;
        double step;
    } cases[] = {
        {"no time base", TimeBase{}, 0},
        {"a sampling interval", interval, 0.002},
        {"even steps", column({10, 10.5, 11, 11.5}), 0.5},
        {"a pause and an unknown time", column({0, 1, 2, 60, 61, nan, 63, 64}), 1},
        {"a repeated time", column({0, 0.1, 0.1, 0.2, 0.3}), 0.1},
        {"an even count of steps", column({0, 1, 3, 6, 10}), 2.5},
        {"one known time", column({nan, 5, nan}), 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(velkora::sampleStep(c.base), c.step) << c.name;
}

TEST(DelaySamples, TheNearestWholeNumberOfSamplesAtLeastOne) {
    EXPECT_EQ(velkora::delaySamples(0.6, 0.05), 12);
    EXPECT_EQ(velkora::delaySamples(0.626, 0.05), 13);
    EXPECT_EQ(velkora::delaySamples(0.01, 0.05), 1);  // less than half a sample
    EXPECT_EQ(velkora::delaySamples(3600, 0.001), 3'600'000);
    EXPECT_EQ(velkora::delaySamples(1e300, 1e-300), std::numeric_limits<int>::max());
    EXPECT_EQ(velkora::delaySamples(2, 0), 1);  // no step
}

TEST(DelaySamples, TitlesSayTheDelayAsItWasGiven) {
    velkora::PortraitChoice choice;
    choice.nameX = "x";
    velkora::PortraitCurve curve;
    velkora::NumberFormat format;
    format.decimalSeparator = ',';
    const auto texts = [&](const velkora::PortraitDelay& delay) {
        return velkora::portraitTexts(velkora::PortraitKind::PseudoPhase, choice, curve, format,
                                      delay);
    };
    EXPECT_EQ(texts({true, false, 12}).title, "x(t+12) (x(t))");
    const velkora::PortraitTexts seconds = texts({true, false, 12, 0.6});
    EXPECT_EQ(seconds.title, "x(t+0,6 s) (x(t))");
    EXPECT_EQ(seconds.verticalLabel, "x(t+0,6 s)-LSM");
    EXPECT_EQ(seconds.horizontalLabel, "x(t)-LSM");
}
