#include "views/chart_adaptor.h"

#include "numerics/parallel.h"
#include "views/chart_readout.h"
#include "views/chart_scales.h"
#include "views/qcustomplot_include.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

namespace velkora::gui {

namespace {

QString qText(const std::string& s) { return QString::fromStdString(s); }

void setPenWidth(QCPAbstractPlottable* plottable, int width) {
    QPen pen = plottable->pen();
    pen.setWidth(width);
    plottable->setPen(pen);
}

// The title, and the legend lists the series only while it has one: an empty slot (titled
// " ") is no line of the legend, and a legend without lines draws no frame.
void setTitleInLegend(QCPAbstractPlottable* plottable, const QString& title) {
    plottable->setName(title);
    if (title.trimmed().isEmpty())
        plottable->removeFromLegend();
    else
        plottable->addToLegend();
    QCPLegend* legend = plottable->parentPlot()->legend;
    QPen border = legend->borderPen();
    border.setStyle(legend->itemCount() > 0 ? Qt::SolidLine : Qt::NoPen);
    legend->setBorderPen(border);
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
    connect(&timer_, &QTimer::timeout, this, &ChartRepaint::replot);
    connect(plot_, &QCustomPlot::afterReplot, this, [this] { sinceReplot_.start(); });
    plot_->installEventFilter(this);
}

// A chart hidden in its window (a companion chart switched off) is painted when it is shown
// again, once for all the changes made meanwhile: a construction need not paint it.
void ChartRepaint::replot() {
    hiddenChanges_ = plot_->isHidden() && !plot_->isWindow();
    if (!hiddenChanges_) plot_->replot();
}

bool ChartRepaint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_ && event->type() == QEvent::ShowToParent && hiddenChanges_) request();
    return QObject::eventFilter(watched, event);
}

void ChartRepaint::request() {
    if (timer_.isActive()) return;
    const qint64 since = sinceReplot_.isValid() ? sinceReplot_.elapsed() : kFrameMs;
    timer_.start(static_cast<int>(std::max<qint64>(0, kFrameMs - since)));
}

// --- PlotSeries

namespace {

bool columnSummariesUsed = true;

constexpr double kDotSize = 7;

// The data point a chart holds for p, the index-th point it holds.
QCPGraphData dataPoint(QCPGraph*, double /*index*/, Point p) { return {p.x, p.y}; }
QCPCurveData dataPoint(QCPCurve*, double index, Point p) { return {index, p.x, p.y}; }

// Where the axis puts a coordinate, as the axis computes it (a linear axis, left to right or
// bottom to top).
PixelAxis pixelAxis(const QCPAxis* axis) {
    const QCPAxisRect* rect = axis->axisRect();
    const bool horizontal = axis->orientation() == Qt::Horizontal;
    const double pixels = horizontal ? rect->width() : rect->height();
    PixelAxis a;
    a.lower = axis->range().lower;
    a.origin = horizontal ? rect->left() : rect->bottom();
    a.scale = (horizontal ? pixels : -pixels) / axis->range().size();
    return a;
}

}  // namespace

template <class Plottable>
PixelGrid PlotSeries<Plottable>::pixelGrid() const {
    PixelGrid grid;
    grid.x = pixelAxis(plottable_->keyAxis());
    grid.y = pixelAxis(plottable_->valueAxis());
    // The chart paints a plottable into its axis rect moved up by one pixel.
    const QRect clip = plottable_->keyAxis()->axisRect()->rect().translated(0, -1);
    grid.left = clip.left();
    grid.top = clip.top();
    grid.width = clip.width();
    grid.height = clip.height();
    grid.lineWidth = std::max(1, plottable_->pen().width());
    return grid;
}

template <class Plottable>
std::pair<std::size_t, std::size_t> PlotSeries<Plottable>::spanInSight() const {
    const std::size_t n = count();
    if (!std::is_same_v<Plottable, QCPGraph> || !sortedByX_ || n == 0) return {0, n};
    // Beyond the plot area by more than the 3D view's depth, with one point more on either
    // side for the lines that come into sight.
    constexpr double kMarginPixels = 64;
    const QCPAxis* key = plottable_->keyAxis();
    const double margin =
        kMarginPixels * key->range().size() / std::max(1, key->axisRect()->width());
    const std::size_t first = firstFrom(key->range().lower - margin);
    const std::size_t end = std::max(first, firstFrom(key->range().upper + margin));
    return {first > 0 ? first - 1 : 0, std::min(n, end + 1)};
}

