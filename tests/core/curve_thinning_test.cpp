// The thinning of a curve for a chart, without a window: what it leaves out and what it keeps.
// That the thinned curve paints the whole one's picture is checked against the chart itself
// (tests/gui/chart_adaptor_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "views/curve_thinning.h"

using velkora::CurveThinner;
using velkora::PixelGrid;
using velkora::Point;

namespace {

// A 100 x 100 pixel chart whose coordinates are its pixels.
PixelGrid hundredPixels() {
    PixelGrid g;
    g.width = g.height = 100;
    return g;
}

std::vector<Point> thin(const std::vector<Point>& curve, const PixelGrid& grid = hundredPixels()) {
    CurveThinner thinner(grid);
    std::vector<Point> out;
    for (const Point& p : curve) thinner.add(p, out);
    return out;
}

std::size_t gaps(const std::vector<Point>& out) {
    std::size_t n = 0;
    for (const Point& p : out) n += velkora::isGap(p);
    return n;
}

}  // namespace

TEST(CurveThinning, ALineThatPaintsNewPixelsAllAlongKeepsEveryPoint) {
    std::vector<Point> diagonal;
    for (int i = 0; i < 30; ++i) diagonal.push_back({3.25 * i, 2.5 * i});
    EXPECT_EQ(thin(diagonal), diagonal);
}

TEST(CurveThinning, AStrokeGoneOverAgainAndAgainKeepsOnePass) {
    std::vector<Point> strokes;
    for (int i = 0; i < 10000; ++i) strokes.push_back({20.5 + i % 2 * 50, 40.5 + i % 2 * 20});
    const std::vector<Point> out = thin(strokes);
    EXPECT_LE(out.size(), 3u);
    EXPECT_EQ(out.front(), strokes[0]);
}

TEST(CurveThinning, PointsOnOnePixelMergeWithoutBreakingTheLine) {
    std::vector<Point> slow;
    for (int i = 0; i <= 6000; ++i) slow.push_back({10 + i * 0.01, 50.5});
    const std::vector<Point> out = thin(slow);
    EXPECT_LT(out.size(), 200u);
    EXPECT_EQ(gaps(out), 0u);
    EXPECT_EQ(out.front(), slow.front());
}

// A time curve (sorted by x) that goes over its pixels many times stays sorted by x, its
// gaps included, as the chart keeps it.
TEST(CurveThinning, GapsKeepACurveSortedByX) {
    std::vector<Point> noisy;
    for (int i = 0; i < 20000; ++i) noisy.push_back({i * 0.004, 50 + 40 * std::sin(i * 2.1)});
    const std::vector<Point> out = thin(noisy);
    EXPECT_GT(gaps(out), 0u);
    EXPECT_LT(out.size(), noisy.size() / 2);
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i - 1].x, out[i].x) << i;
}

TEST(CurveThinning, APointThatIsNotANumberBreaksTheLine) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Point> out =
        thin({{10, 10}, {30, 12}, {nan, 5}, {40, 60}, {60, 70}, {50, 80}});
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[1], (Point{30, 12}));
    EXPECT_TRUE(velkora::isGap(out[2]));
    EXPECT_EQ(out[2].x, 40);
    EXPECT_EQ(out[5], (Point{50, 80}));
}

// Zoomed in, most of a curve lies outside the chart: only what is in sight is kept, and the
// line lifts where the curve leaves it.
TEST(CurveThinning, WhatIsOutOfSightIsLeftOut) {
    std::vector<Point> circle;
    for (int i = 0; i < 4000; ++i)
        circle.push_back({50 + 400 * std::cos(i * 0.01), 50 + 400 * std::sin(i * 0.01)});
    circle.push_back({50, 50});
    circle.push_back({70, 55});
    const std::vector<Point> out = thin(circle);
    // The circle's start, and the line lifted and resumed at the last point outside.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], circle[0]);
    EXPECT_TRUE(velkora::isGap(out[1]));
    EXPECT_EQ(out[2], circle[3999]);
    EXPECT_EQ(out[3], (Point{50, 50}));
    EXPECT_EQ(out[4], (Point{70, 55}));
}

// Parts thinned side by side on threads: what they put out, joined, starts and goes on as the
// line does, lifted between the parts, and still leaves out the pixels painted already.
TEST(CurveThinning, ManyPointsAtOnceThinAsOneByOne) {
    std::vector<Point> strokes;
    for (int i = 0; i < 600000; ++i)
        strokes.push_back({5 + (i % 1000) * 0.09, 10 + 80.0 * (i % 2)});
    CurveThinner oneByOne(hundredPixels()), atOnce(hundredPixels());
    std::vector<Point> a, b;
    for (const Point& p : strokes) oneByOne.add(p, a);
    atOnce.add(strokes.data(), strokes.size(), b);
    EXPECT_EQ(b.front(), strokes.front());
    EXPECT_LT(b.size(), 2 * a.size() + 16);
    // Both go on alike with later points that paint nothing new, and with one that does.
    a.clear();
    b.clear();
    for (CurveThinner* t : {&oneByOne, &atOnce}) {
        std::vector<Point>& out = t == &oneByOne ? a : b;
        t->add({50, 10}, out);
        t->add({50, 90}, out);
        t->add({95, 99.5}, out);
    }
    EXPECT_EQ(a.back(), (Point{95, 99.5}));
    EXPECT_EQ(b.back(), (Point{95, 99.5}));
}
