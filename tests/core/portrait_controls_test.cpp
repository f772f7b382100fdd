// The portraits' state tables as enabled states of their controls (Idle, Running, Paused and
// back), their effects on the other tabs' Construct buttons, Abort, and the recorded values.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "views/portrait.h"
#include "views/recording_series.h"

using velkora::Portrait;
using velkora::PortraitChoice;
using velkora::PortraitControls;
using velkora::PortraitKind;
using velkora::PortraitRecord;
using velkora::RecordingSeries;
using velkora::Smoothing;
using C = velkora::PortraitControl;

namespace {

// Every control enabled, as once a data base is open and nothing runs.
PortraitControls idle() {
    PortraitControls c;
    c.set({C::Construct, C::OtherConstruct, C::ScheduleConstruct, C::AnimateBox}, true);
    c.set({C::Smoothing, C::Degree, C::Language}, true);
    c.set({C::Pause, C::Abort, C::SaveProject}, false);
    return c;
}

class PortraitStates : public testing::Test {
  protected:
    PortraitStates()
        : phase(PortraitKind::Phase, {phaseSeries, phaseRed, phaseBlue}),
          pseudo(PortraitKind::PseudoPhase, {pseudoSeries, pseudoRed, pseudoBlue}) {}

    // A Construct as the window runs it: the controls the start disables, the columns read by
    // CM (which disables the language group), then the construction.
    void construct(Portrait& p, Smoothing s, bool animate, const std::vector<double>& column,
                   const std::string& degreeLabel = "7") {
        controls.then(p.beginConstruct());
        controls[C::Language] = false;
        choice.smoothing = s;
        choice.degreeLabel = degreeLabel;
        const auto curve = p.kind() == PortraitKind::Phase
                               ? velkora::phaseCurve(s, column, 7)
                               : velkora::pseudoPhaseCurve(s, column, column, 7);
        controls.then(p.construct(choice, curve, animate, false, {}).controls);
    }

    void tickToEnd(Portrait& p, Smoothing checked) {
        for (int i = 0; i < 10000; ++i)
            if (p.tick(false).finished) break;
        controls.then(p.finished(checked));
    }

