/*
 * Reads the values of a chart's series under the mouse and at two set cursors, and shows them in a
 * box, in crosshair and marker items and in the status bar. A mouse event becomes a pixel,
 * positionAt() turns it into a position in the data, updateBox() writes the lines and showLines()
 * places them, so the lines must be written first. The series are read through Channel, which
 * converts their points to displayed units. Cursor positions are shared with linked readouts,
 * whereas the hover position belongs to one chart. The items lie on a layer of their own,
 * repainted without the curves.
 */
#include "views/chart_readout.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "data/date_time_text.h"
#include "numerics/parallel.h"
#include "views/chart_adaptor.h"
#include "views/locale_format.h"
#include "views/qcustomplot_include.h"

namespace velkora::gui {

namespace {

constexpr int kSignificantDigits = 7;
constexpr int kClickPixels = 3;  // a press and release this close are a click, not a drag
constexpr int kBoxGap = 12;      // between the cursor and its box
const QColor kCrosshair(0x80, 0x80, 0x80);
const std::array<QColor, 2> kCursorColours = {QColor(0x00, 0x80, 0x80), QColor(0x80, 0x00, 0x80)};

QString translated(const char* text) { return QCoreApplication::translate("ChartReadout", text); }

// QString::number writes a point whatever the locale, so the point is exchanged afterwards for the
// locale's separator.
QString withSeparator(QString text) {
    const char point = numberFormatFromLocale().decimalSeparator;
    if (point != '.') text.replace(QLatin1Char('.'), QLatin1Char(point));
    return text;
}

// The time of a portrait's point i, or its sample.
double pointTime(const SeriesUnits& u, std::size_t i) {
    // Explicit times win where the list reaches point i; otherwise the points are evenly spaced.
    // With a first sample of 10 and 2 samples per point, point 3 lies at 16.
    if (u.pointTimes && i < u.pointTimes->size()) return (*u.pointTimes)[i];
    return u.firstPointSample + static_cast<double>(i) * u.samplesPerPoint;
}

}  // namespace

QString readoutTime(double time, const SeriesUnits& units) {
    switch (units.keyKind) {
        case KeyKind::Date:
            return QString::fromStdString(timeText(time, true, units.keyFractionDigits));
        case KeyKind::Seconds:
            return withSeparator(QString::number(time, 'f', units.keyFractionDigits)) +
                   QStringLiteral(" s");
        case KeyKind::Sample:
            break;
    }
    return withSeparator(QString::number(time, 'g', kSignificantDigits));
}

// A difference between two dates is a number of seconds too, so it gets the same unit as the
// seconds axis instead of being written as a date.
QString readoutDuration(double duration, const SeriesUnits& units) {
    const QString number = withSeparator(QString::number(duration, 'g', kSignificantDigits));
    return units.keyKind == KeyKind::Sample ? number : number + QStringLiteral(" s");
}

QString readoutValue(double value) {
    return withSeparator(QString::number(value, 'g', kSignificantDigits));
}

// What the readout reads from one series: its values against the sample number. A portrait
// gives two: its x and its y, both against the time of its points.
struct ChartReadout::Channel {
    // Borrowed from the chart. Channels are built afresh for each use and not kept, so they do not
    // outlive their series.
    const ChartSeries* series = nullptr;
    bool portrait = false;
    bool readsKey = false;  // the portrait's x
    QString name;
    QColor colour;

