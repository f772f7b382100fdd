// The rebuild of a project: which groups and portraits are replayed, and how each one sets
// the tab's controls.
#include <gtest/gtest.h>

#include "project/rebuild_plan.h"

using velkora::PortraitChoice;
using velkora::PortraitReplay;
using velkora::ProjectSlots;
using velkora::RebuildPlan;
using velkora::ScheduleChoice;
using velkora::ScheduleReplay;
using velkora::Smoothing;

namespace {

ProjectSlots emptySlots() {
    ProjectSlots slots;
    slots.fill(-1);
    return slots;
}

// Sets the slots from `first` on (slot 0 is file line 2).
ProjectSlots with(ProjectSlots slots, std::size_t first, std::initializer_list<int> values) {
    for (int v : values) slots[first++] = v;
    return slots;
}

}  // namespace

TEST(RebuildPlan, NoConstructionReplaysNothing) {
    EXPECT_EQ(velkora::rebuildPlan(emptySlots()), RebuildPlan{});
}

TEST(RebuildPlan, ThreeLayersInTheirOrder) {
    const ProjectSlots slots = with(emptySlots(), 0, {3, 2, 1, 4, 1, 1, 0, 7, 2, 3, 0, 7});
    const RebuildPlan plan = velkora::rebuildPlan(slots);
    EXPECT_EQ(plan.schedule,
              (std::vector<ScheduleReplay>{{3, Smoothing::Lsm, true, 4},
                                           {1, Smoothing::None, false, std::nullopt},
                                           {2, Smoothing::Spline, false, std::nullopt}}));
    EXPECT_FALSE(plan.phase);
    EXPECT_FALSE(plan.pseudo);
}

TEST(RebuildPlan, ANegativeColumnStopsTheReplay) {
    const ProjectSlots slots =
        with(emptySlots(), 0, {0, 1, 0, 7, -1, 1, 0, 7, 2, 1, 0, 7, 3, 1, 0, 7});
    const RebuildPlan plan = velkora::rebuildPlan(slots);
    ASSERT_EQ(plan.schedule.size(), 1u);
    EXPECT_EQ(plan.schedule[0].column, 0);
}

TEST(RebuildPlan, SixGroupsAllReplayed) {
    ProjectSlots slots = emptySlots();
    for (int g = 0; g < 6; ++g) slots = with(slots, 4 * g, {g, 1, 0, 7});
    EXPECT_EQ(velkora::rebuildPlan(slots).schedule.size(), 6u);
}

TEST(RebuildPlan, EachSmoothingCodeSetsWhatItUses) {
    struct Case {
        int smoothing, derivative, degree;
        ScheduleReplay expected;
    };
    for (const Case& c : {
             Case{1, 1, 4, {5, Smoothing::None, false, std::nullopt}},
             Case{2, 1, 4, {5, Smoothing::Lsm, true, 4}},
             Case{2, 0, 10, {5, Smoothing::Lsm, false, 10}},
             Case{3, 1, 4, {5, Smoothing::Spline, true, std::nullopt}},
             // An unknown code leaves the smoothing as it is; the derivative box is unchecked.
             Case{9, 1, 4, {5, std::nullopt, false, std::nullopt}},
             // Degrees the up-down does not offer are brought into its range.
             Case{2, 0, 0, {5, Smoothing::Lsm, false, 1}},
             Case{2, 0, 99, {5, Smoothing::Lsm, false, 10}},
         }) {
        const ProjectSlots slots = with(emptySlots(), 0, {5, c.smoothing, c.derivative, c.degree});
        const RebuildPlan plan = velkora::rebuildPlan(slots);
        ASSERT_EQ(plan.schedule.size(), 1u);
        EXPECT_EQ(plan.schedule[0], c.expected) << c.smoothing << " " << c.degree;
    }
}