template <class Plottable>
Point PlotSeries<Plottable>::pointAt(std::size_t i) const {
    return curve_.empty() ? points_[i] : curve_[i];
}

template <class Plottable>
std::size_t PlotSeries<Plottable>::firstFrom(double x) const {
    if (!curve_.empty()) return curve_.firstFrom(x);
    const auto at = std::lower_bound(points_.begin(), points_.end(), x,
                                     [](const Point& p, double v) { return p.x < v; });
    return static_cast<std::size_t>(at - points_.begin());
}

void setColumnSummariesUsed(bool used) { columnSummariesUsed = used; }

// A wide line is painted as an outline whose pixels the few points of a column do not give
// exactly: it is thinned from all its points in sight.
template <class Plottable>
bool PlotSeries<Plottable>::summarised() const {
    return std::is_same_v<Plottable, QCPGraph> && sortedByX_ && columnSummariesUsed &&
           summary_.size() == points_.size() && plottable_->pen().width() <= 1;
}

template <class Plottable>
void PlotSeries<Plottable>::thinAfresh() {
    thinner_.emplace(pixelGrid());
    std::vector<Point> thinned;
    const auto [first, end] = spanInSight();
    if (!curve_.empty()) {
        // A one-pixel time curve keeps, column by column, what its column summary would keep.
        const bool bySummary = std::is_same_v<Plottable, QCPGraph> && sortedByX_ &&
                               columnSummariesUsed && plottable_->pen().width() <= 1;
        thinStretches(curve_, first, end, sortedByX_, *thinner_, thinned,
                      bySummary ? 0 : everyPointUpTo_);
    } else if (summarised()) {
        std::vector<Point> reduced;
        summary_.reduce(points_.data(), first, end, thinner_->grid().x, reduced);
        thinner_->add(reduced.data(), reduced.size(), thinned);
    } else {
        thinner_->add(points_.data() + first, end - first, thinned);
    }
    plottable_->data()->clear();
    putOnChart(thinned.data(), thinned.size());
    ++thinningPasses_;
}

template <class Plottable>
void PlotSeries<Plottable>::holdAsPoints() {
    if (curve_.empty()) return;
    points_.resize(curve_.size());
    curve_.fill(0, curve_.size(), points_.data());
    curve_.clear();
}

template <class Plottable>
void PlotSeries<Plottable>::putOnChart(const Point* first, std::size_t n) {
    if (n == 0) return;
    const auto index = static_cast<double>(plottable_->dataCount());
    using Data = decltype(dataPoint(plottable_, 0, {}));
    if (n == 1) {
        plottable_->data()->add(dataPoint(plottable_, index, *first));
        return;
    }
    QVector<Data> data(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i)
        data[static_cast<qsizetype>(i)] =
            dataPoint(plottable_, index + static_cast<double>(i), first[i]);
    const bool sorted = std::is_sorted(data.begin(), data.end(), [](const Data& a, const Data& b) {
        return a.sortKey() < b.sortKey();
    });
    // An empty container takes the vector over without copying it.
    plottable_->data()->add(data, sorted);
}

template <class Plottable>
void PlotSeries<Plottable>::changed() {
    showDot();
    repaint_->request();
}

