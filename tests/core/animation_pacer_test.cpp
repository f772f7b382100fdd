#include <gtest/gtest.h>

#include <random>
#include <string>

#include "views/animation.h"

using velkora::TickPacer;

TEST(TickPacer, OneTickPerPeriodWhenEventsAreOnTime) {
    TickPacer pacer;
    pacer.start(100);
    EXPECT_EQ(pacer.ticksDue(100, 5), 0);  // nothing is due at the start itself
    for (int i = 1; i <= 4; ++i) {
        ASSERT_EQ(pacer.ticksDue(100 + 5.0 * i, 5), 1) << "event " << i;
        pacer.tickRan(5);
    }
}

TEST(TickPacer, LateEventCatchesUpAndCarriesTheRemainder) {
    TickPacer pacer;
    pacer.start(0);
    // A 10 ms repaint at 3 ms per tick: three ticks now, the 1 ms left counts towards the next.
    const int due = pacer.ticksDue(10, 3);
    ASSERT_EQ(due, 3);
    for (int i = 0; i < due; ++i) pacer.tickRan(3);
    EXPECT_EQ(pacer.ticksDue(11, 3), 0);
    EXPECT_EQ(pacer.ticksDue(12, 3), 1);
}

TEST(TickPacer, TicksLeftUnrunStayDue) {
    TickPacer pacer;
    pacer.start(0);
    ASSERT_EQ(pacer.ticksDue(10, 1), 10);
    for (int i = 0; i < 3; ++i) pacer.tickRan(1);  // the work budget ran out after three
    EXPECT_EQ(pacer.ticksDue(10, 1), 7);
}

TEST(TickPacer, JitteredEventsKeepTheAveragePace) {
    TickPacer pacer;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(0.6, 1.6);
    const double period = 1.0;
    double now = 0;
    long ticks = 0;
    pacer.start(now);
    while (now < 20000) {
        now += period * jitter(random);
        for (int n = pacer.ticksDue(now, period); n > 0; --n, ++ticks) pacer.tickRan(period);
    }
    EXPECT_NEAR(static_cast<double>(ticks), now / period, 1.0);
}

TEST(TickPacer, ALongStallDoesNotPileUpWork) {
    TickPacer pacer;
    pacer.start(0);
    EXPECT_EQ(pacer.ticksDue(60000, 1), static_cast<int>(TickPacer::kMaxBacklogMs));
}

TEST(TickPacer, ResumingDoesNotCountThePausedTime) {
    TickPacer pacer;
    pacer.start(0);
    ASSERT_EQ(pacer.ticksDue(50, 50), 1);
    pacer.tickRan(50);
    pacer.start(5000);  // resumed after a long pause
    EXPECT_EQ(pacer.ticksDue(5050, 50), 1);
}

struct CaptionCase {
    std::string caption, toggled, running;
};

class PauseCaption : public testing::TestWithParam<CaptionCase> {};

TEST_P(PauseCaption, SwapsWithinItsPairAndLeavesOthersAlone) {
    EXPECT_EQ(velkora::toggledPauseCaption(GetParam().caption), GetParam().toggled);
    EXPECT_EQ(velkora::runningPauseCaption(GetParam().caption), GetParam().running);
}

INSTANTIATE_TEST_SUITE_P(Captions, PauseCaption,
                         testing::Values(CaptionCase{"Stop", "Start", "Stop"},
                                         CaptionCase{"Start", "Stop", "Stop"},
                                         CaptionCase{"Пауза", "Возобн.", "Пауза"},
                                         CaptionCase{"Возобн.", "Пауза", "Пауза"},
                                         CaptionCase{"Halt", "Halt", "Halt"},
                                         CaptionCase{"stop", "stop", "stop"}));
