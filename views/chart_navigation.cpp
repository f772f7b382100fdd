/*
 * Turns wheel, mouse and key events on a plot into new axis ranges. An event filter sees the
 * events before the plot does and picks a zoom, a pan or a stretch; a range changed that way ends
 * in moved(), which hands the horizontal range to the linked charts and asks for repaints. Showing
 * the whole chart goes another way, through the showAll_ callback of each linked chart. Between
 * press and release a drag keeps its start in panFrom_ or stretchFrom_.
 */
#include "views/chart_navigation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "views/chart_adaptor.h"

namespace velkora::gui {

namespace {

// The share of the range that one press of + leaves in view; minus uses the inverse.
constexpr double kKeyZoom = 0.8;
constexpr double kWheelNotch = 120;  // angle delta of one wheel step

}  // namespace

ChartNavigation::ChartNavigation(Chart& chart, Kind kind, std::function<void()> showAll)
    : QObject(chart.plot()),
      chart_(chart),
      plot_(chart.plot()),
      kind_(kind),
      showAll_(std::move(showAll)),
      linked_({this}) {
    // The fallback does nothing until rememberHome has stored ranges. It sets the axes directly,
    // without moved(), so onMoved_ does not run for it.
    if (!showAll_)
        showAll_ = [this] {
            if (!home_) return;
            plot_->xAxis->setRange(home_->first);
            plot_->yAxis->setRange(home_->second);
            chart_.repaint();
        };
    // Key presses reach a widget only while it has the focus, so a plot that takes none is made to
    // take it on a click.
    if (plot_->focusPolicy() == Qt::NoFocus) plot_->setFocusPolicy(Qt::ClickFocus);
    plot_->installEventFilter(this);
}

void ChartNavigation::rememberHome() {
    home_.emplace(plot_->xAxis->range(), plot_->yAxis->range());
}

// The list given to each navigation includes itself: moved() skips that entry, while
// showAllLinked() needs it to reset its own chart.
void ChartNavigation::link(const std::vector<ChartNavigation*>& navigations) {
    for (ChartNavigation* n : navigations) n->linked_ = navigations;
}

// Scaling keeps the coordinate under the pixel in place: range 0..10 with factor 0.8 around 5
// becomes 1..9. On a time chart one axis changes, on a portrait both do, whatever valueAxis says.
void ChartNavigation::zoom(double factor, const QPoint& around, bool valueAxis) {
    QCPAxis* key = plot_->xAxis;
    QCPAxis* value = plot_->yAxis;
    if (!valueAxis || kind_ == Kind::Portrait)
        key->scaleRange(factor, key->pixelToCoord(around.x()));
    if (valueAxis || kind_ == Kind::Portrait)
        value->scaleRange(factor, value->pixelToCoord(around.y()));
    moved();
}

void ChartNavigation::pan(const QPoint& from, const QPoint& to) {
    QCPAxis* key = plot_->xAxis;
    QCPAxis* value = plot_->yAxis;
    // The range moves against the drag: dragging from coordinate 2 to 5 shifts 0..10 by -3 to
    // -3..7, which puts 2 where 5 was. Both pixels are converted before the range moves.
    key->moveRange(key->pixelToCoord(from.x()) - key->pixelToCoord(to.x()));
    value->moveRange(value->pixelToCoord(from.y()) - value->pixelToCoord(to.y()));
    moved();
}

void ChartNavigation::stretch(const QPoint& from, const QPoint& to) {
    const int dx = to.x() - from.x();
    if (std::abs(dx) < kMinDragPixels) return;
    if (dx < 0) {
        showAllLinked();
        return;
    }
    QCPAxis* key = plot_->xAxis;
    key->setRange(key->pixelToCoord(from.x()), key->pixelToCoord(to.x()));
    moved();
}

// The chart's rectangle zoom stands aside while Shift drags: the band shows the span alone.
void ChartNavigation::startStretch(const QPoint& at) {
    // The filter runs before the plot's own press handler, so turning the selection mode off here
    // keeps that handler from starting a rectangle for this drag.
    stretchFrom_ = at;
    rectMode_ = plot_->selectionRectMode();
    plot_->setSelectionRectMode(QCP::srmNone);
    if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, plot_);
    band_->hide();
}