    std::size_t size() const { return series->count(); }
    // The time of point i (its sample without a time base).
    double sampleOf(std::size_t i) const {
        const SeriesUnits& u = series->units();
        // On a time chart x is the time. On a portrait x is a measured value, so the time has to
        // come from the point's index.
        if (!portrait) return u.key(series->pointAt(i).x);
        return pointTime(u, i);
    }
    double valueOf(std::size_t i) const {
        const Point p = series->pointAt(i);
        return readsKey ? series->units().key(p.x) : series->units().value(p.y);
    }
    // The sample of a cursor position: the drawn key on a time chart, the sample itself on a
    // portrait.
    double sampleAt(double position) const {
        return portrait ? position : series->units().key(position);
    }
    // The first point at or after the sample (points lie in the order of their samples).
    std::size_t firstFrom(double sample) const {
        // A binary search, because each look at a point may mean asking a curve's model for it.
        // For samples 0, 2, 4 and a wanted 3 it returns index 2; when no point is late enough it
        // returns size(), which callers must check before reading.
        std::size_t lo = 0, hi = size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (sampleOf(mid) < sample)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    // The value at the sample, straight between the points on either side; none outside the
    // curve or at a gap.
    std::optional<double> valueAt(double sample) const {
        const std::size_t n = size();
        // The empty test comes first, since n - 1 would wrap around. Past this line firstFrom() is
        // sure to find a point, so `after` is a valid index.
        if (n == 0 || sample < sampleOf(0) || sample > sampleOf(n - 1)) return std::nullopt;
        const std::size_t after = firstFrom(sample);
        std::optional<double> v;
        // An exact hit reads that point alone, so a gap beside it does not spoil the value.
        if (after == 0 || sampleOf(after) == sample) {
            v = valueOf(after);
        } else {
            const double s0 = sampleOf(after - 1), s1 = sampleOf(after);
            const double v0 = valueOf(after - 1), v1 = valueOf(after);
            // Here s0 < sample < s1, so the divisor is not zero. Between 1 at sample 10 and 3 at
            // sample 20, sample 15 gives 2. A NaN on either side carries through to the test
            // below.
            v = v0 + (v1 - v0) * (sample - s0) / (s1 - s0);
        }
        if (std::isnan(*v)) return std::nullopt;
        return v;
    }
    struct Between {
        double min = 0, max = 0, mean = 0;
    };
    // The points from sample a to sample b, both included.
    std::optional<Between> between(double a, double b) const {
        // Cursor B may stand before cursor A.
        if (a > b) std::swap(a, b);
        // The next double above b makes the search stop at the first point beyond b, so points
        // exactly at b count. For samples 0, 1, 2, 3 and a span of 1 to 2, the loop runs over
        // indices 1 and 2.
        const std::size_t end = firstFrom(std::nextafter(b, HUGE_VAL));
        std::size_t i = firstFrom(a);
        if (i >= end) return std::nullopt;
        // Starting from the infinities lets the first real value replace both bounds.
        Between r{HUGE_VAL, -HUGE_VAL, 0};
        long double sum = 0;
        std::size_t count = 0;
        for (; i < end; ++i) {
            const double v = valueOf(i);
            if (std::isnan(v)) continue;  // a gap
            r.min = std::min(r.min, v);
            r.max = std::max(r.max, v);
            sum += v;
            ++count;
        }
        // Points were found but they were gaps, so there is no mean to divide out.
        if (count == 0) return std::nullopt;
        r.mean = static_cast<double>(sum / static_cast<long double>(count));
        return r;
    }
};

ChartReadout::ChartReadout(Chart& chart, Kind kind)
    : QObject(chart.plot()), chart_(chart), plot_(chart.plot()), kind_(kind) {
    plot_->addLayer(QStringLiteral("readout"), plot_->layer(QStringLiteral("overlay")),
                    QCustomPlot::limAbove);
    layer_ = plot_->layer(QStringLiteral("readout"));
    // A buffered layer has its own paint buffer, so following the mouse repaints these few items
    // and not the curves beneath.
    layer_->setMode(QCPLayer::lmBuffered);
    const QPen thin(kCrosshair, 0, Qt::DotLine);
    crossX_ = new QCPItemStraightLine(plot_);
    crossY_ = new QCPItemStraightLine(plot_);
    for (QCPItemStraightLine* line : {crossX_, crossY_}) {
        line->setLayer(layer_);
        line->setPen(thin);
        // The crosshair is placed in widget pixels because it follows the mouse, not the data.
        line->point1->setType(QCPItemPosition::ptAbsolute);
        line->point2->setType(QCPItemPosition::ptAbsolute);
    }
    frame_ = new QCPItemRect(plot_);
    frame_->setLayer(layer_);
    // The box may reach over the axes and margins when the cursor is near the edge of the plot
    // area.
    frame_->setClipToAxisRect(false);
    frame_->setPen(QPen(kCrosshair));
    frame_->setBrush(QColor(0xFF, 0xFF, 0xF0, 0xE0));
    frame_->topLeft->setType(QCPItemPosition::ptAbsolute);
    frame_->bottomRight->setType(QCPItemPosition::ptAbsolute);
    nearest_ = new QCPItemTracer(plot_);
    nearest_->setLayer(layer_);
    nearest_->setStyle(QCPItemTracer::tsCircle);
    nearest_->setSize(9);
    nearest_->setPen(QPen(Qt::black));
    for (std::size_t c = 0; c < 2; ++c) {
        cursorLines_[c] = verticalLine(kCursorColours[c]);
        cursorDots_[c] = new QCPItemTracer(plot_);
        cursorDots_[c]->setLayer(layer_);
        cursorDots_[c]->setStyle(QCPItemTracer::tsSquare);
        cursorDots_[c]->setSize(8);
        cursorDots_[c]->setPen(QPen(kCursorColours[c], 2));
    }
    // New items start out visible. With no cursor set yet, this call hides the cursor lines and
    // dots, and hide() does the same for the others.
    updateCursorLines();
    hide();
    // Without tracking, a widget gets move events only while a button is down.
    plot_->setMouseTracking(true);
    if (plot_->focusPolicy() == Qt::NoFocus) plot_->setFocusPolicy(Qt::ClickFocus);  // for Esc
    plot_->installEventFilter(this);
    // A curve that grows or changes under a resting cursor: the readout follows it.
    connect(plot_, &QCustomPlot::afterReplot, this, [this] {
        // The pixel stays put while the data under it may have changed, so the position is looked
        // up again.
        if (lastPixel_) hoverAt(*lastPixel_);
    });
    linked_ = {this};
}

// The points keep their default type, plot coordinates, unlike the crosshair's. A cursor line
// therefore stays on its time when the chart is zoomed or panned.
QCPItemStraightLine* ChartReadout::verticalLine(const QColor& colour) {
    auto* line = new QCPItemStraightLine(plot_);
    line->setLayer(layer_);
    line->setPen(QPen(colour, 0, Qt::DashLine));
    return line;
}

// Each readout also finds itself in its list, so setting or removing cursors through linked_
// covers the chart that was clicked.
void ChartReadout::link(const std::vector<ChartReadout*>& readouts) {
    for (ChartReadout* r : readouts) r->linked_ = readouts;
}

std::vector<ChartReadout::Channel> ChartReadout::channels() const {
    std::vector<Channel> out;
    for (const auto& s : chart_.series()) {
        // Empty series are left out, so a channel has at least one point when it is made.
        if (s->count() == 0) continue;
        Channel c;
        c.series = s.get();
        c.colour = s->drawing()->pen().color();
        const QString name = QString::fromStdString(s->units().name);
        c.name = name.isEmpty() ? s->drawing()->name().trimmed() : name;
        if (kind_ == Kind::Time) {
            out.push_back(c);
            continue;
        }
        c.portrait = true;
        // The two channels go in as neighbours, x before y. updateCursorLines() and showLines()
        // count on this when they take entries 0 and 1 as the first series' pair.
        Channel x = c, y = c;
        x.readsKey = true;
        const QString across = QString::fromStdString(s->units().keyName);
        x.name = across.isEmpty() ? QStringLiteral("x") : across;
        y.name = name.isEmpty() ? QStringLiteral("y") : name;
        out.push_back(x);
        out.push_back(y);
    }
    return out;
}

std::optional<double> ChartReadout::positionAt(const QPoint& pixel) const {
    if (!plot_->axisRect()->rect().contains(pixel)) return std::nullopt;
    // On a time chart the position is a drawn key snapped to a point; on a portrait it is the time
    // of the nearest point. Channel::sampleAt() knows the difference.
    if (kind_ == Kind::Time) return nearestKey(plot_->xAxis->pixelToCoord(pixel.x()));
    // Distances in pixels: each axis's coordinates scaled by its pixels per unit.
    const double x0 = plot_->xAxis->pixelToCoord(pixel.x());
    const double y0 = plot_->yAxis->pixelToCoord(pixel.y());
    // The axes can have very different units, so distances are compared in pixels: 400 pixels over
    // a range of 2 make 200 per unit, and a difference of 0.01 counts as 2 pixels.
    const double sx = plot_->axisRect()->width() / plot_->xAxis->range().size();
    const double sy = plot_->axisRect()->height() / plot_->yAxis->range().size();
    double best = HUGE_VAL;
    std::optional<double> sample;
    for (const auto& s : chart_.series()) {
        const ChartSeries& series = *s;
        // A long trajectory is searched in pieces side by side; the first nearest point wins.
        constexpr std::size_t kPiece = std::size_t{1} << 16;
        // Rounded up, so a last part piece has its slot: 100000 points make 2 pieces, and an empty
        // series makes none.
        const std::size_t pieces = (series.count() + kPiece - 1) / kPiece;
        std::vector<std::pair<double, std::size_t>> nearest(pieces, {HUGE_VAL, 0});
        forEachPiece(series.count(), kPiece, [&](std::size_t first, std::size_t last) {
            // A piece writes to its own slot, found from its first index, so the threads need no
            // lock. This relies on pieces starting at multiples of kPiece.
            auto& [d, at] = nearest[first / kPiece];
            for (std::size_t i = first; i < last; ++i) {
                const Point p = series.pointAt(i);
                const double dx = (p.x - x0) * sx;
                const double dy = (p.y - y0) * sy;
                // The strict comparison keeps the earlier of two equally near points, and it is
                // false for NaN, so a gap is not picked.
                if (dx * dx + dy * dy < d) {
                    d = dx * dx + dy * dy;
                    at = i;
                }
            }
        });
        // Slots are read in order and a tie does not replace the best, so the earliest point wins
        // however the threads finished. A slot without a real point still holds infinity and is
        // skipped.
        for (const auto& [d, i] : nearest) {
            if (d >= best) continue;
            best = d;
            sample = pointTime(s->units(), i);
        }
    }
    return sample;
}

// The first series with points decides, and the others are not consulted. The search needs keys
// that rise. With no points at all the key comes back unsnapped.
double ChartReadout::nearestKey(double key) const {
    for (const auto& s : chart_.series()) {
        const std::size_t n = s->count();
        if (n == 0) continue;
        const std::size_t after = s->firstFrom(key);
        if (after == n) return s->pointAt(n - 1).x;
        const double at = s->pointAt(after).x;
        if (after == 0) return at;
        const double before = s->pointAt(after - 1).x;
        // A tie goes to the earlier point: with points at 2 and 4, key 3 gives 2.
        return key - before <= at - key ? before : at;
    }
    return key;
}

void ChartReadout::hoverAt(const QPoint& pixel) {
    hover_ = positionAt(pixel);
    if (!hover_) {
        hide();
        return;
    }
    // Kept so that the readout can be rebuilt without a mouse event, after a replot or a cursor
    // change.
    lastPixel_ = pixel;
    updateBox();
    showLines(pixel);
}

void ChartReadout::hide() {
    hover_.reset();
    lastPixel_.reset();
    lines_.clear();
    // The text items are hidden, not deleted, and showLines() uses them again. The cursors A and B
    // stay set and drawn.
    for (QCPItemText* t : box_) t->setVisible(false);
    crossX_->setVisible(false);
    crossY_->setVisible(false);
    frame_->setVisible(false);
    nearest_->setVisible(false);
    layer_->replot();
    updateStatusBar();
}

void ChartReadout::setCursorAt(const QPoint& pixel, bool second) {
    const std::optional<double> at = positionAt(pixel);
    if (!at) return;
    // The position found on this chart goes unchanged to the linked ones, which convert it with
    // their own units when they read values.
    for (ChartReadout* r : linked_) r->setCursor(second ? 1 : 0, at);
}

void ChartReadout::removeCursors() {
    for (ChartReadout* r : linked_) {
        r->setCursor(0, std::nullopt);
        r->setCursor(1, std::nullopt);
    }
}

void ChartReadout::setCursor(int which, std::optional<double> at) {
    cursors_[static_cast<std::size_t>(which)] = at;
    updateCursorLines();
    // While the mouse is over the chart the box has lines for the cursors too and must be
    // rewritten; showLines() then repaints the layer. Otherwise the repaint is asked for directly.
    if (lastPixel_) {
        updateBox();
        showLines(*lastPixel_);
    } else {
        layer_->replot();
    }
}

void ChartReadout::updateCursorLines() {
    const std::vector<Channel> all = channels();
    for (std::size_t c = 0; c < 2; ++c) {
        const std::optional<double>& at = cursors_[c];
        QCPItemStraightLine* line = cursorLines_[c];
        QCPItemTracer* dot = cursorDots_[c];
        line->setVisible(at && kind_ == Kind::Time);
        dot->setVisible(false);
        if (!at) continue;
        if (kind_ == Kind::Time) {
            // The item is an endless line through two points, so values 0 and 1 serve only to make
            // it vertical.
            line->point1->setCoords(*at, 0);
            line->point2->setCoords(*at, 1);
            continue;
        }
        if (all.size() < 2) continue;
        const std::optional<double> x = all[0].valueAt(*at), y = all[1].valueAt(*at);
        if (!x || !y) continue;
        const SeriesUnits& u = all[0].series->units();
        // valueAt() answers in displayed units but the dot needs drawn coordinates, so the
        // conversion is undone: with factor 10 and offset 5, a shown 25 is drawn at 2. A zero
        // factor cannot be undone and gives 0.
        dot->position->setCoords(u.keyFactor != 0 ? (*x - u.keyOffset) / u.keyFactor : 0,
                                 u.valueFactor != 0 ? (*y - u.valueOffset) / u.valueFactor : 0);
        dot->setVisible(true);
    }
}

void ChartReadout::updateBox() {
    lines_.clear();
    const std::vector<Channel> all = channels();
    // Without data the lines stay empty, and showLines() then hides the box.
    if (all.empty()) return;
    const Channel& first = all.front();
    const SeriesUnits& time = first.series->units();
    const QColor black(Qt::black);
    lines_.push_back({translated("t = %1").arg(readoutTime(first.sampleAt(*hover_), time)), black});
    for (const Channel& c : all) {
        // The position is converted for each channel separately, since series on one chart may
        // have different units. Outside a curve or in a gap the line stays and says so.
        const std::optional<double> v = c.valueAt(c.sampleAt(*hover_));
        lines_.push_back(
            {QStringLiteral("%1: %2").arg(c.name, v ? readoutValue(*v) : translated("none")),
             c.colour});
    }
    const auto& [a, b] = cursors_;
    if (a)
        lines_.push_back({translated("A: t = %1").arg(readoutTime(first.sampleAt(*a), time)),
                          kCursorColours[0]});
    if (b)
        lines_.push_back({translated("B: t = %1").arg(readoutTime(first.sampleAt(*b), time)),
                          kCursorColours[1]});
    if (!a || !b) return;
    // Signed: with B before A both the difference and its inverse are negative. A at 2 s and B at
    // 2.5 s give 0.5 s and 2 Hz.
    const double dt = first.sampleAt(*b) - first.sampleAt(*a);
    // With a time base the frequency is per second.
    const QString frequency = dt == 0 ? translated("none")
                              : time.keyKind == KeyKind::Sample
                                  ? readoutValue(1 / dt)
                                  : readoutValue(1 / dt) + QStringLiteral(" Hz");
    lines_.push_back(
        {translated("Δt = %1   1/Δt = %2").arg(readoutDuration(dt, time), frequency), black});
    for (const Channel& c : all) {
        const double sa = c.sampleAt(*a), sb = c.sampleAt(*b);
        const std::optional<double> va = c.valueAt(sa), vb = c.valueAt(sb);
        const auto stats = c.between(sa, sb);
        // A channel needs a value at both cursors and a real point between them; two cursors set
        // between the same two points of a sparse series leave it without this line.
        if (!va || !vb || !stats) continue;
        // Passing the texts in one arg() call fills the places in a single pass, so a series name
        // that contains something like %2 is not taken for a place.
        lines_.push_back({translated("%1: A %2  B %3  Δ %4  min %5  max %6  mean %7")
                              .arg(c.name, readoutValue(*va), readoutValue(*vb),
                                   readoutValue(*vb - *va), readoutValue(stats->min),
                                   readoutValue(stats->max), readoutValue(stats->mean)),
                          c.colour});
    }
}

void ChartReadout::showLines(const QPoint& pixel) {
    const QRect area = plot_->axisRect()->rect();
    crossX_->point1->setCoords(pixel.x(), area.top());
    crossX_->point2->setCoords(pixel.x(), area.bottom());
    crossY_->point1->setCoords(area.left(), pixel.y());
    crossY_->point2->setCoords(area.right(), pixel.y());
    crossX_->setVisible(true);
    crossY_->setVisible(true);
    nearest_->setVisible(false);
    if (kind_ == Kind::Portrait && hover_) {
        const std::vector<Channel> all = channels();
        if (all.size() >= 2) {
            // The hover position is a point's time, so this search comes back to a point of the
            // first series at that time, or the next one after it.
            const std::size_t i = all[0].firstFrom(*hover_);
            if (i < all[0].size()) {
                const Point p = all[0].series->pointAt(i);
                nearest_->position->setCoords(p.x, p.y);
                nearest_->setVisible(true);
            }
        }
    }
    // The pool of text items grows to the longest box shown so far and does not shrink; surplus
    // items are hidden below.
    while (box_.size() < lines_.size()) {
        auto* t = new QCPItemText(plot_);
        t->setLayer(layer_);
        t->setClipToAxisRect(false);
        t->setFont(plot_->font());
        t->position->setType(QCPItemPosition::ptAbsolute);
        t->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        t->setPadding(QMargins(3, 0, 3, 0));
        box_.push_back(t);
    }
    const int lineHeight = QFontMetrics(plot_->font()).height();
    const int height = lineHeight * static_cast<int>(lines_.size());
    // Beside the cursor, on the side with room.
    int left = pixel.x() + kBoxGap;
    int widest = 0;
    // The 6 pixels are the left and right padding of 3 given to each text item.
    for (const ReadoutLine& l : lines_)
        widest = std::max(widest, QFontMetrics(plot_->font()).horizontalAdvance(l.text) + 6);
    // In a plot 600 wide, a box of 100 at pixel 550 would end at 662, so it moves to the left of
    // the cursor and starts at 438.
    if (left + widest > plot_->width()) left = std::max(0, pixel.x() - kBoxGap - widest);
    // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow. A
    // box taller than the plot starts at the top.
    const int top = std::clamp(pixel.y() + kBoxGap, 0, std::max(0, plot_->height() - height));
    frame_->topLeft->setCoords(left, top);
    frame_->bottomRight->setCoords(left + widest, top + height);
    frame_->setVisible(!lines_.empty());
    for (std::size_t i = 0; i < box_.size(); ++i) {
        QCPItemText* t = box_[i];
        t->setVisible(i < lines_.size());
        if (i >= lines_.size()) continue;
        t->setText(lines_[i].text);
        t->setColor(lines_[i].colour);
        t->position->setCoords(left, top + lineHeight * static_cast<int>(i));
    }
    layer_->replot();
    updateStatusBar();
}

// Only the status bar the window has: a chart outside a main window shows the box alone.
void ChartReadout::updateStatusBar() {
    // The bar is looked up as a child because QMainWindow::statusBar() would create one where
    // there is none.
    auto* window = qobject_cast<QMainWindow*>(plot_->window());
    QStatusBar* status =
        window ? window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!status) return;
    const QString now = statusText();
    if (!now.isEmpty())
        status->showMessage(now);
    else if (!shownInStatus_.isEmpty() && status->currentMessage() == shownInStatus_)
        status->clearMessage();  // a message of another kind stays
    // Remembered so that the next empty readout can tell whether the message on show is still its
    // own.
    shownInStatus_ = now;
}

QString ChartReadout::joinedLines(const QString& separator) const {
    QStringList parts;
    for (const ReadoutLine& l : lines_) parts << l.text;
    return parts.join(separator);
}

QString ChartReadout::text() const { return joinedLines(QStringLiteral("\n")); }

QString ChartReadout::statusText() const { return joinedLines(QStringLiteral("     ")); }

// Mouse events are watched but not consumed, so the plot and its other filters still get them for
// zooming and panning.
bool ChartReadout::eventFilter(QObject* watched, QEvent* event) {
    if (watched != plot_) return false;
    switch (event->type()) {
        case QEvent::MouseMove:
            hoverAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::Leave:
            hide();
            break;
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) pressedAt_ = e->position().toPoint();
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint at = e->position().toPoint();
            // The distance is |dx| + |dy|: 2 right and 1 down is still a click, 2 and 2 is not. A
            // Shift+drag that stretches the axis covers at least 4 pixels across, so it does not
            // also set a cursor.
            if (e->button() == Qt::LeftButton &&
                (at - pressedAt_).manhattanLength() <= kClickPixels)
                setCursorAt(at, e->modifiers().testFlag(Qt::ShiftModifier));
            break;
        }
        case QEvent::KeyPress:
            // Escape is consumed only when this chart has a cursor to remove; otherwise it goes on
            // to the plot, where it may mean something else.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                (cursors_[0] || cursors_[1])) {
                removeCursors();
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace velkora::gui
