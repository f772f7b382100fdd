#include "views/chart_scales.h"

#include <QCoreApplication>

#include "views/axis_scale.h"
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
    return {};
}

void showScale(QCPAxisTickerText& ticker, const AxisScale& scale) {
    QMap<double, QString> ticks;
    for (const AxisTick& t : scale.ticks) ticks.insert(t.at, QString::fromStdString(t.label));
    ticker.setTicks(ticks);
}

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

ChartScales::ChartScales(Chart& chart, Kind kind)
    : QObject(chart.plot()),
      chart_(chart),
      plot_(chart.plot()),
      kind_(kind),
      designedX_(designedOf(chart.plot()->xAxis)),
      designedY_(designedOf(chart.plot()->yAxis)),
      x_(new QCPAxisTickerText),
      y_(new QCPAxisTickerText) {
    connect(plot_, &QCustomPlot::beforeReplot, this, [this] {
        if (on_) relabel();
    });
}

ChartScales::Designed ChartScales::designedOf(const QCPAxis* axis) {
    return {axis->ticker(), axis->tickLabels(), axis->ticks(), axis->label()};
}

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
        plot_->xAxis->setTicker(x_);
        plot_->yAxis->setTicker(y_);
        plot_->xAxis->setTicks(true);
        plot_->yAxis->setTicks(true);
        plot_->xAxis->setTickLabels(timeNumbers_);
        plot_->yAxis->setTickLabels(true);
        relabel();
    }
    chart_.repaint();
}

void ChartScales::setTimeNumbers(bool shown) {
    timeNumbers_ = shown;
    if (on_) plot_->xAxis->setTickLabels(shown);
}

QString ChartScales::timeTitle() const { return plot_->xAxis->label(); }
QString ChartScales::valueTitle() const { return plot_->yAxis->label(); }

const ChartSeries* ChartScales::readSeries() const {
    const auto& all = chart_.series();
    if (kind_ == Kind::Portrait) {
        for (const auto& s : all)
            if (s->count() > 0) return s.get();
        return nullptr;
    }
    for (auto s = all.rbegin(); s != all.rend(); ++s)
        if ((*s)->count() > 0) return s->get();
    return nullptr;
}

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

void ChartScales::relabel() {
    const ChartSeries* read = readSeries();
    const QCPAxisRect* rect = plot_->axisRect();
    const NumberFormat format = numberFormatFromLocale();
    AxisScale across, up;
    QString acrossTitle, upTitle;
    if (read) {
        const SeriesUnits& u = read->units();
        const QCPRange x = plot_->xAxis->range(), y = plot_->yAxis->range();
        // Before the chart's first layout its plot area has no size yet: the chart's own then.
        const int width = rect->width() > 1 ? rect->width() : plot_->width();
        const int height = rect->height() > 1 ? rect->height() : plot_->height();
        up = valueScale(u, y.lower, y.upper, room(height, kPixelsPerValueTick), format);
        upTitle = QString::fromStdString(u.valueUnit);
        if (kind_ == Kind::Portrait) {
            const SeriesUnits key = keyAsValue(u);
            across = valueScale(key, x.lower, x.upper, room(width, kPixelsPerTimeTick), format);
            acrossTitle = QString::fromStdString(key.valueUnit);
        } else {
            across = timeScale(u, x.lower, x.upper, room(width, kPixelsPerTimeTick), format);
            acrossTitle = timeUnitTitle(across.unit);
            // Curves that read differently share the axis of the top one, which the note names.
            if (othersReadDifferently(*read)) {
                const QString title = QString::fromStdString(read->title());
                upTitle = upTitle.isEmpty() ? translated("axis of %1").arg(title)
                                            : translated("%1, axis of %2").arg(upTitle, title);
            }
        }
    }
    showScale(*x_, across);
    showScale(*y_, up);
    plot_->xAxis->setLabel(timeNumbers_ ? acrossTitle : QString());
    plot_->yAxis->setLabel(upTitle);
}

}  // namespace velkora::gui
