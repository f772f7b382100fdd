// The Schedule tab's own objects: the six layer slots of its chart, its layers and their
// animation. The tab's handlers are methods of the main window (schedule_view.cpp).
#pragma once

#include <QObject>

#include "views/animation_driver.h"
#include "views/chart_adaptor.h"
#include "views/schedule_layers.h"

class QAbstractSlider;
class QCustomPlot;
class QProgressBar;
class QTimer;

namespace velkora::gui {

class ScheduleView : public QObject {
  public:
    ScheduleView(QCustomPlot* chart, QTimer* timer, QAbstractSlider* speed, QProgressBar* progress,
                 QObject* pauseControl, QObject* parent);

    ScheduleChart* const chart;  // owned by the chart widget
    ScheduleLayers layers;
    AnimationDriver* const animation;
};

}  // namespace velkora::gui