template <class Plottable>
void PlotSeries<Plottable>::showDot() {
    const bool alone = count() == 1;
    if (alone && !dot_) {
        dot_ = new QCPItemTracer(plottable_->parentPlot());
        dot_->setStyle(QCPItemTracer::tsCircle);
        dot_->setSize(kDotSize);
        // Whole also on the edge of the chart, and over its axes.
        dot_->setClipToAxisRect(false);
        dot_->setLayer(QStringLiteral("axes"));
        dot_->position->setAxes(plottable_->keyAxis(), plottable_->valueAxis());
    }
    if (!dot_) return;
    const QColor colour = plottable_->pen().color();
    dot_->setPen(QPen(colour));
    dot_->setBrush(colour);
    if (!alone) {
        dot_->setVisible(false);
        return;
    }
    const Point p = pointAt(0);
    dot_->position->setCoords(p.x, p.y);
    dot_->setVisible(plottable_->keyAxis()->range().contains(p.x) &&
                     plottable_->valueAxis()->range().contains(p.y));
}

template <class Plottable>
QCPAbstractPlottable* PlotSeries<Plottable>::drawing() const {
    return plottable_;
}

template <class Plottable>
void PlotSeries<Plottable>::clear() {
    // The points' memory serves the next points if they come before the next layout (a
    // construction clears its series and fills it again), else it is given back then.
    spare_ = std::move(points_);
    points_.clear();
    curve_.clear();
    sortedByX_ = true;
    summary_.clear();
    thinner_.reset();
    thinLater_ = false;
    plottable_->data()->clear();
    plottable_->data()->squeeze();
    changed();
}

template <class Plottable>
void PlotSeries<Plottable>::setTitle(const std::string& title) {
    setTitleInLegend(plottable_, qText(title));
    repaint_->request();
}

template <class Plottable>
std::string PlotSeries<Plottable>::title() const {
    return plottable_->name().toStdString();
}

template <class Plottable>
void PlotSeries<Plottable>::add(double x, double y) {
    addPoints(1, [x, y](std::size_t) { return Point{x, y}; });
}

template <class Plottable>
void PlotSeries<Plottable>::addPoints(std::size_t count,
                                      const std::function<Point(std::size_t)>& pointAt) {
    if (count == 0) return;
    holdAsPoints();
    const std::size_t before = points_.size();
    if (before == 0 && spare_.capacity() >= count) {
        points_.swap(spare_);
        points_.clear();
    }
    if (points_.capacity() < before + count)
        points_.reserve(std::max(before + count, 2 * points_.capacity()));
    points_.resize(before + count);
    // A long curve's points are made in pieces side by side.
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    forEachPiece(count, kPiece, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) points_[before + i] = pointAt(i);
    });
    if (sortedByX_)
        sortedByX_ = std::is_sorted(
            points_.begin() + static_cast<std::ptrdiff_t>(before > 0 ? before - 1 : 0),
            points_.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    if constexpr (std::is_same_v<Plottable, QCPGraph>) {
        if (sortedByX_)
            summary_.extend(points_.data(), points_.size());
        else
            summary_.clear();
    }
    if (thinner_) {
        thinned_.clear();
        thinner_->add(points_.data() + before, count, thinned_);
        putOnChart(thinned_.data(), thinned_.size());
    } else if (points_.size() > kThinFrom) {
        // Thinned at the coming layout, for the pixels the chart then has (a new title in
        // the legend, for one, may narrow the chart).
        plottable_->data()->clear();
        thinLater_ = true;
    } else {
        putOnChart(points_.data() + before, count);
    }
    changed();
}

template <class Plottable>
void PlotSeries<Plottable>::addCurve(const std::shared_ptr<const CurveModel>& curve,
                                     std::size_t first, std::size_t end) {
    if (end <= first) return;
    if (!points_.empty() || !curve_.append(curve, first, end)) {
        ChartSeries::addCurve(curve, first, end);  // held as points, after those before
        return;
    }
    const std::size_t n = end - first, before = curve_.size() - n;
    if (sortedByX_)
        sortedByX_ = curve->risesInX() && (before == 0 || curve_[before - 1].x <= curve_[before].x);
    if (thinner_) {
        thinned_.clear();
        thinStretches(curve_, before, curve_.size(), sortedByX_, *thinner_, thinned_,
                      std::numeric_limits<std::size_t>::max());  // as points held are
        putOnChart(thinned_.data(), thinned_.size());
    } else if (curve_.size() > kThinFrom) {
        plottable_->data()->clear();  // thinned at the coming layout, as addPoints does
        thinLater_ = true;
    } else {
        std::vector<Point> added(n);
        curve_.fill(before, n, added.data());
        putOnChart(added.data(), n);
    }
    changed();
}

