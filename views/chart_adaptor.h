// The views' series on the chart component: a time curve on a QCPGraph, a portrait (whose
// points stay in insertion order) on a QCPCurve, each thinned to what its pixels need,
// repainting at screen rate, rectangle zoom with the mouse, and the Schedule chart's six
// layer slots.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "numerics/samples.h"
#include "views/chart_navigation.h"
#include "views/column_summary.h"
#include "views/curve_model.h"
#include "views/curve_thinning.h"
#include "views/schedule_layers.h"
#include "views/series.h"

class QCustomPlot;
class QCPGraph;
class QCPCurve;
class QCPAbstractPlottable;
class QCPItemTracer;
class QRect;

namespace velkora::gui {
class ChartScales;
class DepthWalls;
class RibbonGraph;
}  // namespace velkora::gui

namespace velkora::gui {

// The colours of the six layer slots: red, orange, green, black, blue, fuchsia.
QColor layerColour(int slot);

// Repaints one chart at most once per screen frame, however many points its series receive
// in between.
class ChartRepaint : public QObject {
  public:
    static constexpr int kFrameMs = 16;
    explicit ChartRepaint(QCustomPlot* plot);
    void request();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void replot();

    QCustomPlot* plot_;
    QTimer timer_;
    QElapsedTimer sinceReplot_;
    bool hiddenChanges_ = false;  // changes made while the chart was hidden, not yet painted
};

// The points of a series, made side by side by the threads that compute them.
using PointArray = std::vector<Point, UnsetAllocator<Point>>;

// Whether long time curves are thinned through their column summaries (ColumnSummary): on,
// and switched off only to measure what they save.
void setColumnSummariesUsed(bool used);

// A series of a chart, told when the chart has laid itself out for painting.
class ChartSeries : public Series {
  public:
    // Fits what the chart holds to the chart's pixels as they are now.
    virtual void followLayout() = 0;
    // Point i of those the series was given (held, or asked of its curve), in order.
    virtual Point pointAt(std::size_t i) const = 0;
    // The first point whose x is at least x, for points that rise in x.
    virtual std::size_t firstFrom(double x) const = 0;
    // What draws the series on the chart.
    virtual QCPAbstractPlottable* drawing() const = 0;
    void setUnits(const SeriesUnits& units) override { units_ = units; }
    const SeriesUnits& units() const { return units_; }

  private:
    SeriesUnits units_;
};

// One series on a chart: a QCPGraph for a time curve (sorted by x), a QCPCurve for a portrait
// (sorted by the insertion index, so its points keep their order).
//
// The series keeps every point it is given, or the model of a curve given whole (addCurve),
// which it asks for the points in view; the chart holds what painting them needs. A
// curve of up to kThinFrom points goes to the chart as it is; a longer one is thinned for the
// chart's pixels (CurveThinner) at the chart's next layout, its later points as they come,
// and the whole curve again when the pixels change (a zoom, a resize, another line width): a
// one-pixel time curve from its column summary, which gives the few points each pixel column
// needs. Lines
// are drawn without antialiasing, so that the thinned curve paints the same pixels as the whole
// one. A series of a single point shows it as a dot of its colour, since a line needs two.
template <class Plottable>
class PlotSeries final : public ChartSeries {
  public:
    static constexpr std::size_t kThinFrom = 4096;

    PlotSeries(Plottable* plottable, ChartRepaint* repaint)
        : plottable_(plottable), repaint_(repaint) {}
    void clear() override;
    void setTitle(const std::string& title) override;
    std::string title() const override;
    void add(double x, double y) override;
    void addPoints(std::size_t count, const std::function<Point(std::size_t)>& pointAt) override;
    void addCurve(const std::shared_ptr<const CurveModel>& curve, std::size_t first,
                  std::size_t end) override;
    void setLineWidth(int width) override;
    std::size_t count() const override { return points_.size() + curve_.size(); }
    Point pointAt(std::size_t i) const override;
    std::size_t firstFrom(double x) const override;
    void followLayout() override;

    Plottable* plottable() const { return plottable_; }
    QCPAbstractPlottable* drawing() const override;
    // The points the series holds itself (none while it draws from a curve's model).
    const PointArray& points() const { return points_; }
    // Up to how many points in sight a wide curve drawn from its model is thinned point by
    // point (thinStretches); a one-pixel time curve is thinned as its column summary has it.
    void setThinEveryPointUpTo(std::size_t points) { everyPointUpTo_ = points; }
    // How often the whole curve was thinned from its first point.
    std::size_t thinningPasses() const { return thinningPasses_; }

  private:
    PixelGrid pixelGrid() const;
    // The points a time curve thins for the chart's key range: those in sight and a margin
    // (all of them for a portrait, or a curve not sorted by x).
    std::pair<std::size_t, std::size_t> spanInSight() const;
    void thinAfresh();
    // The summary covers the curve: a time curve sorted by x, drawn one pixel wide.
    bool summarised() const;
    // Takes what the series holds of a curve's model as points of its own.
    void holdAsPoints();
    // Hands the points to the chart after those it holds.
    void putOnChart(const Point* first, std::size_t n);
    void changed();
    // A dot where the series' only point is, while it is in sight.
    void showDot();

