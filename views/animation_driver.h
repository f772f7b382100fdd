// Runs one view's animation on its timer: keeps the pace the speed track bar sets (re-read at
// every tick), moves the progress bar, pauses and resumes with the pause caption pairs, and
// ends or aborts. The view supplies what one tick does.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <functional>

#include "views/animation.h"

class QTimer;
class QAbstractSlider;
class QProgressBar;

namespace velkora::gui {

class AnimationDriver : public QObject {
  public:
    // Any timer event spends at most this long catching up, so that the window stays
    // responsive when the ticks cannot keep the pace.
    static constexpr int kMaxWorkPerEventMs = 40;

    // pauseControl is the button or action whose "text" carries the pause caption.
    AnimationDriver(QTimer* timer, QAbstractSlider* speed, QProgressBar* progress,
                    QObject* pauseControl, QObject* parent);

    // One tick: draws, and says where the progress bar stands and whether it was the last.
    void setTick(std::function<AnimationStep()> tick) { tick_ = std::move(tick); }
    // Runs after the last tick's progress is shown; the view ends the animation there.
    void setFinished(std::function<void()> finished) { finished_ = std::move(finished); }

    // The timer period becomes the track bar's position.
    void applySpeed();
    // Starts the timer; the first tick comes one period later.
    void start();
    // Pause or resume: toggles the timer and swaps the pause caption within its pair.
    void togglePause();
    // Stops the timer and sets the progress bar to 0 (the end of an animation).
    void finish();
    // Shows the pause caption of a running animation again, as after an abort.
    void resetPauseCaption();
    bool running() const;

  private:
    void onTimeout();
    void runTick();

    QTimer* timer_;
    QAbstractSlider* speed_;
    QProgressBar* progress_;
    QObject* pauseControl_;
    std::function<AnimationStep()> tick_;
    std::function<void()> finished_;
    TickPacer pacer_;
    QElapsedTimer clock_;
};

}  // namespace velkora::gui
