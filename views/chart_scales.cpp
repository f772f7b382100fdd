/*
 * Puts numbers and titles in real units on a chart's two axes by swapping each axis's ticker. When
 * the plot library lays out an axis, the installed ticker passes the visible range to scaleOf,
 * which picks the curve to read, works out the ticks and sets the axis title on the way. The
 * designed look is captured once, in the constructor, so the object must be built after the axes
 * are styled; switching off puts that look back.
 */
#include "views/chart_scales.h"

#include <QCoreApplication>
#include <functional>
#include <utility>

#include "views/chart_adaptor.h"
#include "views/locale_format.h"
#include "views/qcustomplot_include.h"

namespace velkora::gui {

namespace {

// About one number per this many pixels along each axis.
constexpr int kPixelsPerTimeTick = 90;
constexpr int kPixelsPerValueTick = 30;

QString translated(const char* text) { return QCoreApplication::translate("ChartScales", text); }

QString timeUnitTitle(TimeUnit unit) {
    switch (unit) {
        case TimeUnit::Sample:
            return translated("sample");
        case TimeUnit::Millisecond:
            return translated("t, ms");
        case TimeUnit::Second:
            return translated("t, s");
        case TimeUnit::Minute:
            return translated("t, min");
        case TimeUnit::Hour:
            return translated("t, h");
        case TimeUnit::Day:
            return translated("t, days");
        case TimeUnit::Date:
            return translated("date and time (UTC)");
    }
    // A unit the switch doesn't name gets an empty title.
    return {};
}

// A ticker that asks for the ticks of the range it is given each time the axis is laid out.
class ScaleTicker : public QCPAxisTicker {
  public:
    using Make = std::function<AxisScale(double lower, double upper)>;
    explicit ScaleTicker(Make make) : make_(std::move(make)) {}

