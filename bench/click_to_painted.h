// Shared by the window benchmarks: the time from a click to the chart painted with its result.
#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

// Presses button and returns the milliseconds until `painted` has received a paint event.
inline double clickToPainted(QAbstractButton* button, QWidget* painted) {
    struct PaintWatch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted = true;
            return false;
        }
    } watch;
    painted->installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    button->click();
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    painted->removeEventFilter(&watch);
    return ms;
}
