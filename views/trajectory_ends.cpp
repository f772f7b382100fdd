/*
 * Paints the two end markers on the chart's overlay layer, reading the series afresh at each
 * paint. Points become pixels through the axes of the series' own drawing, and a marker whose
 * centre is not finite or lies outside the plot area is left out. The series is held by reference
 * and must outlive this object.
 */
#include "views/trajectory_ends.h"

#include <cmath>

#include "views/chart_adaptor.h"

namespace velkora::gui {

TrajectoryEnds::TrajectoryEnds(QCustomPlot* plot, const ChartSeries& trajectory)
    : QCPLayerable(plot, QStringLiteral("overlay")), trajectory_(trajectory) {}

// Sharp edges, as the lines are drawn.
void TrajectoryEnds::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    applyAntialiasingHint(painter, false, QCP::aeOther);
}

// A marker on the plot area's edge (the point of largest magnitude) shows whole.
QRect TrajectoryEnds::clipRect() const {
    const int m = kStartRadius + 2;
    return parentPlot()->axisRect()->rect().adjusted(-m, -m, m, m);
}

void TrajectoryEnds::draw(QCPPainter* painter) {
    const std::size_t count = trajectory_.count();
    if (count == 0) return;
    const QCPAbstractPlottable* drawing = trajectory_.drawing();
    const auto pixel = [drawing](const Point& p) {
        return QPoint(qRound(drawing->keyAxis()->coordToPixel(p.x)),
                      qRound(drawing->valueAxis()->coordToPixel(p.y)));
    };
    // QRect ends at left + width - 1, but the axis maximum maps to left + width: with left 0 and
    // width 100, pixel 100 must still count.
    const QRect area = parentPlot()->axisRect()->rect().adjusted(0, 0, 1, 1);
    const auto inSight = [&](const Point& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && area.contains(pixel(p));
    };
    const Point last = trajectory_.pointAt(count - 1), first = trajectory_.pointAt(0);
    // A single point is marked as the start alone.
    if (count > 1 && inSight(last)) {
        const QPoint end = pixel(last);
        painter->fillRect(
            QRect(end - QPoint(kEndSide / 2, kEndSide / 2), QSize(kEndSide, kEndSide)), kEndColour);
    }
    if (!inSight(first)) return;
    painter->setPen(QPen(kStartColour, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(pixel(first), kStartRadius, kStartRadius);
}

}  // namespace velkora::gui
