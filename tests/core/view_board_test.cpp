// The board the views share: who may construct, the language group, the announcements, and
// the Construct buttons the views offer one another as their core objects decide it.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "numerics/vkd.h"
#include "views/portrait.h"
#include "views/recording_series.h"
#include "views/schedule_layers.h"
#include "views/view_board.h"

using velkora::BoardMember;
using velkora::ColumnSeries;
using velkora::Portrait;
using velkora::PortraitKind;
using velkora::RecordingSeries;
using velkora::ScheduleLayers;
using velkora::Smoothing;
using velkora::View;
using velkora::ViewBoard;

namespace {

struct FakeView final : BoardMember {
    bool animating() const override { return busy; }
    bool hasRoom() const override { return room; }
    bool busy = false;
    bool room = true;
};

TEST(ViewBoard, StartsWithEveryConstructOffAndTheLanguageGroupOn) {
    const ViewBoard board;
    for (View v : {View::Schedule, View::Phase, View::PseudoPhase, View::FiveSchedules}) {
        EXPECT_FALSE(board.constructEnabled(v));
        EXPECT_FALSE(board.animating(v));
        EXPECT_TRUE(board.mayConstruct(v));  // a view that has not joined is idle
    }
    EXPECT_TRUE(board.languageEnabled());
}

TEST(ViewBoard, AnOfferEnablesAConstructOnlyWhenItsViewIsIdleWithRoom) {
    ViewBoard board;
    FakeView phase;
    board.join(View::Phase, phase);
    struct Case {
        bool busy, room, offered, enabled;
    };
    for (const Case& c : {Case{false, true, true, true}, Case{true, true, true, false},
                          Case{false, false, true, false}, Case{false, true, false, false}}) {
        phase.busy = c.busy;
        phase.room = c.room;
        board.setConstructEnabled(View::Phase, !c.enabled);
        board.offerConstruct(View::Phase, c.offered);
        EXPECT_EQ(board.constructEnabled(View::Phase), c.enabled) << c.busy << c.room << c.offered;
    }
    board.setConstructEnabled(View::Phase, true);  // a view decides its own Construct
    EXPECT_TRUE(board.constructEnabled(View::Phase));
}

TEST(ViewBoard, ListenersHearEveryChangeAndNothingElse) {
    ViewBoard board;
    std::vector<bool> heard, heardToo;
    board.subscribe([&] { heard.push_back(board.constructEnabled(View::Schedule)); });
    board.subscribe([&] { heardToo.push_back(board.languageEnabled()); });
    board.setConstructEnabled(View::Schedule, true);
    board.setConstructEnabled(View::Schedule, true);  // no change, no announcement
    board.setLanguageEnabled(false);
    board.setLanguageEnabled(false);
    board.offerConstruct(View::Schedule, false);
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(heardToo, (std::vector<bool>{true, false, false}));
}

// What a busy view withdrew stays withdrawn, whatever the other views offer, until that view
// gives it back or is busy no more; the language group waits for every view but the one that
// offers it.
TEST(ViewBoard, AWithdrawalHoldsWhileItsViewIsBusy) {
    ViewBoard board;
    FakeView five, schedule, phase;
    board.join(View::FiveSchedules, five);
    board.join(View::Schedule, schedule);
    board.join(View::Phase, phase);
    five.busy = true;
    board.offerConstruct(View::Phase, false, View::FiveSchedules);
    board.offerConstruct(View::Schedule, false, View::FiveSchedules);
    board.setLanguageEnabled(false, View::FiveSchedules);

    board.offerConstruct(View::Phase, true, View::Schedule);  // the Schedule's end
    board.setConstructEnabled(View::Schedule, true);
    board.setLanguageEnabled(true, View::Schedule);
    EXPECT_FALSE(board.constructEnabled(View::Phase));
    EXPECT_FALSE(board.constructEnabled(View::Schedule));
    EXPECT_FALSE(board.languageEnabled());

    board.setLanguageEnabled(true, View::FiveSchedules);  // its own end, while still busy
    EXPECT_TRUE(board.languageEnabled());
    five.busy = false;  // a withdrawal whose view is idle no longer holds
    board.offerConstruct(View::Phase, true, View::Schedule);
    EXPECT_TRUE(board.constructEnabled(View::Phase));
}

// The views' core objects answer the board: the Schedule has no room with six layers and is
// busy while a layer is animated; a portrait is busy while it animates.
class BoardOfViews : public testing::Test {
  protected:
    BoardOfViews() {
        board.join(View::Schedule, layers);
        board.join(View::Phase, phase);
        board.join(View::PseudoPhase, pseudo);
    }

    void drawLayer(bool animate) {
        const velkora::Samples column{1, 3, 2, 5};
        velkora::ScheduleChoice choice;
        layers.construct(choice, ColumnSeries{column, vkd::maxAbs(column)}, animate, {record, true},
                         {});
    }

    // What a portrait's end offers the other views, as its tab presents it on the board.
    void endAnimatedPortrait(Portrait& p) {
        const std::vector<double> column{1, 4, 2, 8, 5};
        velkora::PortraitChoice choice;
        p.construct(choice, velkora::phaseCurve(Smoothing::Lsm, column, 3), true, false, {});
        while (!p.tick(false).finished) {
        }
        const velkora::PortraitControls end = p.finished(Smoothing::Lsm);
        using C = velkora::PortraitControl;
        const View other = p.kind() == PortraitKind::Phase ? View::PseudoPhase : View::Phase;
        board.offerConstruct(View::Schedule, *end[C::ScheduleConstruct]);
        board.offerConstruct(other, *end[C::OtherConstruct]);
    }

    std::array<RecordingSeries, velkora::kScheduleSlots> slots;
    ScheduleLayers layers{{&slots[0], &slots[1], &slots[2], &slots[3], &slots[4], &slots[5]}};
    RecordingSeries series[6];
    Portrait phase{PortraitKind::Phase, {series[0], series[1], series[2]}};
    Portrait pseudo{PortraitKind::PseudoPhase, {series[3], series[4], series[5]}};
    std::vector<std::string> record;
    ViewBoard board;
};

TEST_F(BoardOfViews, APortraitsEndLeavesTheScheduleConstructOffWithSixLayersOrWhileItAnimates) {
    for (Portrait* p : {&phase, &pseudo}) {
        layers.clear(record);
        for (int i = 0; i < 6; ++i) drawLayer(false);
        endAnimatedPortrait(*p);
        EXPECT_FALSE(board.constructEnabled(View::Schedule));

        layers.undo({record, true});
        drawLayer(true);  // the sixth layer animates
        endAnimatedPortrait(*p);
        EXPECT_FALSE(board.constructEnabled(View::Schedule));

        layers.abort({record, true});
        endAnimatedPortrait(*p);
        EXPECT_TRUE(board.constructEnabled(View::Schedule));  // five layers, idle
    }
}

TEST_F(BoardOfViews, APortraitsEndLeavesTheOtherPortraitsConstructOffWhileThatOneAnimates) {
    const std::vector<double> column{1, 4, 2, 8, 5};
    pseudo.construct({}, velkora::phaseCurve(Smoothing::Lsm, column, 3), true, false, {});
    endAnimatedPortrait(phase);
    EXPECT_FALSE(board.constructEnabled(View::PseudoPhase));
    EXPECT_TRUE(board.animating(View::PseudoPhase));

    pseudo.abort(Smoothing::Lsm);
    endAnimatedPortrait(phase);
    EXPECT_TRUE(board.constructEnabled(View::PseudoPhase));
}

}  // namespace
