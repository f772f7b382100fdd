// The portraits' trail: while animated the trajectory holds only the points of the last N
// samples drawn, the same points and in the same order as the whole animation drew them;
// without a trail, or drawn at once, every point stays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "views/portrait.h"
#include "views/recording_series.h"

using velkora::Point;
using velkora::Portrait;
using velkora::PortraitKind;
using velkora::RecordingSeries;
using velkora::Smoothing;

namespace {

struct TrailCase {
    const char* name;
    Smoothing smoothing;
    std::size_t trail;
    bool animate;
};

class PortraitTrail : public testing::TestWithParam<TrailCase> {
  protected:
    RecordingSeries portrait, red, blue;
    Portrait view{PortraitKind::PseudoPhase, {portrait, red, blue}};

    void construct(bool animate) {
        std::vector<double> column;
        for (int i = 0; i < 30; ++i) column.push_back(std::sin(0.4 * i) + 0.01 * i);
        velkora::PortraitChoice choice;
        choice.smoothing = GetParam().smoothing;
        choice.degree = 3;
        choice.degreeLabel = "3";
        view.construct(choice, velkora::delayCurve(choice.smoothing, column, 3, 4), animate, true,
                       velkora::NumberFormat{}, {true, false, 4});
    }
};

}  // namespace

TEST_P(PortraitTrail, KeepsTheLastSamplesDrawn) {
    const TrailCase& c = GetParam();
    // Every point the animation draws, in order, without a trail.
    construct(true);
    std::vector<std::vector<Point>> whole;  // after each tick
    while (view.animating()) {
        view.tick(false);
        whole.push_back(portrait.points);
    }

    view.setTrail(c.trail);
    construct(c.animate);
    const std::size_t perSample = c.smoothing == Smoothing::Spline ? 50 : 1;
    const std::size_t span = c.trail * perSample;
    for (std::size_t t = 0; view.animating(); ++t) {
        view.tick(true);
        ASSERT_LT(t, whole.size());
        // The points of indices past the end less the span, as the animation drew them.
        const std::vector<Point>& all = whole[t];
        const std::size_t drawnEnd = c.smoothing == Smoothing::Spline ? t * 50 + 49 : t + 1;
        std::vector<Point> expected;
        for (std::size_t k = 0, i = 0; k < all.size(); ++k, ++i) {
            if (c.smoothing == Smoothing::Spline && i % 50 == 49) ++i;  // skipped by the walk
            if (c.trail == 0 || i + span >= drawnEnd) expected.push_back(all[k]);
        }
        ASSERT_EQ(portrait.points, expected) << c.name << " tick " << t;
        EXPECT_EQ(red.points.size(), all.size()) << "the companion curves keep every point";
    }
    if (!c.animate) {
        EXPECT_EQ(portrait.points, whole.back()) << "at once: every point";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PortraitTrail,
                         testing::Values(TrailCase{"LsmTrail5", Smoothing::Lsm, 5, true},
                                         TrailCase{"SplineTrail3", Smoothing::Spline, 3, true},
                                         TrailCase{"LsmNoTrail", Smoothing::Lsm, 0, true},
                                         TrailCase{"LsmAtOnce", Smoothing::Lsm, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });
