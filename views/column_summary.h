// The extremes of a time curve (points sorted by x) in blocks of 64, 64², 64³ ... points, kept
// as points are appended. With it the points a pixel column needs are found in about as many
// steps as there are pixel columns, not points: a chart showing millions of points redraws a
// zoom or a pan at screen rate.
#pragma once

#include <cstddef>
#include <vector>

#include "views/curve_thinning.h"
#include "views/series.h"

namespace velkora {

class ColumnSummary {
  public:
    static constexpr std::size_t kBlock = 64;
    // A pixel column of this many points or fewer keeps them all.
    static constexpr std::size_t kKeepAll = 8;

    void clear();
    // Brings the summary up to the first n points (those it knew stay as they were).
    void extend(const Point* points, std::size_t n);
    std::size_t size() const { return count_; }

    // Appends the points of points[first, end) (within the summarised ones) that paint what
    // all of them paint, pixel column by pixel column of the axis: in a column, its first and
    // last point, its lowest and highest and the points on either side of those two, so that
    // the line comes into and turns at each extreme as the whole curve does. A column of few
    // points, or one where the line breaks (a y that is not finite), keeps all its points.
    void reduce(const Point* points, std::size_t first, std::size_t end, const PixelAxis& x,
                std::vector<Point>& out) const;

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The points with the lowest and highest finite y of a stretch, and whether it holds one
    // that is not finite.
    struct Extremes {
        std::size_t low = kNone, high = kNone;
        bool broken = false;
    };
    static void take(const Point* points, Extremes& into, const Extremes& part);
    static Extremes ofPoint(const Point* points, std::size_t i);
    Extremes extremes(const Point* points, std::size_t first, std::size_t end) const;

    std::vector<std::vector<Extremes>> levels_;  // level k: whole blocks of 64^(k+1) points
    std::size_t count_ = 0;
};

}  // namespace velkora
