#include "views/animation.h"

#include <algorithm>
#include <cmath>

namespace velkora {

namespace {

struct CaptionPair {
    const char* running;
    const char* paused;
};
constexpr CaptionPair kPauseCaptions[] = {{"Stop", "Start"}, {"Пауза", "Возобн."}};

}  // namespace

void TickPacer::start(double nowMs) {
    lastMs_ = nowMs;
    pendingMs_ = 0;
}

int TickPacer::ticksDue(double nowMs, double periodMs) {
    periodMs = std::max(periodMs, 1.0);
    pendingMs_ = std::min(pendingMs_ + std::max(nowMs - lastMs_, 0.0), kMaxBacklogMs);
    lastMs_ = nowMs;
    return static_cast<int>(std::floor(pendingMs_ / periodMs + kEarlyTolerance));
}

void TickPacer::tickRan(double periodMs) { pendingMs_ -= std::max(periodMs, 1.0); }

std::string toggledPauseCaption(const std::string& caption) {
    for (const auto& pair : kPauseCaptions) {
        if (caption == pair.running) return pair.paused;
        if (caption == pair.paused) return pair.running;
    }
    return caption;
}

std::string runningPauseCaption(const std::string& caption) {
    for (const auto& pair : kPauseCaptions) {
        if (caption == pair.running || caption == pair.paused) return pair.running;
    }
    return caption;
}

}  // namespace velkora
