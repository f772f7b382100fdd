// Thinning a curve for a chart: the chart gets only the points its picture of the whole curve
// needs, so that a dense curve costs what its pixels cost, not what its points cost.
//
// Lines are taken as painted without antialiasing, where a pixel painted again does not change.
// Consecutive points on one pixel merge, as the painter merges a step shorter than a pixel that
// paints nothing, and a segment whose pixels are all painted already, or lie outside the
// painted rectangle, is left out: the line lifts there and resumes with the next segment that
// paints a new pixel. Points are taken one at a time, so a curve that grows tick by tick is
// thinned as it grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "views/series.h"

namespace velkora {

// One axis of a chart: the pixel of coordinate c is origin + (c - lower) * scale (a scale
// below zero for an axis that grows upwards).
struct PixelAxis {
    double lower = 0, origin = 0, scale = 1;
    double pixel(double c) const { return origin + (c - lower) * scale; }
    friend bool operator==(const PixelAxis&, const PixelAxis&) = default;
};

// Where a chart paints a point, and which pixels it paints.
struct PixelGrid {
    PixelAxis x, y;
    int left = 0, top = 0, width = 0, height = 0;  // the painted rectangle
    int lineWidth = 1;                             // in pixels
    friend bool operator==(const PixelGrid&, const PixelGrid&) = default;
};

// Where a thinned curve lifts its line: a point whose y is not a number. Its x is that of the
// point the line resumes from, so that a curve sorted by x stays sorted.
Point gapBefore(const Point& resume);
bool isGap(const Point& p);

// How the painter draws a line of one pixel without antialiasing, point by point: the pixels
// of each segment follow from its ends (in 1/64 pixel) and from what the segment before it
// left, its direction and last pixel, where the painter closes turns and avoids painting a
// pixel twice. A segment shorter than a pixel that paints nothing is passed over: the next
// one starts where it started. The line is cut a little outside the painted rectangle, where
// the chart cuts a curve that leaves it.
class LinePainting {
  public:
    // The pixels of a segment: along its longer axis u from `from` up to `to` (excluded),
    // across it v = (v0 + (u - from) * step) / 65536 rounded down.
    struct Run {
        bool steep = false;  // u runs down the rows rather than along the columns
        std::int64_t from = 0, to = 0, v0 = 0, step = 0;
    };
    struct Step {
        std::optional<Run> run;  // none when the segment paints nothing
        bool moved = false;      // the next segment starts at this one's end
        bool outside = false;    // the segment lies wholly outside the cut
    };

    LinePainting() = default;
    LinePainting(double left, double top, double right, double bottom)
        : left_(left), top_(top), right_(right), bottom_(bottom) {}
    void moveTo(double x, double y);
    Step lineTo(double x, double y);
    friend bool operator==(const LinePainting&, const LinePainting&) = default;

  private:
    std::optional<Run> segment(double ax, double ay, double bx, double by);

    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // where the line is cut
    double x_ = 0, y_ = 0;                                // where the next segment starts
    enum Direction : std::uint8_t { kNone, kRight, kLeft, kDown, kUp };
    Direction direction_ = kNone;
    bool axisAligned_ = false;
    bool hasLast_ = false;
    std::int64_t lastX_ = 0, lastY_ = 0;
};

// clang-tidy 14 takes the implicit copy constructor's parameter for a reserved name.
class CurveThinner {  // NOLINT(bugprone-reserved-identifier)
  public:
    explicit CurveThinner(const PixelGrid& grid);
    const PixelGrid& grid() const { return grid_; }

    // Takes the curve's next point and appends to `out` what the chart needs for it: nothing,
    // the point, or a gap, the point the line resumes from and the point. A point that is not
    // finite breaks the line.
    void add(const Point& p, std::vector<Point>& out);
    // Takes the next n points. Many points are thinned in parts side by side on several
    // threads: each part alone, then each part again without what the parts before it
    // painted. The thinner then goes on as after the last point.
    void add(const Point* points, std::size_t n, std::vector<Point>& out);

  private:
    bool paintsNewPixel(const LinePainting::Run& run) const;
    void paint(const LinePainting::Run& run);
    // Paints the run; true when one of its pixels was new.
    bool paintNew(const LinePainting::Run& run);
    // Calls f(along, across) for every pixel of the run inside the rectangle, widened by
    // `spread` pixels all round, until f says no: the pixel's place in the map that runs along
    // the run's longer axis, and in the other.
    template <class F>
    void forEachPixel(const LinePainting::Run& run, int spread, F f) const;
    // A wide line is painted as an outline, with corners where it turns: a segment counts as
    // painted only where the pixels a little around it are.
    int wideSpread() const { return grid_.lineWidth > 1 ? 1 : 0; }

    PixelGrid grid_;
    // The painted pixels of the rectangle, a bit each, twice: row by row and column by
    // column, so that a segment's pixels lie side by side in one of the two.
    std::vector<std::uint64_t> painted_[2];
    LinePainting whole_;     // the painter drawing the whole curve
    LinePainting thinned_;   // the painter drawing what was put out
    bool started_ = false;   // the line has begun
    bool lineDown_ = false;  // the thinned line goes on from its last point
    bool inStep_ = false;    // ... and its painter stands as the whole line's
    bool anyOut_ = false;
    Point start_;  // where the whole line's next segment starts
};

}  // namespace velkora
