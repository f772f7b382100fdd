#include "views/chart_adaptor.h"

#include "views/qcustomplot_include.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velkora::gui {

namespace {

constexpr int kMinZoomDragPixels = 4;

QString qText(const std::string& s) { return QString::fromStdString(s); }

void setPenWidth(QCPAbstractPlottable* plottable, int width) {
    QPen pen = plottable->pen();
    pen.setWidth(width);
    plottable->setPen(pen);
}

}  // namespace

QColor layerColour(int slot) {
    static const std::array<QColor, kScheduleSlots> colours = {
        QColor(0xFF, 0x00, 0x00), QColor(0xFF, 0x80, 0x00), QColor(0x00, 0x80, 0x00),
        QColor(0x00, 0x00, 0x00), QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0x00, 0xFF)};
    return colours.at(static_cast<std::size_t>(slot));
}

ChartRepaint::ChartRepaint(QCustomPlot* plot) : plot_(plot) {
    // This timer is the queue: one replot for every change since the previous frame. (A
    // queued replot of the chart's own would come on top of it and paint twice.)
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { plot_->replot(); });
    connect(plot_, &QCustomPlot::afterReplot, this, [this] { sinceReplot_.start(); });
}

void ChartRepaint::request() {
    if (timer_.isActive()) return;
    const qint64 since = sinceReplot_.isValid() ? sinceReplot_.elapsed() : kFrameMs;
    timer_.start(static_cast<int>(std::max<qint64>(0, kFrameMs - since)));
}

// --- TimeGraph

namespace {

// A time curve. Where its points are denser than the pixels, each pixel column is drawn
// through the column's first point, its lowest and highest point in the order they occur, and
// its last point, so that the stroke follows the curve whether it rises or falls. (The chart
// component's own sampling always goes from the lowest to the highest point, which draws every
// falling stretch of a dense curve as a thick zig-zag.) Sparser curves keep all their points.
class TimeGraph final : public QCPGraph {
  public:
    using QCPGraph::QCPGraph;

  protected:
    void getOptimizedLineData(QVector<QCPGraphData>* lineData,
                              const QCPGraphDataContainer::const_iterator& begin,
                              const QCPGraphDataContainer::const_iterator& end) const override;
};

void TimeGraph::getOptimizedLineData(QVector<QCPGraphData>* lineData,
                                     const QCPGraphDataContainer::const_iterator& begin,
                                     const QCPGraphDataContainer::const_iterator& end) const {
    const QCPAxis* key = keyAxis();
    if (!lineData || !key) return;
    if (key->scaleType() != QCPAxis::stLinear || key->pixelOrientation() != 1 ||
        !mAdaptiveSampling) {
        QCPGraph::getOptimizedLineData(lineData, begin, end);
        return;
    }
    lineData->clear();
    if (begin == end) return;
    const double span = key->coordToPixel((end - 1)->key) - key->coordToPixel(begin->key);
    if (static_cast<double>(end - begin) < 2 * span + 2) {
        lineData->reserve(end - begin);
        std::copy(begin, end, std::back_inserter(*lineData));
        return;
    }
    lineData->reserve(static_cast<qsizetype>(4 * span) + 8);
    using Iterator = QCPGraphDataContainer::const_iterator;
    for (Iterator it = begin; it != end;) {
        const double columnEnd = key->pixelToCoord(std::floor(key->coordToPixel(it->key)) + 1);
        const Iterator first = it;
        Iterator low = it, high = it;
        double lowest = it->value, highest = it->value;
        for (++it; it != end && it->key < columnEnd; ++it) {
            const double value = it->value;
            if (value < lowest) {
                lowest = value;
                low = it;
            } else if (value > highest) {
                highest = value;
                high = it;
            }
        }
        const Iterator through[] = {first, std::min(low, high), std::max(low, high), it - 1};
        Iterator previous = end;
        for (const Iterator point : through) {
            if (point != previous) lineData->append(*point);
            previous = point;
        }
    }
}

}  // namespace

// --- PlotSeries

namespace {

// The data point a series stores for point p, the index-th point it holds.
QCPGraphData dataPoint(QCPGraph*, double /*index*/, Point p) { return {p.x, p.y}; }
QCPCurveData dataPoint(QCPCurve*, double index, Point p) { return {index, p.x, p.y}; }

}  // namespace

