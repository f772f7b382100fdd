// How an animation walks along a curve, tick by tick: which points a tick draws, where the walk
// stands, when it ends and what the progress bar shows. The Schedule layers and the portraits
// walk their curves with it; the five stacked schedules advance several curves of different
// lengths with one cursor over the longest, each curve drawing the part of a tick that lies
// within its own points (CursorTick::within).
#pragma once

#include <cstddef>

#include "numerics/spline.h"

namespace velkora {

struct CursorPace {
    std::size_t pointsPerTick = 1;  // points a tick draws, from the position on
    std::size_t step = 1;           // how far a tick moves the position
};

// One point per tick: raw and least-squares curves.
inline constexpr CursorPace kPointByPoint{1, 1};
// One sample interval per tick, drawing its sub-points but the last (the one on the next
// sample): the splines of the Schedule and the portraits.
inline constexpr CursorPace kSplineByInterval{kSplinePointsPerInterval - 1,
                                              kSplinePointsPerInterval};
// One whole sample interval per tick, all its sub-points: the splines of the five stacked
// schedules, which so draw every interval of the curve.
inline constexpr CursorPace kSplineWholeIntervals{kSplinePointsPerInterval,
                                                  kSplinePointsPerInterval};

// What the progress bar shows after a tick.
enum class ProgressShows {
    TicksRun,      // 1 after the first tick
    IndexReached,  // the index the tick ends on: its position plus the step, less one
    TicksBefore,   // 0 at the first tick
};

// The points first <= i < end.
struct PointRange {
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - first; }
    friend bool operator==(const PointRange&, const PointRange&) = default;
};

struct CursorTick {
    std::size_t first = 0;  // the tick draws the points first <= i < end
    std::size_t end = 0;
    int progress = 0;
    bool finished = true;  // the walk is over after this tick

    // The part of the tick's points that a curve of count points holds: a curve shorter than
    // the one the cursor walks stops drawing where its own points end.
    PointRange within(std::size_t count) const;
};

class CurveCursor {
  public:
    // Walks nothing: not running.
    CurveCursor() = default;
    // Starts a walk over pointCount points.
    CurveCursor(std::size_t pointCount, CursorPace pace, ProgressShows progress);

    bool running() const { return running_; }
    // The index of the next tick's first point.
    std::size_t position() const { return position_; }
    // One tick. A cursor that is not running gives a finished tick that draws nothing.
    CursorTick advance();
    void stop() { running_ = false; }

  private:
    std::size_t count_ = 0;
    CursorPace pace_;
    ProgressShows progress_ = ProgressShows::TicksRun;
    std::size_t position_ = 0;
    int ticks_ = 0;
    bool running_ = false;
};

}  // namespace velkora
