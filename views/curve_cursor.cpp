#include "views/curve_cursor.h"

#include <algorithm>

namespace velkora {

CurveCursor::CurveCursor(std::size_t pointCount, CursorPace pace, ProgressShows progress)
    : count_(pointCount), pace_(pace), progress_(progress), running_(true) {}

PointRange CursorTick::within(std::size_t count) const {
    return {std::min(first, count), std::min(end, count)};
}

CursorTick CurveCursor::advance() {
    CursorTick tick;
    if (!running_) return tick;
    tick.first = std::min(position_, count_);
    tick.end = std::min(position_ + pace_.pointsPerTick, count_);
    ++ticks_;
    switch (progress_) {
        case ProgressShows::TicksRun:
            tick.progress = ticks_;
            break;
        case ProgressShows::IndexReached:
            tick.progress = static_cast<int>(position_ + pace_.step - 1);
            break;
        case ProgressShows::TicksBefore:
            tick.progress = ticks_ - 1;
            break;
    }
    // Written without a subtraction, so that a curve of no points ends at its first tick.
    tick.finished = position_ + pace_.step >= count_;
    position_ += pace_.step;
    running_ = !tick.finished;
    return tick;
}

}  // namespace velkora