template <class Plottable>
void PlotSeries<Plottable>::clear() {
    plottable_->data()->clear();
    repaint_->request();
}

template <class Plottable>
void PlotSeries<Plottable>::setTitle(const std::string& title) {
    plottable_->setName(qText(title));
    repaint_->request();
}

template <class Plottable>
std::string PlotSeries<Plottable>::title() const {
    return plottable_->name().toStdString();
}

template <class Plottable>
void PlotSeries<Plottable>::add(double x, double y) {
    plottable_->data()->add(dataPoint(plottable_, static_cast<double>(count()), {x, y}));
    repaint_->request();
}

template <class Plottable>
void PlotSeries<Plottable>::addPoints(std::size_t count,
                                      const std::function<Point(std::size_t)>& pointAt) {
    if (count == 0) return;
    const auto first = static_cast<double>(this->count());
    using Data = decltype(dataPoint(plottable_, 0, {}));
    QVector<Data> points(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        points[static_cast<qsizetype>(i)] =
            dataPoint(plottable_, first + static_cast<double>(i), pointAt(i));
    const bool sorted =
        std::is_sorted(points.begin(), points.end(),
                       [](const Data& a, const Data& b) { return a.sortKey() < b.sortKey(); });
    // An empty container takes the vector over without copying it.
    plottable_->data()->add(points, sorted);
    repaint_->request();
}

template <class Plottable>
void PlotSeries<Plottable>::setLineWidth(int width) {
    setPenWidth(plottable_, width);
    repaint_->request();
}

template <class Plottable>
std::size_t PlotSeries<Plottable>::count() const {
    return static_cast<std::size_t>(plottable_->dataCount());
}

template class PlotSeries<QCPGraph>;
template class PlotSeries<QCPCurve>;

// --- Chart

Chart::Chart(QCustomPlot* plot) : QObject(plot), plot_(plot), repaint_(plot) {
    plot_->setInteractions(QCP::Interactions());
}

GraphSeries& Chart::addGraph(const QString& name, const QColor& colour) {
    QCPGraph* graph = new TimeGraph(plot_->xAxis, plot_->yAxis);
    graph->setObjectName(name);
    graph->setName(QStringLiteral(" "));
    graph->setPen(QPen(colour, 1));
    graph->setAdaptiveSampling(true);
    auto series = std::make_unique<GraphSeries>(graph, &repaint_);
    GraphSeries& result = *series;
    series_.push_back(std::move(series));
    return result;
}

CurveSeries& Chart::addCurve(const QString& name, const QColor& colour) {
    auto* curve = new QCPCurve(plot_->xAxis, plot_->yAxis);
    curve->setObjectName(name);
    curve->setName(QStringLiteral(" "));
    curve->setPen(QPen(colour, 1));
    auto series = std::make_unique<CurveSeries>(curve, &repaint_);
    CurveSeries& result = *series;
    series_.push_back(std::move(series));
    return result;
}

void Chart::fixRanges(double keyLower, double keyUpper, double valueLower, double valueUpper) {
    plot_->xAxis->setRange(keyLower, keyUpper);
    plot_->yAxis->setRange(valueLower, valueUpper);
    repaint_.request();
}

void setUpIndexChart(QCustomPlot* plot, double limit) {
    const QPen dashed(QColor(0xA0, 0xA0, 0xA0), 0, Qt::DashLine);
    plot->yAxis->setRange(-limit, limit);
    plot->yAxis->grid()->setPen(dashed);
    plot->xAxis->grid()->setPen(dashed);
    plot->xAxis->setTicks(false);
    plot->xAxis->setTickLabels(false);
    plot->xAxis->grid()->setVisible(false);
    plot->legend->setVisible(false);
}

// --- ChartZoom

ChartZoom::ChartZoom(QCustomPlot* plot, double keyLower, double keyUpper, double valueLower,
                     double valueUpper)
    : QObject(plot),
      plot_(plot),
      keyLower_(keyLower),
      keyUpper_(keyUpper),
      valueLower_(valueLower),
      valueUpper_(valueUpper) {
    plot_->setSelectionRectMode(QCP::srmCustom);
    connect(plot_->selectionRect(), &QCPSelectionRect::accepted, this,
            [this](const QRect& rect, QMouseEvent* event) {
                if (event->button() == Qt::LeftButton) drag(rect.topLeft(), rect.bottomRight());
                plot_->replot(QCustomPlot::rpQueuedReplot);  // removes the drawn rectangle
            });
    connect(plot_, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent*) { undoZoom(); });
    // A right click opens the chart's menu, which takes the button's release: no rectangle.
    connect(plot_, &QWidget::customContextMenuRequested, this,
            [this] { plot_->selectionRect()->cancel(); });
}