template <class Plottable>
void PlotSeries<Plottable>::setLineWidth(int width) {
    setPenWidth(plottable_, width);
    repaint_->request();  // the next layout thins the curve for the new width
}

template <class Plottable>
void PlotSeries<Plottable>::followLayout() {
    if (thinLater_ || (thinner_ && thinner_->grid() != pixelGrid())) thinAfresh();
    thinLater_ = false;
    PointArray().swap(spare_);
    showDot();
}

template class PlotSeries<QCPGraph>;
template class PlotSeries<QCPCurve>;

// --- Chart

namespace {

// A line as the thinning takes it: without antialiasing, and without caps, which would add a
// pixel at each place where a thinned curve lifts its line.
void setUpLine(QCPAbstractPlottable* plottable, const QString& name, const QColor& colour) {
    plottable->setObjectName(name);
    setTitleInLegend(plottable, QStringLiteral(" "));
    QPen pen(colour, 1);
    pen.setCapStyle(Qt::FlatCap);
    plottable->setPen(pen);
    plottable->setAntialiased(false);
}

}  // namespace

Chart::Chart(QCustomPlot* plot) : QObject(plot), plot_(plot), repaint_(plot) {
    plot_->setInteractions(QCP::Interactions());
    // A layout may have moved the pixels under the curves: they are thinned again for it.
    connect(plot_, &QCustomPlot::afterLayout, this, [this] {
        for (const auto& s : series_) s->followLayout();
    });
}

GraphSeries& Chart::addGraph(const QString& name, const QColor& colour) {
    return addGraph(new QCPGraph(plot_->xAxis, plot_->yAxis), name, colour);
}

GraphSeries& Chart::addGraph(QCPGraph* graph, const QString& name, const QColor& colour) {
    setUpLine(graph, name, colour);
    // The thinning gives the chart what every point paints, so the chart's own sampling,
    // which changes the picture, is not wanted.
    graph->setAdaptiveSampling(false);
    auto series = std::make_unique<GraphSeries>(graph, &repaint_);
    GraphSeries& result = *series;
    series_.push_back(std::move(series));
    return result;
}

