#include "views/schedule_layers.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "views/local_smoothing.h"
#include "views/view_words.h"

namespace velkora {

namespace {

using C = ScheduleControl;

// The time labels count two samples per second.
constexpr std::size_t kSamplesPerSecond = 2;

void removeLastLines(std::vector<std::string>& lines, std::size_t n) {
    lines.resize(lines.size() - std::min(n, lines.size()));
}

}  // namespace

ScheduleControls smoothingControlsFor(Smoothing checked) {
    ScheduleControls c;
    c[C::Smoothing] = true;
    c[C::Degree] = usesDegree(checked);
    c[C::Derivative] = checked != Smoothing::None;
    return c;
}

ScheduleLayers::ScheduleLayers(std::array<Series*, kScheduleSlots> slots) : slots_(slots) {}

std::optional<ScheduleControls> ScheduleLayers::beginConstruct() const {
    if (animating() || !hasRoom()) return std::nullopt;
    ScheduleControls c;
    c.set({C::Clear, C::Degree, C::Smoothing, C::Derivative}, false);
    return c;
}

ScheduleControls ScheduleLayers::columnRejected(Smoothing checked) {
    ScheduleControls c = smoothingControlsFor(checked);
    c.set({C::Language, C::Clear}, true);
    return c;
}

ConstructOutcome ScheduleLayers::construct(const ScheduleChoice& choice,
                                           std::optional<ColumnSeries> column, bool animate,
                                           ProjectRecordRef record, const NumberFormat& format,
                                           const TimeBase& time) {
    ConstructOutcome out;
    if (!column) {
        out.controls = columnRejected(choice.smoothing);
        return out;
    }
    decimalSeparator_ = format.decimalSeparator;
    const std::string unit = column->unit;
    ScheduleCurve curve =
        scheduleCurve(choice.smoothing, choice.derivative, timedColumn(std::move(*column), time),
                      choice.degree, choice.window, normalisation_);
    out.info = remember(choice, curve, format);
    out.controls = drawLayer(choice, std::move(curve), unit, animate);
    out.controls.then(ScheduleLayers::record(choice, record, animate));
    out.drawn = true;
    out.animated = animate;
    return out;
}

ConstructInfo ScheduleLayers::remember(const ScheduleChoice& choice, const ScheduleCurve& curve,
                                       const NumberFormat& format) {
    ConstructInfo info;
    info.progressMaximum = static_cast<int>(curve.sampleCount);
    info.durationText =
        curve.timed()
            ? elapsedTimeText(curve.axis.last - curve.axis.first, format.decimalSeparator)
            : durationText(curve.sampleCount > 0 ? (curve.sampleCount - 1) / kSamplesPerSecond : 0);
    info.maximumText = maximumText(choice.columnName, curve.columnMax, format);
    last_ = choice;
    return info;
}

ScheduleControls ScheduleLayers::drawLayer(const ScheduleChoice& choice, ScheduleCurve curve,
                                           const std::string& unit, bool animate) {
    if (animating() || !hasRoom()) throw std::logic_error("The Schedule chart has no free layer.");
    const auto slot = static_cast<std::size_t>(layerCount_);
    Series& series = *slots_[slot];
    series.setTitle(scheduleTitle(choice));
    SeriesUnits units = curve.units();
    units.valueUnit =
        curveUnit(unit, choice.derivative && choice.smoothing != Smoothing::None, units.keyKind);
    series.setUnits(units);
    drawn_[slot] = Drawn{choice, std::nullopt};
    if (curve.scaling.kind != Normalisation::Magnitude)
        drawn_[slot]->extent = ValueRange{curve.scaling.min, curve.scaling.max};
    const CursorPace pace = curve.isSpline() ? kSplineByInterval : kPointByPoint;
    const std::size_t points = curve.pointCount;
    auto model = std::make_shared<const ScheduleCurveModel>(std::move(curve));
    ScheduleControls c;
    if (animate) {
        animated_ = std::move(model);
        cursor_ = CurveCursor(points, pace, ProgressShows::TicksRun);
        c.set({C::Construct, C::AnimateBox, C::Undo, C::Redo}, false);
        c.set({C::Pause, C::Abort}, true);
        return c;
    }
    series.addCurve(model, 0, points);
    ++layerCount_;
    if (!hasRoom()) c.set({C::Construct, C::Redo}, false);
    c.set({C::Clear, C::Language}, true);
    c.then(smoothingControlsFor(choice.smoothing));
    return c;
}

ScheduleControls ScheduleLayers::record(const ScheduleChoice& choice, ProjectRecordRef record,
                                        bool animated) {
    if (record.dbOpened) {
        for (std::string& line : scheduleRecordLines(choice)) record.lines.push_back(line);
    }
    ScheduleControls c;
    c[C::SaveProject] = true;
    if (!animated) c[C::Undo] = true;  // an animated layer can be undone once it is finished
    return c;
}

ScheduleTick ScheduleLayers::tick() {
    const bool animating = cursor_.running();
    const CursorTick step = cursor_.advance();
    ScheduleTick t;
    t.step = {step.progress, step.finished};
    if (!animating) return t;
    const ScheduleCurve& curve = animated_->curve();
    t.timeText = curve.timed() ? elapsedTimeText(curve.elapsedAt(step.first), decimalSeparator_)
                               : timeTextAt(step.first, curve.isSpline());
    slots_[static_cast<std::size_t>(layerCount_)]->addCurve(animated_, step.first, step.end);
    if (step.finished) {
        ++layerCount_;
        animated_.reset();
    }
    return t;
}

ScheduleControls ScheduleLayers::endOfAnimation(Smoothing checked) const {
    ScheduleControls c = smoothingControlsFor(checked);
    c.set({C::AnimateBox, C::Construct, C::PhaseConstruct, C::Clear, C::Language}, true);
    c.set({C::Pause, C::Abort}, false);
    if (layerCount_ != kScheduleSlots) c[C::Redo] = true;
    return c;
}

ScheduleControls ScheduleLayers::layerFinished() const {
    ScheduleControls c;
    c[C::Undo] = true;
    if (!hasRoom()) c[C::Construct] = false;
    return c;
}

ScheduleControls ScheduleLayers::abort(ProjectRecordRef record) {
    ScheduleControls c;
    if (!animating()) return c;
    cursor_.stop();
    animated_.reset();
    emptySlot(layerCount_);
    if (record.dbOpened) removeLastLines(record.lines, 4);
    c[C::Undo] = layerCount_ > 0;
    if (layerCount_ == 0) c[C::Clear] = false;
    return c;
}

ScheduleControls ScheduleLayers::undo(ProjectRecordRef record) {
    ScheduleControls c;
    if (animating() || layerCount_ == 0) return c;
    --layerCount_;
    emptySlot(layerCount_);
    if (record.dbOpened) removeLastLines(record.lines, 4);
    c[C::Construct] = true;
    if (layerCount_ == 0) c.set({C::Undo, C::Clear}, false);
    c[C::Redo] = true;
    return c;
}

ScheduleControls ScheduleLayers::clear(std::vector<std::string>& record) {
    ScheduleControls c;
    if (animating()) return c;
    for (int slot = layerCount_ - 1; slot >= 0; --slot) emptySlot(slot);
    layerCount_ = 0;
    record.clear();
    c[C::Construct] = true;
    c.set({C::Clear, C::SaveProject, C::Undo, C::Redo}, false);
    return c;
}

ScheduleControls ScheduleLayers::redoDone() {
    ScheduleControls c;
    c[C::Redo] = false;
    return c;
}

std::vector<ScheduleChoice> ScheduleLayers::layerChoices() const {
    std::vector<ScheduleChoice> choices;
    for (const std::optional<Drawn>& d : drawn_)
        if (d) choices.push_back(d->choice);
    return choices;
}

std::optional<ValueRange> ScheduleLayers::valueExtent() const {
    std::optional<ValueRange> extent;
    for (const std::optional<Drawn>& d : drawn_) {
        if (!d || !d->extent) continue;
        if (!extent) extent = d->extent;
        extent->lower = std::min(extent->lower, d->extent->lower);
        extent->upper = std::max(extent->upper, d->extent->upper);
    }
    return extent;
}

void ScheduleLayers::emptySlot(int slot) {
    drawn_[static_cast<std::size_t>(slot)].reset();
    slots_[static_cast<std::size_t>(slot)]->clear();
    slots_[static_cast<std::size_t>(slot)]->setTitle(" ");
}

}  // namespace velkora
