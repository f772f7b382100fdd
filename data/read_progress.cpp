#include "data/read_progress.h"

#include <algorithm>

namespace velkora {

namespace {

struct ThreadProgress {
    ReadProgress* progress = nullptr;
    double from = 0, to = 1;
};
thread_local ThreadProgress current;

}  // namespace

void ReadProgress::report(double fraction) {
    double seen = fraction_.load(std::memory_order_relaxed);
    while (fraction > seen &&
           !fraction_.compare_exchange_weak(seen, fraction, std::memory_order_relaxed)) {
    }
}

ProgressScope::ProgressScope(ReadProgress& progress) : previous_(current.progress) {
    current.progress = &progress;
}

ProgressScope::~ProgressScope() { current.progress = previous_; }

ProgressStage::ProgressStage(double from, double to)
    : previousFrom_(current.from), previousTo_(current.to) {
    const double span = previousTo_ - previousFrom_;
    current.from = previousFrom_ + from * span;
    current.to = previousFrom_ + to * span;
}

ProgressStage::~ProgressStage() {
    current.from = previousFrom_;
    current.to = previousTo_;
}

void readingAt(std::uint64_t done, std::uint64_t total) {
    ReadProgress* progress = current.progress;
    if (progress == nullptr) return;
    if (progress->cancelled()) throw ReadCancelled();
    const double share = total == 0 ? 1.0 : std::min(1.0, double(done) / double(total));
    progress->report(current.from + share * (current.to - current.from));
}

}  // namespace velkora
