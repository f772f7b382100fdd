#include "views/animation_driver.h"

#include <QAbstractSlider>
#include <QProgressBar>
#include <QTimer>

namespace velkora::gui {

AnimationDriver::AnimationDriver(QTimer* timer, QAbstractSlider* speed, QProgressBar* progress,
                                 QObject* pauseControl, QObject* parent)
    : QObject(parent),
      timer_(timer),
      speed_(speed),
      progress_(progress),
      pauseControl_(pauseControl) {
    timer_->setTimerType(Qt::PreciseTimer);
    clock_.start();
    connect(timer_, &QTimer::timeout, this, &AnimationDriver::onTimeout);
}

void AnimationDriver::applySpeed() {
    // Setting the interval restarts a running timer, so it is set only when it changes.
    if (timer_->interval() != speed_->value()) timer_->setInterval(speed_->value());
}

void AnimationDriver::start() {
    applySpeed();
    pacer_.start(static_cast<double>(clock_.nsecsElapsed()) / 1e6);
    timer_->start();
}

void AnimationDriver::togglePause() {
    if (timer_->isActive()) {
        timer_->stop();
    } else {
        pacer_.start(static_cast<double>(clock_.nsecsElapsed()) / 1e6);
        timer_->start();
    }
    const QString caption = pauseControl_->property("text").toString();
    pauseControl_->setProperty("text",
                               QString::fromStdString(toggledPauseCaption(caption.toStdString())));
}

void AnimationDriver::finish() {
    timer_->stop();
    progress_->setValue(0);
}

void AnimationDriver::resetPauseCaption() {
    const QString caption = pauseControl_->property("text").toString();
    pauseControl_->setProperty("text",
                               QString::fromStdString(runningPauseCaption(caption.toStdString())));
}

bool AnimationDriver::running() const { return timer_->isActive(); }

void AnimationDriver::onTimeout() {
    const qint64 eventStart = clock_.elapsed();
    const double now = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    int due = pacer_.ticksDue(now, speed_->value());
    // A tick may end the animation (the timer stops) or a handler may pause it.
    while (due-- > 0 && timer_->isActive()) {
        runTick();
        if (clock_.elapsed() - eventStart >= kMaxWorkPerEventMs) break;
    }
}

void AnimationDriver::runTick() {
    applySpeed();
    const AnimationStep step = tick_();
    pacer_.tickRan(speed_->value());
    progress_->setValue(step.progress);
    if (step.finished && finished_) finished_();
}

}  // namespace velkora::gui
