// Moving about a chart: the wheel zooms around the cursor (the time axis of a time chart, both
// axes of a portrait, the value axis with Ctrl), a middle-button drag pans, a Shift+drag to
// the right zooms into the span it covers along the horizontal axis alone (to the left it
// shows the whole chart), and while the chart has the focus the arrows pan, + and - zoom and
// Home shows the whole chart.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRubberBand>
#include <utility>

#include <functional>
#include <optional>
#include <vector>
#include "views/qcustomplot_include.h"

namespace velkora::gui {

class Chart;

class ChartNavigation : public QObject {
  public:
    enum class Kind { Time, Portrait };
    static constexpr double kWheelStep = 0.85;  // the range a wheel step in leaves
    static constexpr double kKeyPan = 0.1;      // of the range, for an arrow key
    static constexpr int kMinDragPixels = 4;    // a shorter drag of the left button is a click

    // showAll brings the whole chart back (Home). Without it, Home and a double click bring
    // back the ranges of the last rememberHome.
    ChartNavigation(Chart& chart, Kind kind, std::function<void()> showAll = {});
    void rememberHome();
    // Run after every zoom and pan of this navigation.
    void setOnMoved(std::function<void()> onMoved) { onMoved_ = std::move(onMoved); }
    // Charts whose time axes move together (the five stacked charts).
    static void link(const std::vector<ChartNavigation*>& navigations);

    // Scales the range by factor (below 1 zooms in) around the pixel: the time axis, both
    // axes of a portrait, or the value axis alone.
    void zoom(double factor, const QPoint& around, bool valueAxis);
    // Moves the view so that what lay at `from` lies at `to`.
    void pan(const QPoint& from, const QPoint& to);
    // Zooms the horizontal axis alone into the span between two pixel columns, as a Shift+drag
    // from `from` to `to`; a drag to the left shows the whole chart.
    void stretch(const QPoint& from, const QPoint& to);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool keyPressed(int key);
    void startStretch(const QPoint& at);
    void endStretch(const QPoint& at);
    void showAllLinked();
    void moved();

    Chart& chart_;
    QCustomPlot* plot_;
    Kind kind_;
    std::function<void()> showAll_, onMoved_;
    std::optional<QPoint> panFrom_;
    std::optional<QPoint> stretchFrom_;
    QCP::SelectionRectMode rectMode_ = QCP::srmNone;     // the chart's, during a Shift+drag
    QRubberBand* band_ = nullptr;                        // the span a Shift+drag covers
    std::optional<std::pair<QCPRange, QCPRange>> home_;  // time and value ranges
    std::vector<ChartNavigation*> linked_;
};

}  // namespace velkora::gui