    Plottable* plottable_;
    ChartRepaint* repaint_;
    PointArray points_;
    PointArray spare_;      // the memory of the points cleared last
    CurveStretches curve_;  // or the stretches of a curve's model it draws
    std::size_t everyPointUpTo_ = kThinEveryPointUpTo;
    std::optional<CurveThinner> thinner_;
    bool thinLater_ = false;  // the curve is to be thinned at the next layout
    bool sortedByX_ = true;
    ColumnSummary summary_;
    std::vector<Point> thinned_;  // what the thinner put out for the latest points
    std::size_t thinningPasses_ = 0;
    QCPItemTracer* dot_ = nullptr;  // owned by the chart
};

using GraphSeries = PlotSeries<QCPGraph>;
using CurveSeries = PlotSeries<QCPCurve>;

// A chart and the series the views draw on it, each series named and titled " ".
class Chart : public QObject {
  public:
    explicit Chart(QCustomPlot* plot);
    QCustomPlot* plot() const { return plot_; }
    GraphSeries& addGraph(const QString& name, const QColor& colour);
    // The same for a graph made on this chart's axes by the caller.
    GraphSeries& addGraph(QCPGraph* graph, const QString& name, const QColor& colour);
    CurveSeries& addCurve(const QString& name, const QColor& colour);
    // Fixes both axes at the given ranges.
    void fixRanges(double keyLower, double keyUpper, double valueLower, double valueUpper);
    void repaint() { repaint_.request(); }
    // The series in the order they were added.
    const std::vector<std::unique_ptr<ChartSeries>>& series() const { return series_; }

  private:
    QCustomPlot* plot_;
    ChartRepaint repaint_;
    std::vector<std::unique_ptr<ChartSeries>> series_;
};

// The top and right axes shown as bare lines, so that with the bottom and left ones they frame
// the plot area.
void frameAxisRect(QCustomPlot* plot);
// A line along an edge of the plot area, from (x0, y0) to (x1, y1) in its ratio coordinates
// (0 to 1 from the top left): it closes the frame where an axis moved inwards leaves it open.
void frameEdge(QCustomPlot* plot, double x0, double y0, double x1, double y1);

// A chart of values against the point index: the values fixed at -limit..limit with dashed
// grid lines, the index along the bottom without labels, ticks or grid, and no legend.
void setUpIndexChart(QCustomPlot* plot, double limit);

// Zoom with the mouse: dragging a rectangle down and to the right zooms into it; dragging up
// or to the left, or a double click, restores the fixed ranges.
// The wheel, the middle button and the keys move about the chart as well (ChartNavigation).
class ChartZoom : public QObject {
  public:
    ChartZoom(Chart& chart, double keyLower, double keyUpper, double valueLower, double valueUpper,
              bool portrait = false);
    // Run after the user zoomed, and after every undoZoom.
    void setOnZoom(std::function<void()> onZoom) { onZoom_ = std::move(onZoom); }
    void setOnUndoZoom(std::function<void()> onUndoZoom) { onUndoZoom_ = std::move(onUndoZoom); }
    void undoZoom();
    bool zoomed() const { return zoomed_; }
    // The ranges the chart shows whole (measured values change them), shown at once.
    void setHome(double keyLower, double keyUpper, double valueLower, double valueUpper);
    // Zooms into the rectangle between two pixel positions, as a drag from `from` to `to`.
    void drag(const QPoint& from, const QPoint& to);

  private:
    Chart& chart_;
    QCustomPlot* plot_;
    double keyLower_, keyUpper_, valueLower_, valueUpper_;
    bool zoomed_ = false;
    ChartNavigation* navigation_;
    std::function<void()> onZoom_, onUndoZoom_;
};

// Chart1: six layer slots over normalised time 0..1 and values -1.01..1.01, the time axis
// drawn through value 0 without labels (at the edge while value 0 is out of sight), the legend
// listing the slots by title. In the 3D view the chart has depth: its
// back wall stands behind the plot area, up and to the right, and each curve is a ribbon
// reaching back to it.
class ScheduleChart : public QObject {
  public:
    explicit ScheduleChart(QCustomPlot* plot);
    std::array<Series*, kScheduleSlots> slots() const { return slots_; }
    GraphSeries& slot(int i) const { return *static_cast<GraphSeries*>(slots_[i]); }
    ChartZoom& zoom() { return zoom_; }
    QCustomPlot* plot() const { return chart_.plot(); }
    void setTimeAxisVisible(bool visible);
    bool timeAxisVisible() const;
    void setLineWidth(int width);
    // The depth of the 3D view in pixels: kDepth when on, 0 when flat.
    static constexpr int kDepth = 14;
    void set3D(bool on);
    int depth() const { return depth_; }
    // Numbers on both axes, the time axis then along the bottom; off, the designed axes.
    void setScales(bool on);
    ChartScales& scales() const { return *scales_; }
    // The value range the chart shows whole: -1.01..1.01 as designed, or measured values'.
    void setValueRange(double lower, double upper);

  private:
    // The time axis through value 0, or along the edge of the plot area nearer to it.
    void placeTimeAxis();

    Chart chart_;
    ChartZoom zoom_;
    std::array<Series*, kScheduleSlots> slots_{};
    std::array<RibbonGraph*, kScheduleSlots> ribbons_{};
    DepthWalls* walls_;
    QMargins flatMargins_;  // the plot area's minimum margins when flat
    int depth_ = 0;
    ChartScales* scales_ = nullptr;
};

}  // namespace velkora::gui