TEST(RebuildPlan, Portraits) {
    // Phase: column 300 (beyond 8 bits), LSM degree 5; Pseudo-phase: X 2, Y 4, Spline.
    const ProjectSlots slots = with(emptySlots(), 24, {300, 1, 5, 2, 4, 2, 7});
    const RebuildPlan plan = velkora::rebuildPlan(slots);
    EXPECT_EQ(plan.phase, (PortraitReplay{300, 0, Smoothing::Lsm, 5}));
    EXPECT_EQ(plan.pseudo, (PortraitReplay{2, 4, Smoothing::Spline, std::nullopt}));
    EXPECT_TRUE(plan.schedule.empty());
    // The Pseudo-phase portrait needs both columns.
    EXPECT_FALSE(velkora::rebuildPlan(with(emptySlots(), 27, {2, -1, 1, 7})).pseudo);
    EXPECT_FALSE(velkora::rebuildPlan(with(emptySlots(), 27, {-1, 2, 1, 7})).pseudo);
}

TEST(Replayed, SetsWhatTheReplayNamesAndKeepsTheRest) {
    ScheduleChoice now;
    now.column = 2;
    now.smoothing = Smoothing::Spline;
    now.derivative = true;
    now.degree = 3;
    now.degreeLabel = "3";
    const ScheduleChoice lsm = velkora::replayed(now, {0, Smoothing::Lsm, false, 9});
    EXPECT_EQ(lsm.column, 0);
    EXPECT_EQ(lsm.smoothing, Smoothing::Lsm);
    EXPECT_FALSE(lsm.derivative);
    EXPECT_EQ(lsm.degree, 9);
    EXPECT_EQ(lsm.degreeLabel, "9");
    // No degree and no smoothing named: the degree label and the smoothing stay.
    const ScheduleChoice kept = velkora::replayed(now, {1, std::nullopt, false, std::nullopt});
    EXPECT_EQ(kept.smoothing, Smoothing::Spline);
    EXPECT_EQ(kept.degree, 3);
    EXPECT_EQ(kept.degreeLabel, "3");

    PortraitChoice portrait;
    portrait.degree = 4;
    portrait.degreeLabel = "4";
    const PortraitChoice spline = velkora::replayed(portrait, {6, 8, Smoothing::Spline, {}});
    EXPECT_EQ(spline.columnX, 6);
    EXPECT_EQ(spline.columnY, 8);
    EXPECT_EQ(spline.smoothing, Smoothing::Spline);
    EXPECT_EQ(spline.degreeLabel, "4");
    EXPECT_EQ(velkora::replayed(portrait, {0, 0, Smoothing::Lsm, 2}).degreeLabel, "2");
}