void ChartNavigation::endStretch(const QPoint& at) {
    // Copied first, since the reset below empties the optional.
    const QPoint from = *stretchFrom_;
    stretchFrom_.reset();
    band_->hide();
    plot_->setSelectionRectMode(rectMode_);
    stretch(from, at);
}

void ChartNavigation::moved() {
    const QCPRange time = plot_->xAxis->range();
    // The others are set directly rather than through their own zoom or pan, which would call
    // moved() again and send the change round in circles. Their value ranges stay as they are.
    for (ChartNavigation* other : linked_) {
        if (other == this) continue;
        other->plot_->xAxis->setRange(time);
        if (other->onMoved_) other->onMoved_();
        other->chart_.repaint();
    }
    if (onMoved_) onMoved_();
    chart_.repaint();
}

void ChartNavigation::showAllLinked() {
    for (ChartNavigation* n : linked_) n->showAll_();
}

bool ChartNavigation::keyPressed(int key) {
    const QRect area = plot_->axisRect()->rect();
    const QPoint centre = area.center();
    const int dx = static_cast<int>(std::lround(area.width() * kKeyPan));
    const int dy = static_cast<int>(std::lround(area.height() * kKeyPan));
    switch (key) {
        case Qt::Key_Left:
            // The content is dragged right, which brings smaller keys into view. On a plot area
            // 500 pixels wide the step is 50.
            pan(centre, centre + QPoint(dx, 0));
            return true;
        case Qt::Key_Right:
            pan(centre, centre - QPoint(dx, 0));
            return true;
        case Qt::Key_Up:
            pan(centre, centre + QPoint(0, dy));
            return true;
        case Qt::Key_Down:
            pan(centre, centre - QPoint(0, dy));
            return true;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoom(kKeyZoom, centre, false);
            return true;
        case Qt::Key_Minus:
            zoom(1 / kKeyZoom, centre, false);
            return true;
        case Qt::Key_Home:
            showAllLinked();
            return true;
        default:
            return false;
    }
}

bool ChartNavigation::eventFilter(QObject* watched, QEvent* event) {
    if (watched != plot_) return false;
    switch (event->type()) {
        case QEvent::Wheel: {
            auto* e = static_cast<QWheelEvent*>(event);
            // One notch gives 1 step and leaves 0.85 of the range; a fine wheel's delta of 60
            // gives 0.5 and leaves about 0.92; a negative delta widens the range. Sideways
            // scrolling gives 0 and is passed on.
            const double steps = e->angleDelta().y() / kWheelNotch;
            if (steps == 0) return false;
            zoom(std::pow(kWheelStep, steps), e->position().toPoint(),
                 e->modifiers().testFlag(Qt::ControlModifier));
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint at = e->position().toPoint();
            if (e->button() == Qt::LeftButton && e->modifiers().testFlag(Qt::ShiftModifier) &&
                plot_->axisRect()->rect().contains(at)) {
                startStretch(at);
                return false;  // a Shift+click still sets the readout's cursor
            }
            if (e->button() != Qt::MiddleButton) return false;
            panFrom_ = at;
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint to = e->position().toPoint();
            if (stretchFrom_ && e->buttons().testFlag(Qt::LeftButton)) {
                const QRect area = plot_->axisRect()->rect();
                // The smaller x goes left so that the rectangle stays valid when the drag runs
                // leftwards. It spans the full height because the value axis is not zoomed.
                band_->setGeometry(
                    QRect(QPoint(std::min(to.x(), stretchFrom_->x()), area.top()),
                          QPoint(std::max(to.x(), stretchFrom_->x()), area.bottom())));
                band_->show();
                return false;
            }
            if (!panFrom_ || !e->buttons().testFlag(Qt::MiddleButton)) return false;
            pan(*panFrom_, to);
            // The next move pans from here; keeping the first start would apply the distance
            // already covered again.
            panFrom_ = to;
            return false;  // the readout follows the cursor
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton && stretchFrom_) {
                endStretch(e->position().toPoint());
                return false;
            }
            if (e->button() != Qt::MiddleButton) return false;
            panFrom_.reset();
            return true;
        }
        case QEvent::MouseButtonDblClick:
            if (home_) showAllLinked();
            return false;
        case QEvent::KeyPress:
            return keyPressed(static_cast<QKeyEvent*>(event)->key());
        default:
            return false;
    }
}

}  // namespace velkora::gui