    RecordingSeries phaseSeries, phaseRed, phaseBlue, pseudoSeries, pseudoRed, pseudoBlue;
    Portrait phase, pseudo;
    PortraitChoice choice;
    PortraitControls controls = idle();
    const std::vector<double> column = {1, 4, 2, 8, 5, 7};
};

TEST_F(PortraitStates, PhaseRunningDisablesTheOtherConstructsAndEndGivesThemBack) {
    construct(phase, Smoothing::Lsm, true, column);
    PortraitControls running = idle();
    running.set({C::Construct, C::OtherConstruct, C::ScheduleConstruct}, false);
    running.set({C::AnimateBox, C::Smoothing, C::Degree, C::Language}, false);
    running.set({C::Pause, C::Abort, C::SaveProject}, true);
    EXPECT_EQ(controls, running);
    EXPECT_TRUE(phase.animating());

    tickToEnd(phase, Smoothing::Lsm);
    PortraitControls after = idle();
    after[C::SaveProject] = true;
    EXPECT_EQ(controls, after);
    EXPECT_FALSE(phase.animating());
}

TEST_F(PortraitStates, PseudoPhaseRunningDisablesTheOtherConstructsAndEndGivesThemBack) {
    construct(pseudo, Smoothing::Spline, true, column);
    PortraitControls running = idle();
    running.set({C::Construct, C::OtherConstruct, C::ScheduleConstruct}, false);
    running.set({C::AnimateBox, C::Smoothing, C::Degree, C::Language}, false);
    running.set({C::Pause, C::Abort, C::SaveProject}, true);
    EXPECT_EQ(controls, running);

    tickToEnd(pseudo, Smoothing::Spline);
    PortraitControls after = idle();
    after[C::SaveProject] = true;
    after[C::Degree] = false;  // stays off after a spline animation
    EXPECT_EQ(controls, after);
}

TEST_F(PortraitStates, PhaseGivesItsDegreeBackInEitherModeAtTheEndAndOnAbort) {
    construct(phase, Smoothing::Spline, true, column);
    tickToEnd(phase, Smoothing::Spline);
    EXPECT_EQ(controls[C::Degree], true);

    controls[C::Degree] = false;
    construct(phase, Smoothing::Spline, true, column);
    controls.then(phase.abort(Smoothing::Spline));
    EXPECT_EQ(controls[C::Degree], true);
}

TEST_F(PortraitStates, DrawnAtOnceTheTabIsIdleAgain) {
    for (Portrait* p : {&phase, &pseudo}) {
        for (Smoothing s : {Smoothing::Lsm, Smoothing::Spline}) {
            controls = idle();
            controls[C::Degree] = s == Smoothing::Lsm;  // as the smoothing buttons leave it
            PortraitControls expected = controls;
            expected[C::SaveProject] = true;
            construct(*p, s, false, column);
            EXPECT_EQ(controls, expected);
            EXPECT_FALSE(p->animating());
        }
    }
}

TEST_F(PortraitStates, AbortEmptiesThePortraitAndCompanionsAndKeepsTheRecord) {
    for (Portrait* p : {&phase, &pseudo}) {
        RecordingSeries& s = p == &phase ? phaseSeries : pseudoSeries;
        RecordingSeries& red = p == &phase ? phaseRed : pseudoRed;
        choice.columnX = 3;
        construct(*p, Smoothing::Lsm, true, column);
        p->tick(false);
        p->tick(false);
        ASSERT_EQ(s.count(), 2u);
        red.add(0, 0);
        const PortraitRecord recorded = p->record();

        PortraitControls after = p->abort(Smoothing::Lsm);
        EXPECT_FALSE(p->animating());
        EXPECT_EQ(s.count(), 0u);
        EXPECT_EQ(red.count(), 0u);
        EXPECT_EQ(s.title(), " ");
        EXPECT_EQ(after[C::Pause], false);
        EXPECT_EQ(after[C::Abort], false);
        EXPECT_EQ(after[C::Construct], true);
        EXPECT_EQ(p->record(), recorded);
        EXPECT_TRUE(p->tick(false).finished);  // a stray tick draws nothing
        EXPECT_EQ(s.count(), 0u);
    }
}

TEST_F(PortraitStates, ColumnRejectedRestoresTheTabsControls) {
    controls.then(phase.beginConstruct());
    controls[C::Language] = false;
    controls.then(phase.columnRejected(Smoothing::Spline));
    PortraitControls expected = idle();
    expected[C::Degree] = false;
    EXPECT_EQ(controls, expected);

    controls = idle();
    controls.then(pseudo.beginConstruct());
    controls[C::Language] = false;
    controls.then(pseudo.columnRejected(Smoothing::Lsm));
    EXPECT_EQ(controls, idle());
    EXPECT_FALSE(pseudo.record().built);
    EXPECT_FALSE(phase.record().built);
}

TEST_F(PortraitStates, RecordsTheConstructionAtOnceWithWholeColumnIndices) {
    choice.columnX = 300;  // past 255: recorded as itself
    choice.columnY = 1000;
    construct(pseudo, Smoothing::Spline, true, column, "4");
    EXPECT_EQ(pseudo.record(), (PortraitRecord{true, 300, 1000, 2, 4}));  // while animating
    controls.then(pseudo.abort(Smoothing::Spline));
    EXPECT_TRUE(pseudo.record().built);

    choice.columnX = 256;
    construct(phase, Smoothing::Lsm, false, column, "10");
    EXPECT_EQ(phase.record().columnX, 256);
    EXPECT_EQ(phase.record().smoothing, 1);
    EXPECT_EQ(phase.record().degree, 10);
}

TEST_F(PortraitStates, ADegreeLabelThatIsNoIntegerChangesNothing) {
    construct(phase, Smoothing::Lsm, false, column);
    const std::size_t drawn = phaseSeries.count();
    choice.degreeLabel = "7a";
    EXPECT_THROW(
        phase.construct(choice, velkora::phaseCurve(Smoothing::Lsm, std::vector<double>{1, 2}, 7),
                        false, false, {}),
        std::invalid_argument);
    EXPECT_EQ(phaseSeries.count(), drawn);
    EXPECT_EQ(phase.record().degree, 7);
}

TEST_F(PortraitStates, ClearPortraitEmptiesTheCompanionCurvesToo) {
    controls.then(phase.beginConstruct());
    controls.then(
        phase.construct(choice, velkora::phaseCurve(Smoothing::Lsm, column, 7), false, true, {})
            .controls);
    ASSERT_GT(phaseRed.count(), 0u);
    phase.clearPortrait();
    EXPECT_EQ(phaseSeries.count(), 0u);
    EXPECT_EQ(phaseSeries.title(), " ");
    EXPECT_EQ(phaseRed.count(), 0u);
    EXPECT_EQ(phaseBlue.count(), 0u);
}

}  // namespace