// Constructions on columns the table lacks are taken out of the plan, each told by the view
// and the column (counted from 1), the rest kept in their order.
TEST(LeaveOutMissingColumns, NamesTheViewTheColumnAndTheTablesColumns) {
    struct Case {
        const char* what;
        ProjectSlots slots;
        std::size_t columns;
        std::vector<int> keptLayers;
        bool phase, pseudo;
        std::vector<std::string> messages;
    };
    const ProjectSlots layers = with(emptySlots(), 0, {0, 1, 0, 7, 999, 1, 0, 7, 1, 1, 0, 7});
    const Case cases[] = {
        {"every column there",
         with(layers, 24, {1, 1, 7, 0, 1, 1, 7}),
         1000,
         {0, 999, 1},
         true,
         true,
         {}},
        {"a layer beyond",
         layers,
         2,
         {0, 1},
         false,
         false,
         {"Schedule layer 2: the project names column 1000, but its table has 2 columns. It is "
          "not drawn."}},
        {"the Phase column just beyond",
         with(emptySlots(), 24, {1, 2, 7}),
         1,
         {},
         false,
         false,
         {"Phase portrait: the project names column 2, but its table has 1 column. It is not "
          "drawn."}},
        {"both Pseudo-phase columns beyond",
         with(emptySlots(), 27, {3, 5, 1, 7}),
         3,
         {},
         false,
         false,
         {"Pseudo-phase portrait: the project names columns 4 and 6, but its table has 3 "
          "columns. It is not drawn."}},
        {"one column twice",
         with(emptySlots(), 27, {3, 3, 1, 7}),
         3,
         {},
         false,
         false,
         {"Pseudo-phase portrait: the project names column 4, but its table has 3 columns. It "
          "is not drawn."}},
        {"only the Pseudo-phase Y beyond",
         with(emptySlots(), 24, {0, 1, 7, 0, 1, 1, 7}),
         1,
         {},
         true,
         false,
         {"Pseudo-phase portrait: the project names column 2, but its table has 1 column. It is "
          "not drawn."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RebuildPlan plan = velkora::rebuildPlan(c.slots);
        EXPECT_EQ(velkora::leaveOutMissingColumns(plan, c.columns), c.messages);
        std::vector<int> kept;
        for (const ScheduleReplay& layer : plan.schedule) kept.push_back(layer.column);
        EXPECT_EQ(kept, c.keptLayers);
        EXPECT_EQ(plan.phase.has_value(), c.phase);
        EXPECT_EQ(plan.pseudo.has_value(), c.pseudo);
    }
}

// A construction with a local kind, recorded and replayed, sets the controls as they were.
TEST(RebuildPlan, LocalKindsComeBackWithTheirParameter) {
    struct Case {
        ScheduleChoice made;
        std::vector<std::string> lines;  // column, code, derivative, parameter
    };
    ScheduleChoice sg;
    sg.column = 2, sg.smoothing = Smoothing::SavitzkyGolay, sg.derivative = true;
    sg.degree = 4, sg.degreeLabel = "4", sg.window = 51;
    ScheduleChoice mean;
    mean.column = 1, mean.smoothing = Smoothing::Mean, mean.window = 10001;
    ScheduleChoice gcv;
    gcv.smoothing = Smoothing::SmoothSpline, gcv.derivative = true, gcv.window = 1;
    for (const Case& c : {Case{sg, {"2", "4", "1", "514"}}, Case{mean, {"1", "5", "0", "10001"}},
                          Case{gcv, {"0", "6", "1", "1"}}}) {
        EXPECT_EQ(velkora::scheduleRecordLines(c.made), c.lines);
        ProjectSlots slots = emptySlots();
        for (std::size_t i = 0; i < 4; ++i) slots[i] = std::stoi(c.lines[i]);
        const RebuildPlan plan = velkora::rebuildPlan(slots);
        ASSERT_EQ(plan.schedule.size(), 1u);
        ScheduleChoice before;  // the tab as it was: LSM of degree 7, window 21
        const ScheduleChoice after = velkora::replayed(before, plan.schedule[0]);
        EXPECT_EQ(after.smoothing, c.made.smoothing);
        EXPECT_EQ(after.derivative, c.made.derivative);
        EXPECT_EQ(after.window, c.made.window);
        EXPECT_EQ(after.degree, c.made.smoothing == Smoothing::SavitzkyGolay ? 4 : 7);
    }
    // Parameters the controls do not offer are brought into their ranges.
    const ProjectSlots odd = with(emptySlots(), 0, {0, 4, 0, 209, 1, 5, 0, 2, 2, 6, 0, -5});
    const RebuildPlan plan = velkora::rebuildPlan(odd);
    ASSERT_EQ(plan.schedule.size(), 3u);
    EXPECT_EQ(plan.schedule[0].window, 21);  // S-G window 20 made odd, degree 9 taken as 6
    EXPECT_EQ(plan.schedule[0].degree, 6);
    EXPECT_EQ(plan.schedule[1].window, 3);
    EXPECT_EQ(plan.schedule[2].window, 1);  // the smoothing spline by cross-validation
}

TEST(RebuildPlan, PortraitsReplayTheLocalKinds) {
    const ProjectSlots slots = with(with(emptySlots(), 24, {3, 3, 72}), 27, {0, 1, 5, 31});
    const RebuildPlan plan = velkora::rebuildPlan(slots);
    EXPECT_EQ(plan.phase, (PortraitReplay{3, 0, Smoothing::SavitzkyGolay, 2, 7}));
    EXPECT_EQ(plan.pseudo, (PortraitReplay{0, 1, Smoothing::SmoothSpline, std::nullopt, 31}));
    PortraitChoice choice;
    choice.smoothing = Smoothing::SmoothSpline, choice.window = 31, choice.degree = 5;
    EXPECT_EQ(velkora::portraitSmoothingCode(choice.smoothing), 5);
    EXPECT_EQ(velkora::replayed(PortraitChoice{}, *plan.pseudo).window, 31);
}
