#include "views/five_schedules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "numerics/vkd.h"
#include "views/view_words.h"

namespace velkora {

namespace {

using C = FiveControl;

// The values of a curve that an animation reads once, in order. They are kept in blocks, and a
// block is freed as soon as the animation has passed it: the values still to be drawn and the
// points already on the chart together take little more memory than the chart's points alone.
// (A block is large enough to be given back to the system when freed.)
class ValuesAhead {
  public:
    explicit ValuesAhead(std::span<const double> values) : size_(values.size()) {
        for (std::size_t first = 0; first < size_; first += kBlock) {
            const auto from = values.begin() + static_cast<std::ptrdiff_t>(first);
            const auto to =
                values.begin() + static_cast<std::ptrdiff_t>(std::min(first + kBlock, size_));
            blocks_.emplace_back(from, to);
        }
    }

    std::size_t size() const { return size_; }
    // Value i as drawn, NaN at a gap; i lies beyond the freed blocks.
    double drawn(std::size_t i, const ValueScaling& scaling) const {
        const double v = blocks_[i / kBlock][i % kBlock];
        return std::isnan(v) ? v : scaling.drawn(v);
    }
    // Frees the blocks that lie wholly before value i.
    void releaseBefore(std::size_t i) {
        for (std::size_t b = released_; b < i / kBlock; ++b) std::vector<double>().swap(blocks_[b]);
        released_ = std::max(released_, i / kBlock);
    }

