// The curve cursor: which points each tick draws, when the walk ends and what the progress bar
// shows, for every pace the views walk their curves at.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "views/curve_cursor.h"

using velkora::CursorPace;
using velkora::CursorTick;
using velkora::CurveCursor;
using velkora::ProgressShows;

namespace {

using Range = std::pair<std::size_t, std::size_t>;

struct CursorCase {
    const char* name;
    std::size_t count;
    CursorPace pace;
    ProgressShows progress;
    std::vector<Range> drawn;  // each tick's points, first and end
    std::vector<int> progresses;
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class CursorWalk : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorWalk, TicksDrawTheirPointsAndTheLastOneEndsTheWalk) {
    const CursorCase& c = GetParam();
    CurveCursor cursor(c.count, c.pace, c.progress);
    std::vector<Range> drawn;
    std::vector<int> progresses;
    while (cursor.running() && drawn.size() < 1000) {
        const CursorTick tick = cursor.advance();
        drawn.emplace_back(tick.first, tick.end);
        progresses.push_back(tick.progress);
        EXPECT_EQ(tick.finished, !cursor.running());
    }
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(progresses, c.progresses);
}

INSTANTIATE_TEST_SUITE_P(
    Paces, CursorWalk,
    testing::Values(
        CursorCase{"PointsCountingTicks",
                   3,
                   velkora::kPointByPoint,
                   ProgressShows::TicksRun,
                   {{0, 1}, {1, 2}, {2, 3}},
                   {1, 2, 3}},
        CursorCase{"PointsShowingTheIndex",
                   3,
                   velkora::kPointByPoint,
                   ProgressShows::IndexReached,
                   {{0, 1}, {1, 2}, {2, 3}},
                   {0, 1, 2}},
        // A spline of 4 values: 150 sub-points; the 50th of each interval is not drawn.
        CursorCase{"SplineIntervals",
                   150,
                   velkora::kSplineByInterval,
                   ProgressShows::IndexReached,
                   {{0, 49}, {50, 99}, {100, 149}},
                   {49, 99, 149}},
        CursorCase{"SplineOfTwoValues",
                   50,
                   velkora::kSplineByInterval,
                   ProgressShows::TicksRun,
                   {{0, 49}},
                   {1}},
        // Nothing to draw: one tick that draws nothing ends the walk.
        CursorCase{"NoPoints", 0, velkora::kPointByPoint, ProgressShows::TicksRun, {{0, 0}}, {1}},
        CursorCase{"NoSplinePoints",
                   0,
                   velkora::kSplineByInterval,
                   ProgressShows::IndexReached,
                   {{0, 0}},
                   {49}},
        // The five stacked schedules: a spline of 10 values has 450 sub-points, and each of
        // its 9 intervals is drawn whole, the last one included.
        CursorCase{"WholeSplineIntervals",
                   450,
                   velkora::kSplineWholeIntervals,
                   ProgressShows::TicksBefore,
                   {{0, 50},
                    {50, 100},
                    {100, 150},
                    {150, 200},
                    {200, 250},
                    {250, 300},
                    {300, 350},
                    {350, 400},
                    {400, 450}},
                   {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        CursorCase{"WholeSplineIntervalsOfTwoValues",
                   50,
                   velkora::kSplineWholeIntervals,
                   ProgressShows::TicksBefore,
                   {{0, 50}},
                   {0}}),
    [](const testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

// Curves of different lengths walked by one cursor over the longest: each draws only its own
// points, the shorter ones stopping where they end, also in the middle of a tick.
TEST(CurveCursor, AShorterCurveDrawsTheTicksPartWithinItsOwnPoints) {
    CurveCursor cursor(150, velkora::kSplineWholeIntervals, ProgressShows::TicksBefore);
    std::vector<velkora::PointRange> shorter, empty;
    while (cursor.running()) {
        const CursorTick tick = cursor.advance();
        shorter.push_back(tick.within(70));
        empty.push_back(tick.within(0));
    }
    EXPECT_EQ(shorter, (std::vector<velkora::PointRange>{{0, 50}, {50, 70}, {70, 70}}));
    EXPECT_EQ(empty, (std::vector<velkora::PointRange>(3, {0, 0})));
}

TEST(CurveCursor, WithoutAWalkOrAfterItATickDrawsNothingAndIsFinished) {
    CurveCursor idle;
    EXPECT_FALSE(idle.running());
    CursorTick tick = idle.advance();
    EXPECT_EQ(tick.first, tick.end);
    EXPECT_TRUE(tick.finished);
    EXPECT_EQ(tick.progress, 0);

    CurveCursor walk(2, velkora::kPointByPoint, ProgressShows::TicksRun);
    walk.advance();
    walk.stop();
    EXPECT_FALSE(walk.running());
    tick = walk.advance();
    EXPECT_EQ(tick.first, tick.end);
    EXPECT_TRUE(tick.finished);
    EXPECT_EQ(walk.position(), 1u);
}

}  // namespace
