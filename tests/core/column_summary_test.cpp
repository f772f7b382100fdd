// The column summary of a time curve, without a window: the few points it keeps per pixel
// column paint the pixels every point paints, and it keeps up with a curve that grows. That the
// chart paints the same picture from them is checked against the chart itself
// (tests/gui/chart_adaptor_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "views/column_summary.h"

using velkora::ColumnSummary;
using velkora::LinePainting;
using velkora::PixelGrid;
using velkora::Point;

namespace {

using Pixels = std::set<std::pair<std::int64_t, std::int64_t>>;

// A chart of 400 x 200 pixels over x in [lower, upper] and y in [-1, 1].
PixelGrid chartOver(double lower, double upper) {
    PixelGrid g;
    g.width = 400;
    g.height = 200;
    g.x = {lower, 0, 400 / (upper - lower)};
    g.y = {-1, 200, -100};
    return g;
}

// The pixels of the chart a one-pixel line through the points paints, as the painter draws
// it; a point that is not finite lifts the line.
Pixels painted(const std::vector<Point>& curve, const PixelGrid& g) {
    LinePainting painter(g.left - 1, g.top - 1, g.left + g.width + 1, g.top + g.height + 1);
    Pixels pixels;
    bool down = false;
    for (const Point& p : curve) {
        const double column = g.x.pixel(p.x), row = g.y.pixel(p.y);
        if (!std::isfinite(column) || !std::isfinite(row)) {
            down = false;
            continue;
        }
        if (!down) {
            painter.moveTo(column, row);
            down = true;
            continue;
        }
        const auto run = painter.lineTo(column, row).run;
        if (!run) continue;
        for (std::int64_t u = run->from; u < run->to; ++u) {
            const std::int64_t v = (run->v0 + (u - run->from) * run->step) >> 16;
            const auto [x, y] = run->steep ? std::pair{v, u} : std::pair{u, v};
            if (x >= g.left && x < g.left + g.width && y >= g.top && y < g.top + g.height)
                pixels.insert({x, y});
        }
    }
    return pixels;
}

std::size_t differing(const Pixels& a, const Pixels& b) {
    std::size_t n = 0;
    for (const auto& p : a) n += b.count(p) == 0;
    for (const auto& p : b) n += a.count(p) == 0;
    return n;
}

// A noisy wave of n points over x in [0, 1].
std::vector<Point> noisyWave(std::size_t n) {
    std::vector<Point> curve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n - 1);
        curve[i] = {t, 0.7 * std::sin(20 * t) + 0.2 * std::sin(static_cast<double>(i) * 1.3)};
    }
    return curve;
}

std::vector<Point> reduced(const std::vector<Point>& curve, const ColumnSummary& summary,
                           const PixelGrid& g, std::size_t first = 0,
                           std::size_t end = std::size_t(-1)) {
    std::vector<Point> out;
    summary.reduce(curve.data(), first, std::min(end, curve.size()), g.x, out);
    return out;
}

}  // namespace

// Whole and zoomed in, dense and sparse: the kept points paint what all points paint, and
// there are about as many as the pixel columns need, however many points the columns hold.
TEST(ColumnSummary, TheKeptPointsPaintWhatAllPointsPaint) {
    struct Case {
        std::size_t points;
        double lower, upper;
    };
    for (const Case c : {Case{1000000, 0, 1}, Case{1000000, 0.3, 0.31}, Case{300000, 0.5, 0.9},
                         Case{2000, 0, 1}, Case{3000, 0.2, 0.3}}) {
        const std::vector<Point> curve = noisyWave(c.points);
        ColumnSummary summary;
        summary.extend(curve.data(), curve.size());
        const PixelGrid g = chartOver(c.lower, c.upper);
        // The points in sight, and one on either side.
        const auto byX = [](const Point& p, double x) { return p.x < x; };
        const auto from = std::lower_bound(curve.begin(), curve.end(), c.lower, byX);
        const auto to = std::lower_bound(from, curve.end(), c.upper, byX);
        const auto first = static_cast<std::size_t>(std::max(from - curve.begin() - 1, 0l));
        const auto end = std::min(curve.size(), static_cast<std::size_t>(to - curve.begin()) + 1);
        const std::vector<Point> kept = reduced(curve, summary, g, first, end);
        const Pixels whole = painted(curve, g), fromKept = painted(kept, g);
        SCOPED_TRACE(testing::Message() << c.points << " points over " << c.lower << ".." << c.upper
                                        << ": " << kept.size() << " kept");
        EXPECT_GT(whole.size(), 1000u);
        EXPECT_LE(differing(whole, fromKept), whole.size() / 500);
        EXPECT_LE(kept.size(), std::min(end - first, std::size_t{8 * 402}));
        EXPECT_EQ(kept.front(), curve[first]);
        EXPECT_EQ(kept.back(), curve[end - 1]);
    }
}

// A column where the line breaks keeps all its points, the break among them; the columns
// beside it are reduced as ever.
TEST(ColumnSummary, AColumnWhereTheLineBreaksKeepsAllItsPoints) {
    std::vector<Point> curve = noisyWave(400000);
    curve[200000].y = std::numeric_limits<double>::quiet_NaN();
    ColumnSummary summary;
    summary.extend(curve.data(), curve.size());
    const PixelGrid g = chartOver(0, 1);
    const std::vector<Point> kept = reduced(curve, summary, g);
    std::size_t breaks = 0;
    for (const Point& p : kept) breaks += std::isnan(p.y);
    EXPECT_EQ(breaks, 1u);
    // The broken column (1,000 points) whole, the other 399 at most 8 each.
    EXPECT_GE(kept.size(), 1000u);
    EXPECT_LE(kept.size(), 1000u + 8 * 400);
    EXPECT_LE(differing(painted(curve, g), painted(kept, g)), painted(curve, g).size() / 500);
}

// A summary brought up to a growing curve piece by piece, odd sizes included, keeps what one
// made of the whole curve at once keeps, also for a stretch that starts and ends inside blocks.
TEST(ColumnSummary, GrowingPieceByPieceKeepsWhatTheWholeCurveKeeps) {
    const std::vector<Point> curve = noisyWave(700001);
    ColumnSummary atOnce, growing;
    atOnce.extend(curve.data(), curve.size());
    for (std::size_t n = 1; n < curve.size(); n = std::min(curve.size(), n * 3 + 17))
        growing.extend(curve.data(), n);
    growing.extend(curve.data(), curve.size());
    EXPECT_EQ(growing.size(), curve.size());
    for (const auto& [lower, upper, first, end] :
         {std::tuple{0.0, 1.0, 0ul, 700001ul}, std::tuple{0.1, 0.6, 12345ul, 654321ul}}) {
        const PixelGrid g = chartOver(lower, upper);
        EXPECT_EQ(reduced(curve, growing, g, first, end), reduced(curve, atOnce, g, first, end));
    }
}
