// The parts of a view's animation that do not depend on the toolkit: how many ticks a timer
// event runs, and the captions of the pause button.
#pragma once

#include <cstddef>
#include <string>

namespace velkora {

// One animation tick's outcome as the driver presents it.
struct AnimationStep {
    int progress = 0;       // the progress bar's new position
    bool finished = false;  // the tick drew the last point
};

// Keeps an animation at one tick per period even when timer events arrive late, for example
// after a slow repaint: each event is given as many ticks as the time elapsed since the
// previous one calls for. Time not yet turned into ticks carries over to the next event, up to
// a backlog limit, so that a machine that cannot keep the pace does not pile up work.
class TickPacer {
  public:
    // An event up to this fraction of a period early still counts as on time; the pace stays
    // exact because the difference carries over.
    static constexpr double kEarlyTolerance = 0.25;
    static constexpr double kMaxBacklogMs = 250;

    // The animation starts (or resumes) at nowMs; its first tick is due one period later.
    void start(double nowMs);
    // Ticks due at nowMs for the given period (at least 1 ms). The caller runs them and
    // reports each with tickRan.
    int ticksDue(double nowMs, double periodMs);
    // One of the due ticks has run at periodMs.
    void tickRan(double periodMs);

  private:
    double lastMs_ = 0;
    double pendingMs_ = 0;  // elapsed time not yet run as ticks
};

// The pause button's caption after a pause or resume: "Stop" and "Start", "Пауза" and
// "Возобн." swap; any other caption stays as it is.
std::string toggledPauseCaption(const std::string& caption);
// The caption that shows a running animation: the first of the caption's pair ("Stop",
// "Пауза"); any other caption stays as it is.
std::string runningPauseCaption(const std::string& caption);

}  // namespace velkora
