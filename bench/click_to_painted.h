// Shared by the window benchmarks: from a click to the chart painted with its result, and on
// to the window idle again.
#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QSet>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "views/qcustomplot_include.h"

struct ClickTimes {
    double firstFrameMs = 0;  // the chart painted with its first replot after the click
    double idleMs = 0;        // the window's last work done, before it stayed idle
    int replots = 0;          // of every chart of the window, from the click until idle
};

// Presses button and measures, from the click, when `chart` had painted its first replot, and
// when the window handled its last event before a quiet spell of kQuietMs.
inline ClickTimes clickToPainted(QAbstractButton* button, QCustomPlot* chart) {
    constexpr qint64 kQuietMs = 300;
    QElapsedTimer clock;
    const auto now = [&clock] { return static_cast<double>(clock.nsecsElapsed()) / 1e6; };
    ClickTimes times;
    // The chart paints its new picture in its replot (it repaints at once) or soon after it.
    bool replotting = false, painted = false, framed = false;
    QObject context;
    QObject::connect(chart, &QCustomPlot::beforeReplot, &context, [&] { replotting = true; });
    for (QCustomPlot* plot : button->window()->findChildren<QCustomPlot*>())
        QObject::connect(plot, &QCustomPlot::afterReplot, &context, [&, plot] {
            ++times.replots;
            if (plot == chart && painted && !framed) {
                times.firstFrameMs = now();
                framed = true;
            }
        });

    // Every event but the ticks that keep this loop awake counts as work, done when the events
    // at hand have been handled.
    QTimer wake;
    struct Watch : QObject {
        const QObject* wake = nullptr;
        QCustomPlot* chart = nullptr;
        bool* replotting = nullptr;
        bool* painted = nullptr;
        bool worked = false;
        // With VELKORA_BENCH_EVENTS set, each event counted as work: when, what and to what.
        const QElapsedTimer* clock = nullptr;
        bool trace = std::getenv("VELKORA_BENCH_EVENTS") != nullptr;
        struct Seen {
            double ms;
            int type;
            QByteArray receiver;
        };
        std::vector<Seen> seen;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o == chart && e->type() == QEvent::Paint && *replotting) *painted = true;
            if (o != wake) {
                worked = true;
                if (trace)
                    seen.push_back({static_cast<double>(clock->nsecsElapsed()) / 1e6,
                                    static_cast<int>(e->type()),
                                    QByteArray(o->metaObject()->className()) + " " +
                                        o->objectName().toUtf8()});
            }
            return false;
        }
    } watch;
    watch.wake = &wake;
    watch.chart = chart;
    watch.replotting = &replotting;
    watch.painted = &painted;
    watch.clock = &clock;
    double workEnded = 0;
    const auto handleEvents = [&] {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (watch.worked) workEnded = now();
        watch.worked = false;
    };
    QCoreApplication::instance()->installEventFilter(&watch);
    wake.start(20);

    clock.start();
    button->click();
    workEnded = now();
    while (!framed) {
        handleEvents();
        if (painted && !framed) {
            times.firstFrameMs = now();
            framed = true;
        }
    }
    while (now() - workEnded < kQuietMs) handleEvents();
    times.idleMs = workEnded;
    QCoreApplication::instance()->removeEventFilter(&watch);
    for (const auto& [ms, type, receiver] : watch.seen)
        if (ms >= times.firstFrameMs)
            std::printf("  %8.1f ms  event %3d  %s\n", ms, type, receiver.constData());
    return times;
}

// Runs action and returns the milliseconds until every chart has been replotted (drawn into
// its buffer, which its next paint shows) since. Unlike a paint, this also comes for a chart on
// a tab that is not shown, so that the charts of several tabs can be waited for together.
inline double actionToReplotted(const std::function<void()>& action,
                                const QList<QCustomPlot*>& charts) {
    QSet<QCustomPlot*> waiting(charts.begin(), charts.end());
    QObject context;
    for (QCustomPlot* chart : charts)
        QObject::connect(chart, &QCustomPlot::afterReplot, &context,
                         [&waiting, chart] { waiting.remove(chart); });
    QElapsedTimer clock;
    clock.start();
    action();
    while (!waiting.isEmpty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}
