// "Scales": numbers on a chart's axes in real units, worked out afresh for the range in view
// at every repaint, so that a zoom or a pan relabels them. A time chart's bottom axis reads
// the time of its top curve, its left axis the top curve's values; a portrait's two axes read
// its x and y. Off, the axes are as designed.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>

class QCPAxis;
class QCPAxisTicker;
class QCustomPlot;

#include "views/axis_scale.h"

namespace velkora::gui {

class Chart;
class ChartSeries;

class ChartScales : public QObject {
  public:
    enum class Kind { Time, Portrait };
    ChartScales(Chart& chart, Kind kind);

    void setOn(bool on);
    bool on() const { return on_; }
    // Whether the time axis writes its numbers (the stacked charts: the lowest one only).
    void setTimeNumbers(bool shown);

    // The texts the axes show now, for a test and a picture's reader.
    QString timeTitle() const;
    QString valueTitle() const;

  private:
    struct Designed {
        QSharedPointer<QCPAxisTicker> ticker;
        bool tickLabels = false;
        bool ticks = false;
        QString label;
    };
    static Designed designedOf(const QCPAxis* axis);
    static void restore(QCPAxis* axis, const Designed& designed);
    // The numbers of the bottom (across) or left axis for its range, and its title: worked out
    // whenever the chart lays out its axes, for the screen as for a picture.
    AxisScale scaleOf(bool across, double lower, double upper);
    // The curve whose units the axes read: the top layer of a time chart, a portrait's
    // trajectory; nothing while the chart is empty.
    const ChartSeries* readSeries() const;
    // Whether another curve on the chart reads differently from the one the axes read.
    bool othersReadDifferently(const ChartSeries& read) const;

    Chart& chart_;
    QCustomPlot* plot_;
    Kind kind_;
    bool on_ = false;
    bool timeNumbers_ = true;
    Designed designedX_, designedY_;
    QSharedPointer<QCPAxisTicker> x_, y_;
};

}  // namespace velkora::gui
