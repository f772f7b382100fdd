// How far the reading of a file has come, for a window that shows it, and the way to stop it.
// The readers report to the progress of their thread, which a ProgressScope names for the time
// of one read; without one, reporting costs a test and nothing else.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>

namespace velkora {

// Thrown out of a reader when the user asked to stop it: no error, and nothing was read.
class ReadCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "The reading was cancelled."; }
};

class ReadProgress {
  public:
    // The share of the reading done, 0 to 1; it never goes back.
    double fraction() const { return fraction_.load(std::memory_order_relaxed); }
    void report(double fraction);
    // Asks the reader to stop at its next report (from any thread).
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

  private:
    std::atomic<double> fraction_{0};
    std::atomic<bool> cancelled_{false};
};

// Makes progress the one this thread's readers report to while the scope lives.
class ProgressScope {
  public:
    explicit ProgressScope(ReadProgress& progress);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

  private:
    ReadProgress* previous_;
};

// A stage of a reading that takes the share from..to of the whole: the reports inside it are
// scaled into that share (a file read first, then parsed).
class ProgressStage {
  public:
    ProgressStage(double from, double to);
    ~ProgressStage();
    ProgressStage(const ProgressStage&) = delete;
    ProgressStage& operator=(const ProgressStage&) = delete;

  private:
    double previousFrom_, previousTo_;
};

// The share of a text file's progress that reading its bytes takes; parsing takes the rest.
inline constexpr double kTextReadShare = 0.25;

// A reader has done `done` of `total` units of the current stage: records the share, and
// throws ReadCancelled when the user asked to stop.
void readingAt(std::uint64_t done, std::uint64_t total);

}  // namespace velkora