  private:
    static constexpr std::size_t kBlock = std::size_t{1} << 18;  // 2 MiB of values
    std::vector<std::vector<double>> blocks_;
    std::size_t size_ = 0;
    std::size_t released_ = 0;
};

// The sample the five columns start at together: the earliest first value.
std::size_t firstSampleOf(const FiveColumns& columns) {
    std::size_t first = static_cast<std::size_t>(-1);
    for (const auto& c : columns)
        if (c && !c->values.empty())
            first = std::min(first, c->samples.empty() ? 0 : c->samples[0]);
    return first;
}

}  // namespace

struct FiveSchedules::Slot {
    Series* series;
    ValuesAhead values;
    ValueScaling scaling;
};

std::string fiveLabelMessage(const std::string& name, const std::string& maximum) {
    return name + "\n" + name + " " + viewWords().max + " = " + maximum;
}

FiveSchedules::FiveSchedules(std::array<Series*, kFiveSlots> series) : series_(series) {}

FiveSchedules::~FiveSchedules() = default;

FiveControls FiveSchedules::beginConstruct() {
    FiveControls c;
    c.set({C::Construct, C::OtherConstructs, C::Selectors, C::Smoothing, C::Language}, false);
    return c;
}

FiveControls FiveSchedules::endControls() {
    FiveControls c;
    c.set({C::Construct, C::OtherConstructs, C::Selectors, C::Smoothing, C::Language}, true);
    c.set({C::Pause, C::Abort}, false);
    return c;
}

FiveOutcome FiveSchedules::construct(const FiveColumns& columns, Smoothing smoothing, int degree,
                                     const NumberFormat& format, int window, const TimeBase& time) {
    FiveOutcome out;
    if (std::none_of(columns.begin(), columns.end(), [](const auto& c) { return c.has_value(); })) {
        out.controls = endControls();
        return out;
    }
    out.chosen = true;
    releaseCurves();
    spline_ = smoothing == Smoothing::Spline;
    decimalSeparator_ = format.decimalSeparator;
    times_.clear();
    axis_ = {};
    axis_.first = HUGE_VAL;
    axis_.last = -HUGE_VAL;
    const std::size_t firstSample = firstSampleOf(columns);
    std::size_t longestCurve = 0;
    std::size_t longestColumn = 0;
    std::array<SeriesUnits, kFiveSlots> units;
    for (std::size_t k = 0; k < kFiveSlots; ++k) {
        series_[k]->clear();
        extents_[k].reset();
        if (!columns[k] || columns[k]->values.empty()) continue;
        const FiveColumn& column = *columns[k];
        ColumnSeries series{column.values, vkd::maxAbs(column.values), column.samples};
        TimedColumn timed = timedColumn(std::move(series), time, firstSample);
        Smoothed curve;
        if (smoothing == Smoothing::None)
            curve.values = std::move(timed.values);  // the column itself, not copied again
        else
            curve = smoothedColumn(smoothing, timed, degree, window);
        FiveSlotView& view = out.slots[k];
        view.used = true;
        view.name = column.name;
        const double maximum = vkd::max(column.values);
        view.maximum = formatGeneral(maximum, format);
        view.shortMaximum = formatSignificant(maximum, kShortMaximumDigits, format);
        const auto [max, min] = extremesPresent(curve.values);
        const ValueScaling scaling =
            valueScaling(normalisation_, std::max(std::abs(max), std::abs(min)), max, min);
        slots_.push_back({series_[k], ValuesAhead(curve.values), scaling});
        extents_[k] = ValueRange{min, max};
        units[k] = scaling.units();
        units[k].valueUnit = column.unit;
        units[k].name = column.name;
        const std::size_t samples = curve.values.size();
        if (!spline_ && timed.times.size() > times_.size()) times_ = timed.times;
        if (!spline_ && samples > 0 && timed.timed()) {
            const auto [earliest, latest] = timeRange(timed.times);
            axis_.first = std::min(axis_.first, earliest);
            axis_.last = std::max(axis_.last, latest);
            axis_.keyKind = timed.keyKind;
            axis_.fractionDigits = timed.fractionDigits;
        }
        longestCurve = std::max(longestCurve, curve.values.size());
        longestColumn = std::max(longestColumn, spline_ ? column.values.size() : samples);
    }
    if (slots_.empty()) {
        out.controls = endControls();
        return out;
    }
    // One time axis for all five charts, so that samples of the same time stand above one
    // another: it ends with the longest curve's last sample (the spline's point count).
    const double axisMaximum = static_cast<double>(spline_ ? longestCurve : longestColumn - 1);
    if (times_.empty()) {
        axis_.first = static_cast<double>(firstSample);
        axis_.last = axis_.first + axisMaximum;
    }
    axis_.length = axisMaximum;
    for (std::size_t k = 0; k < kFiveSlots; ++k) {
        if (!out.slots[k].used) continue;
        out.slots[k].axisMaximum = axisMaximum;
        if (spline_) {
            // Spline sub-point j lies at sample (j + 1) / 50.
            units[k].keyFactor = units[k].keyOffset = 1.0 / kSplinePointsPerInterval;
        } else {
            axis_.setKeyUnits(units[k]);
        }
        series_[k]->setUnits(units[k]);
    }
    cursor_ = CurveCursor(longestCurve, spline_ ? kSplineWholeIntervals : kPointByPoint,
                          ProgressShows::TicksBefore);
    out.animated = true;
    out.progressMaximum = static_cast<int>(longestColumn);
    out.controls.set({C::Pause, C::Abort}, true);
    return out;
}

FiveTick FiveSchedules::tick() {
    const bool running = animating();
    const CursorTick step = cursor_.advance();
    FiveTick t;
    t.step = {step.progress, step.finished};
    if (!running) return t;
    t.timeText = timeTextAt(step.first);
    for (Slot& slot : slots_) {
        const PointRange own = step.within(slot.values.size());
        if (times_.empty()) {
            slot.series->addYs(own.size(), [&slot, &own](std::size_t i) {
                return slot.values.drawn(own.first + i, slot.scaling);
            });
        } else {
            slot.series->addPoints(own.size(), [this, &slot, &own](std::size_t i) {
                const std::size_t k = own.first + i;
                return Point{axis_.x(times_[k]), slot.values.drawn(k, slot.scaling)};
            });
        }
        slot.values.releaseBefore(own.end);
    }
    if (step.finished) releaseCurves();
    return t;
}

FiveControls FiveSchedules::abort() {
    if (!animating()) return {};
    cursor_.stop();
    releaseCurves();
    for (Series* series : series_) series->clear();
    extents_ = {};
    return endControls();
}

void FiveSchedules::releaseCurves() { slots_.clear(); }

std::string FiveSchedules::timeTextAt(std::size_t point) const {
    if (times_.empty()) return velkora::timeTextAt(point, spline_);
    return elapsedTimeText(times_[std::min(point, times_.size() - 1)] - axis_.first,
                           decimalSeparator_);
}

}  // namespace velkora