    // The library's locale, number format and precision are ignored, because the scale brings its
    // labels ready made. The vectors can still hold the previous layout's entries, so they are
    // emptied first; subTicks and tickLabels are null when the axis doesn't want them.
    void generate(const QCPRange& range, const QLocale&, QChar, int, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override {
        const AxisScale scale = make_(range.lower, range.upper);
        ticks.clear();
        if (subTicks) subTicks->clear();
        if (tickLabels) tickLabels->clear();
        for (const AxisTick& t : scale.ticks) {
            ticks.append(t.at);
            if (tickLabels) tickLabels->append(QString::fromStdString(t.label));
        }
    }

  private:
    Make make_;
};

// Never fewer than 3, so that a small plot still asks for a usable scale: 600 pixels at 90 each
// give 6, while 50 pixels at 30 each give 1, raised to 3.
std::size_t room(int pixels, int perTick) {
    return static_cast<std::size_t>(std::max(3, pixels / perTick));
}

// A portrait's x read as a value: its units' key.
SeriesUnits keyAsValue(const SeriesUnits& u) {
    SeriesUnits x;
    x.valueFactor = u.keyFactor;
    x.valueOffset = u.keyOffset;
    x.valueUnit = u.keyUnit;
    return x;
}

}  // namespace

// Both tickers capture this object, so it must live as long as an axis may call them; as a child
// of the plot it is destroyed with it.
ChartScales::ChartScales(Chart& chart, Kind kind)
    : QObject(chart.plot()),
      chart_(chart),
      plot_(chart.plot()),
      kind_(kind),
      designedX_(designedOf(chart.plot()->xAxis)),
      designedY_(designedOf(chart.plot()->yAxis)),
      x_(new ScaleTicker(
          [this](double lower, double upper) { return scaleOf(true, lower, upper); })),
      y_(new ScaleTicker(
          [this](double lower, double upper) { return scaleOf(false, lower, upper); })) {}

ChartScales::Designed ChartScales::designedOf(const QCPAxis* axis) {
    return {axis->ticker(), axis->tickLabels(), axis->ticks(), axis->label()};
}

// The label has to go back too, since scaleOf overwrites it at each layout.
void ChartScales::restore(QCPAxis* axis, const Designed& designed) {
    axis->setTicker(designed.ticker);
    axis->setTickLabels(designed.tickLabels);
    axis->setTicks(designed.ticks);
    axis->setLabel(designed.label);
}

void ChartScales::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    if (!on) {
        restore(plot_->xAxis, designedX_);
        restore(plot_->yAxis, designedY_);
    } else {
        // No title is set here: the repaint below lays out the axes, and that runs scaleOf, which
        // writes it.
        plot_->xAxis->setTicker(x_);
        plot_->yAxis->setTicker(y_);
        plot_->xAxis->setTicks(true);
        plot_->yAxis->setTicks(true);
        plot_->xAxis->setTickLabels(timeNumbers_);
        plot_->yAxis->setTickLabels(true);
    }
    chart_.repaint();
}

void ChartScales::setTimeNumbers(bool shown) {
    timeNumbers_ = shown;
    // While the scales are off the choice is only remembered, and setOn applies it later. Nothing
    // is repainted here, so the change shows at the next replot.
    if (on_) plot_->xAxis->setTickLabels(shown);
}

// Both titles are those of the last layout, so they lag behind a change of range or data until the
// chart is drawn again.
QString ChartScales::timeTitle() const { return plot_->xAxis->label(); }
QString ChartScales::valueTitle() const { return plot_->yAxis->label(); }

const ChartSeries* ChartScales::readSeries() const {
    const auto& all = chart_.series();
    if (kind_ == Kind::Portrait) {
        for (const auto& s : all)
            if (s->count() > 0) return s.get();
        return nullptr;
    }
    // The top layer is the last series, so the search runs backwards past empty ones: of three
    // series with the last one empty, the second is read.
    for (auto s = all.rbegin(); s != all.rend(); ++s)
        if ((*s)->count() > 0) return s->get();
    return nullptr;
}

// Only the value units count, compared exactly; differing time units go unnoticed. Empty series
// are skipped, as they draw nothing that could be misread.
bool ChartScales::othersReadDifferently(const ChartSeries& read) const {
    const SeriesUnits& r = read.units();
    for (const auto& s : chart_.series()) {
        if (s.get() == &read || s->count() == 0) continue;
        const SeriesUnits& u = s->units();
        if (u.valueFactor != r.valueFactor || u.valueOffset != r.valueOffset ||
            u.valueUnit != r.valueUnit)
            return true;
    }
    return false;
}

AxisScale ChartScales::scaleOf(bool across, double lower, double upper) {
    QCPAxis* axis = across ? plot_->xAxis : plot_->yAxis;
    const ChartSeries* read = readSeries();
    // With no points there are no units to read: the empty scale leaves the axis without ticks,
    // and the old title is cleared.
    if (!read) {
        axis->setLabel(QString());
        return {};
    }
    const QCPAxisRect* rect = plot_->axisRect();
    const NumberFormat format = numberFormatFromLocale();
    const SeriesUnits& u = read->units();
    AxisScale scale;
    QString title;
    if (!across) {
        // Before the chart's first layout its plot area has no size yet: the chart's own then.
        const int height = rect->height() > 1 ? rect->height() : plot_->height();
        scale = valueScale(u, lower, upper, room(height, kPixelsPerValueTick), format);
        title = QString::fromStdString(u.valueUnit);
        // Curves that read differently share the axis of the top one, which the note names.
        if (kind_ == Kind::Time && othersReadDifferently(*read)) {
            const QString name = QString::fromStdString(read->title());
            title = title.isEmpty() ? translated("axis of %1").arg(name)
                                    : translated("%1, axis of %2").arg(title, name);
        }
    } else {
        const int width = rect->width() > 1 ? rect->width() : plot_->width();
        if (kind_ == Kind::Portrait) {
            const SeriesUnits key = keyAsValue(u);
            scale = valueScale(key, lower, upper, room(width, kPixelsPerTimeTick), format);
            title = QString::fromStdString(key.valueUnit);
        } else {
            scale = timeScale(u, lower, upper, room(width, kPixelsPerTimeTick), format);
            // The title follows the unit timeScale chose for this range, so zooming can change it.
            title = timeUnitTitle(scale.unit);
        }
        // An axis that hides its numbers hides its title as well.
        if (!timeNumbers_) title.clear();
    }
    axis->setLabel(title);
    return scale;
}

}  // namespace velkora::gui