CurveSeries& Chart::addCurve(const QString& name, const QColor& colour) {
    auto* curve = new QCPCurve(plot_->xAxis, plot_->yAxis);
    setUpLine(curve, name, colour);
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

void frameAxisRect(QCustomPlot* plot) {
    for (QCPAxis* axis : {plot->xAxis2, plot->yAxis2}) {
        axis->setVisible(true);
        axis->setTicks(false);
        axis->setTickLabels(false);
    }
}

void frameEdge(QCustomPlot* plot, double x0, double y0, double x1, double y1) {
    auto* line = new QCPItemLine(plot);
    line->setClipToAxisRect(false);
    line->start->setType(QCPItemPosition::ptAxisRectRatio);
    line->end->setType(QCPItemPosition::ptAxisRectRatio);
    line->start->setCoords(x0, y0);
    line->end->setCoords(x1, y1);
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

ChartZoom::ChartZoom(Chart& chart, double keyLower, double keyUpper, double valueLower,
                     double valueUpper, bool portrait)
    : QObject(chart.plot()),
      chart_(chart),
      plot_(chart.plot()),
      keyLower_(keyLower),
      keyUpper_(keyUpper),
      valueLower_(valueLower),
      valueUpper_(valueUpper),
      navigation_(new ChartNavigation(
          chart, portrait ? ChartNavigation::Kind::Portrait : ChartNavigation::Kind::Time,
          [this] { undoZoom(); })) {
    navigation_->setOnMoved([this] {
        zoomed_ = true;
        if (onZoom_) onZoom_();
    });
    plot_->setSelectionRectMode(QCP::srmCustom);
    connect(plot_->selectionRect(), &QCPSelectionRect::accepted, this,
            [this](const QRect& rect, QMouseEvent* event) {
                if (event->button() == Qt::LeftButton) drag(rect.topLeft(), rect.bottomRight());
                chart_.repaint();  // removes the drawn rectangle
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
    if (dx < ChartNavigation::kMinDragPixels || dy < ChartNavigation::kMinDragPixels)
        return;  // a click, not a drag
    QCPAxis* key = plot_->xAxis;
    QCPAxis* value = plot_->yAxis;
    key->setRange(key->pixelToCoord(from.x()), key->pixelToCoord(to.x()));
    value->setRange(value->pixelToCoord(to.y()), value->pixelToCoord(from.y()));
    zoomed_ = true;
    if (onZoom_) onZoom_();
    chart_.repaint();
}

void ChartZoom::setHome(double keyLower, double keyUpper, double valueLower, double valueUpper) {
    keyLower_ = keyLower;
    keyUpper_ = keyUpper;
    valueLower_ = valueLower;
    valueUpper_ = valueUpper;
    undoZoom();
}

void ChartZoom::undoZoom() {
    plot_->xAxis->setRange(keyLower_, keyUpper_);
    plot_->yAxis->setRange(valueLower_, valueUpper_);
    zoomed_ = false;
    if (onUndoZoom_) onUndoZoom_();
    chart_.repaint();  // in the chart's next frame, with whatever else changes until then
}

// --- The 3D view

namespace {

// The 3D picture of a time curve moved back by depth pixels (up and to the right): the band it
// sweeps on its way, as one simple polygon, and the moved copy, its back edge. The curve's
// points are in pixels, from left to right; only the columns from `from` to `to` are drawn.
struct Ribbon {
    QPolygonF band;
    QPolygonF backEdge;
};

Ribbon ribbon(const QVector<QPointF>& line, int depth, double from, double to) {
    const double left = std::floor(std::max(line.front().x(), from));
    const double right = std::floor(std::min(line.back().x(), to));
    if (right < left) return {};
    const auto columns = static_cast<std::size_t>(right - left) + 1;
    // The highest and lowest y the curve takes in each of its columns, the stretch from one
    // point to the next included.
    std::vector<double> top(columns, HUGE_VAL), bottom(columns, -HUGE_VAL);
    auto cover = [&](double x, double y) {
        if (x < left || x >= right + 1 || std::isnan(y)) return;
        const auto c = static_cast<std::size_t>(x - left);
        top[c] = std::min(top[c], y);
        bottom[c] = std::max(bottom[c], y);
    };
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i], b = line[i + 1];
        cover(a.x(), a.y());
        cover(b.x(), b.y());
        // The line lifts at a gap; what it leaves out there is painted by its other parts.
        if (std::isnan(a.y()) || std::isnan(b.y())) continue;
        // Where a stretch crosses columns, where it crosses each column's edge.
        const double last = std::min(b.x(), right + 1);
        for (double edge = std::floor(std::max(a.x(), left)) + 1; edge < last; ++edge) {
            const double y = a.y() + (b.y() - a.y()) * (edge - a.x()) / (b.x() - a.x());
            cover(edge - 1, y);
            cover(edge, y);
        }
    }
    const auto d = static_cast<std::size_t>(depth);
    Ribbon r;
    // The back edge paints each column's stretch, moved back, in at most two points, entered
    // at the end nearer to where the column before it left off.
    r.backEdge.reserve(2 * static_cast<qsizetype>(columns));
    for (std::size_t c = 0; c < columns; ++c) {
        if (top[c] > bottom[c]) continue;
        const double x = left + static_cast<double>(c + d) + 0.5;
        const double high = top[c] - depth, low = bottom[c] - depth;
        const bool downwards = r.backEdge.isEmpty() || std::abs(r.backEdge.last().y() - high) <=
                                                           std::abs(r.backEdge.last().y() - low);
        r.backEdge << QPointF(x, downwards ? high : low);
        if (low != high) r.backEdge << QPointF(x, downwards ? low : high);
    }
    // Each column of the band: the curve's columns up to depth to its left, each moved up by
    // as many pixels as it lies to the left.
    const std::size_t bandColumns = columns + d;
    QPolygonF upper, lower;
    upper.reserve(static_cast<qsizetype>(bandColumns));
    lower.reserve(static_cast<qsizetype>(bandColumns));
    for (std::size_t x = 0; x < bandColumns; ++x) {
        double high = HUGE_VAL, low = -HUGE_VAL;
        for (std::size_t s = 0; s <= d && s <= x; ++s) {
            if (x - s >= columns) continue;
            high = std::min(high, top[x - s] - static_cast<double>(s));
            low = std::max(low, bottom[x - s] - static_cast<double>(s));
        }
        if (high > low) continue;  // nothing of the curve reaches this column
        const double centre = left + static_cast<double>(x) + 0.5;
        upper << QPointF(centre, high);
        lower << QPointF(centre, low);
    }
    std::reverse(lower.begin(), lower.end());
    r.band = upper + lower;
    return r;
}

}  // namespace

// A time curve that is drawn as a ribbon with depth when it has one: the band the curve sweeps
// when it is moved back by the depth (up and to the right) in a lighter colour, the moved copy
// as the ribbon's back edge, and the curve in front. It draws the points the time curve keeps
// for the pixels, as the flat curve does.
class RibbonGraph : public QCPGraph {
  public:
    using QCPGraph::QCPGraph;
    void setDepth(int pixels) { depth_ = pixels; }

  protected:
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override {
        if (depth_ <= 0 || lines.size() < 2 || painter->pen().style() == Qt::NoPen ||
            lines.back().x() < lines.front().x())
            return QCPGraph::drawLinePlot(painter, lines);
        const QPen front = painter->pen();
        const QRect clip = clipRect();
        const Ribbon r = ribbon(lines, depth_, clip.left() - depth_, clip.right());
        // The band is one simple polygon, filled without smoothing, as the lines are drawn.
        painter->setAntialiasing(false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(lighter(front.color(), 0.6));
        painter->drawPolygon(r.band);
        applyDefaultAntialiasingHint(painter);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(lighter(front.color(), 0.3), 1));
        painter->drawPolyline(r.backEdge);
        painter->setPen(front);
        drawPolyline(painter, lines);
    }
    // The ribbon reaches past the plot area by the depth.
    QRect clipRect() const override { return QCPGraph::clipRect().adjusted(0, -depth_, depth_, 0); }

  private:
    // The colour mixed with white: 0 keeps it, 1 gives white.
    static QColor lighter(const QColor& colour, double white) {
        auto mix = [white](int c) { return static_cast<int>(c + (255 - c) * white); };
        return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
    }

    int depth_ = 0;
};

// The walls of the 3D view behind the plot area: the back wall, set back by the depth, the
// left wall and the floor joining it to the front.
class DepthWalls : public QCPLayerable {
  public:
    explicit DepthWalls(QCustomPlot* plot) : QCPLayerable(plot, QStringLiteral("background")) {
        setVisible(false);
    }
    void setDepth(int pixels) {
        depth_ = pixels;
        setVisible(pixels > 0);
    }

  protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
        applyAntialiasingHint(painter, false, QCP::aeOther);
    }
    void draw(QCPPainter* painter) override {
        const QRect front = parentPlot()->axisRect()->rect();
        const QRect back = front.translated(depth_, -depth_);
        painter->setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        painter->setBrush(QColor(0xF4, 0xF4, 0xF4));
        painter->drawRect(back);
        painter->setBrush(QColor(0xE4, 0xE4, 0xE4));
        painter->drawPolygon(
            QPolygon({front.topLeft(), back.topLeft(), back.bottomLeft(), front.bottomLeft()}));
        painter->setBrush(QColor(0xD4, 0xD4, 0xD4));
        painter->drawPolygon(QPolygon(
            {front.bottomLeft(), back.bottomLeft(), back.bottomRight(), front.bottomRight()}));
    }

  private:
    int depth_ = 0;
};

// --- ScheduleChart

namespace {

constexpr double kTimeLower = 0, kTimeUpper = 1;
constexpr double kValueLimit = 1.01;
constexpr int kBottomMargin = 12;

}  // namespace

ScheduleChart::ScheduleChart(QCustomPlot* plot)
    : QObject(plot),
      chart_(plot),
      zoom_(chart_, kTimeLower, kTimeUpper, -kValueLimit, kValueLimit) {
    static const char* const names[kScheduleSlots] = {"Series1", "Series7", "Series2",
                                                      "Series3", "Series4", "Series5"};
    walls_ = new DepthWalls(plot);
    flatMargins_ = plot->axisRect()->minimumMargins();
    for (int i = 0; i < kScheduleSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        ribbons_[slot] = new RibbonGraph(plot->xAxis, plot->yAxis);
        slots_[slot] = &chart_.addGraph(ribbons_[slot], names[i], layerColour(i));
    }
    chart_.fixRanges(kTimeLower, kTimeUpper, -kValueLimit, kValueLimit);

    // The time axis crosses the chart at value 0: it is the bottom axis, moved up by half the
    // axis rect's height once the layout is known. Its margin is fixed so that moving it does
    // not change the layout.
    QCPAxisRect* rect = plot->axisRect();
    rect->setAutoMargins(QCP::msLeft | QCP::msTop | QCP::msRight);
    rect->setMargins(QMargins(0, 0, 0, kBottomMargin));
    plot->xAxis->setTickLabels(false);
    plot->xAxis->setLayer(QStringLiteral("grid"));
    connect(plot, &QCustomPlot::afterLayout, this, [this] { placeTimeAxis(); });
    connect(plot->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this] { placeTimeAxis(); });
    frameAxisRect(plot);
    frameEdge(plot, 0, 1, 1, 1);  // below the chart
    new ChartReadout(chart_, ChartReadout::Kind::Time);
    scales_ = new ChartScales(chart_, ChartScales::Kind::Time);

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

void ScheduleChart::placeTimeAxis() {
    QCustomPlot* p = plot();
    const QCPAxisRect* rect = p->axisRect();
    if (scales_ && scales_->on()) {
        p->xAxis->setOffset(0);  // its numbers along the bottom, clear of the curves
        return;
    }
    if (!p->yAxis->range().contains(0) && p->yAxis->range().lower != p->yAxis->range().upper) {
        p->xAxis->setOffset(p->yAxis->range().lower > 0 ? 0 : -rect->height());
        return;
    }
    // Unzoomed, value 0 lies at half the height exactly, as the axis has always been drawn.
    const bool unzoomed = p->yAxis->range().lower == -p->yAxis->range().upper;
    const double zero = p->yAxis->coordToPixel(0);
    p->xAxis->setOffset(unzoomed ? -rect->height() / 2
                                 : -static_cast<int>(std::lround(rect->bottom() - zero)));
}

void ScheduleChart::setScales(bool on) {
    QCPAxisRect* rect = plot()->axisRect();
    scales_->setOn(on);
    if (on) {
        rect->setAutoMargins(QCP::msAll);
    } else {
        rect->setAutoMargins(QCP::msLeft | QCP::msTop | QCP::msRight);
        rect->setMargins(QMargins(0, 0, 0, kBottomMargin));
    }
    placeTimeAxis();
    chart_.repaint();
}

void ScheduleChart::setValueRange(double lower, double upper) {
    chart_.fixRanges(kTimeLower, kTimeUpper, lower, upper);
    zoom_.setHome(kTimeLower, kTimeUpper, lower, upper);
}

void ScheduleChart::setTimeAxisVisible(bool visible) {
    plot()->xAxis->setVisible(visible);
    chart_.repaint();
}

bool ScheduleChart::timeAxisVisible() const { return plot()->xAxis->visible(); }

void ScheduleChart::setLineWidth(int width) {
    for (Series* s : slots_) s->setLineWidth(width);
}

void ScheduleChart::set3D(bool on) {
    depth_ = on ? kDepth : 0;
    for (RibbonGraph* ribbon : ribbons_) ribbon->setDepth(depth_);
    walls_->setDepth(depth_);
    // The plot area leaves room above and to its right for the depth.
    plot()->axisRect()->setMinimumMargins(flatMargins_ + QMargins(0, depth_, depth_, 0));
    chart_.repaint();
}

}  // namespace velkora::gui