void ChartZoom::drag(const QPoint& from, const QPoint& to) {
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    if (dx < 0 || dy < 0) {
        undoZoom();
        return;
    }
    if (dx < kMinZoomDragPixels || dy < kMinZoomDragPixels) return;  // a click, not a drag
    QCPAxis* key = plot_->xAxis;
    QCPAxis* value = plot_->yAxis;
    key->setRange(key->pixelToCoord(from.x()), key->pixelToCoord(to.x()));
    value->setRange(value->pixelToCoord(to.y()), value->pixelToCoord(from.y()));
    zoomed_ = true;
    if (onZoom_) onZoom_();
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void ChartZoom::undoZoom() {
    plot_->xAxis->setRange(keyLower_, keyUpper_);
    plot_->yAxis->setRange(valueLower_, valueUpper_);
    zoomed_ = false;
    if (onUndoZoom_) onUndoZoom_();
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

// --- ScheduleChart

namespace {

constexpr double kTimeLower = 0, kTimeUpper = 1;
constexpr double kValueLimit = 1.01;
constexpr int kBottomMargin = 12;

}  // namespace

ScheduleChart::ScheduleChart(QCustomPlot* plot)
    : QObject(plot), chart_(plot), zoom_(plot, kTimeLower, kTimeUpper, -kValueLimit, kValueLimit) {
    static const char* const names[kScheduleSlots] = {"Series1", "Series7", "Series2",
                                                      "Series3", "Series4", "Series5"};
    for (int i = 0; i < kScheduleSlots; ++i)
        slots_[static_cast<std::size_t>(i)] = &chart_.addGraph(names[i], layerColour(i));
    chart_.fixRanges(kTimeLower, kTimeUpper, -kValueLimit, kValueLimit);

    // The time axis crosses the chart at value 0: it is the bottom axis, moved up by half the
    // axis rect's height once the layout is known. Its margin is fixed so that moving it does
    // not change the layout.
    QCPAxisRect* rect = plot->axisRect();
    rect->setAutoMargins(QCP::msLeft | QCP::msTop | QCP::msRight);
    rect->setMargins(QMargins(0, 0, 0, kBottomMargin));
    plot->xAxis->setTickLabels(false);
    plot->xAxis->setLayer(QStringLiteral("grid"));
    connect(plot, &QCustomPlot::afterLayout, this,
            [plot] { plot->xAxis->setOffset(-plot->axisRect()->height() / 2); });
    plot->xAxis2->setVisible(true);
    plot->xAxis2->setTicks(false);
    plot->xAxis2->setTickLabels(false);
    plot->yAxis2->setVisible(true);
    plot->yAxis2->setTicks(false);
    plot->yAxis2->setTickLabels(false);
    auto* bottomEdge = new QCPItemLine(plot);  // closes the frame below the chart
    bottomEdge->setClipToAxisRect(false);
    bottomEdge->start->setType(QCPItemPosition::ptAxisRectRatio);
    bottomEdge->end->setType(QCPItemPosition::ptAxisRectRatio);
    bottomEdge->start->setCoords(0, 1);
    bottomEdge->end->setCoords(1, 1);

    // The legend stands to the right of the chart and lists the slots by title.
    // It sits at the top of a column of its own, which an empty element fills below it.
    auto* side = new QCPLayoutGrid;
    plot->plotLayout()->addElement(0, 1, side);
    plot->plotLayout()->setColumnStretchFactor(1, 0.001);
    side->addElement(0, 0, plot->legend);
    side->addElement(1, 0, new QCPLayoutElement(plot));
    side->setRowStretchFactor(0, 0.001);
    side->setMargins(QMargins(0, 6, 6, 0));
    plot->legend->setVisible(true);
}

void ScheduleChart::setTimeAxisVisible(bool visible) {
    plot()->xAxis->setVisible(visible);
    chart_.repaint();
}

bool ScheduleChart::timeAxisVisible() const { return plot()->xAxis->visible(); }

void ScheduleChart::setLineWidth(int width) {
    for (Series* s : slots_) s->setLineWidth(width);
}

}  // namespace velkora::gui
