#include "views/schedule_layers.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace velkora {

namespace {

// A spline tick draws one sample interval of 50 sub-points but its last one.
constexpr std::size_t kSplinePointsPerTick = 49;

void override(std::optional<bool>& field, const std::optional<bool>& later) {
    if (later) field = later;
}

void removeLastLines(std::vector<std::string>& lines, std::size_t n) {
    lines.resize(lines.size() - std::min(n, lines.size()));
}

}  // namespace

ScheduleControls& ScheduleControls::then(const ScheduleControls& later) {
    override(construct, later.construct);
    override(animateBox, later.animateBox);
    override(pause, later.pause);
    override(abort, later.abort);
    override(smoothing, later.smoothing);
    override(degree, later.degree);
    override(derivative, later.derivative);
    override(clear, later.clear);
    override(undo, later.undo);
    override(redo, later.redo);
    override(language, later.language);
    override(saveProject, later.saveProject);
    override(phaseConstruct, later.phaseConstruct);
    return *this;
}

ScheduleControls smoothingControlsFor(Smoothing checked) {
    ScheduleControls c;
    c.smoothing = true;
    c.degree = checked == Smoothing::Lsm;
    c.derivative = checked != Smoothing::None;
    return c;
}

ScheduleLayers::ScheduleLayers(std::array<Series*, kScheduleSlots> slots) : slots_(slots) {}

std::optional<ScheduleControls> ScheduleLayers::beginConstruct() const {
    if (animating_ || layerCount_ >= kScheduleSlots) return std::nullopt;
    ScheduleControls c;
    c.clear = false;
    c.degree = false;
    c.smoothing = false;
    c.derivative = false;
    return c;
}

ScheduleControls ScheduleLayers::columnRejected(Smoothing checked) {
    ScheduleControls c = smoothingControlsFor(checked);
    c.language = true;
    c.clear = true;
    return c;
}

ConstructOutcome ScheduleLayers::construct(const ScheduleChoice& choice, ScheduleCurve curve,
                                           bool animate, ProjectRecordRef record,
                                           const NumberFormat& format) {
    ConstructOutcome out;
    out.info = remember(choice, curve, format);
    out.controls = drawLayer(choice, std::move(curve), animate);
    out.controls.then(ScheduleLayers::record(choice, record, animate));
    out.animated = animate;
    return out;
}

ConstructInfo ScheduleLayers::remember(const ScheduleChoice& choice, const ScheduleCurve& curve,
                                       const NumberFormat& format) {
    ConstructInfo info;
    info.progressMaximum = static_cast<int>(curve.sampleCount);
    info.durationText = durationText(curve.sampleCount > 0 ? (curve.sampleCount - 1) / 2 : 0);
    info.maximumText = choice.columnName + " max= " + formatGeneral(curve.columnMax, format);
    last_ = choice;
    return info;
}

ScheduleControls ScheduleLayers::drawLayer(const ScheduleChoice& choice, ScheduleCurve curve,
                                           bool animate) {
    if (animating_ || layerCount_ >= kScheduleSlots)
        throw std::logic_error("The Schedule chart has no free layer.");
    Series& series = *slots_[static_cast<std::size_t>(layerCount_)];
    series.setTitle(scheduleTitle(choice));
    ScheduleControls c;
    if (animate) {
        animated_ = std::move(curve);
        nextIndex_ = 0;
        ticksRun_ = 0;
        animating_ = true;
        c.construct = false;
        c.animateBox = false;
        c.undo = false;
        c.redo = false;
        c.pause = true;
        c.abort = true;
        return c;
    }
    drawAtOnce(series, curve);
    ++layerCount_;
    if (layerCount_ > 5) {
        c.construct = false;
        c.redo = false;
    }
    c.clear = true;
    c.language = true;
    c.then(smoothingControlsFor(choice.smoothing));
    return c;
}

ScheduleControls ScheduleLayers::record(const ScheduleChoice& choice, ProjectRecordRef record,
                                        bool animated) {
    if (record.dbOpened) {
        for (std::string& line : scheduleRecordLines(choice)) record.lines.push_back(line);
    }
    ScheduleControls c;
    c.saveProject = true;
    if (!animated) c.undo = true;  // an animated layer can be undone once it is finished
    return c;
}

void ScheduleLayers::drawAtOnce(Series& series, const ScheduleCurve& curve) {
    series.addPoints(curve.pointCount, [&curve](std::size_t k) { return curve.point(k); });
}

ScheduleTick ScheduleLayers::tick() {
    ScheduleTick t;
    if (!animating_) return t;
    Series& series = *slots_[static_cast<std::size_t>(layerCount_)];
    const std::size_t k = nextIndex_;
    std::size_t index = k;  // where the index stands after this tick's points
    if (animated_.spline) {
        t.timeText = durationText(k / 100);
        index = k + kSplinePointsPerTick;
        const std::size_t end = std::min(index, animated_.pointCount);
        for (std::size_t i = k; i < end; ++i) series.add(animated_.x(i), animated_.y(i));
    } else {
        t.timeText = durationText(k / 2);
        if (k < animated_.pointCount) series.add(animated_.x(k), animated_.y(k));
    }
    t.step.progress = ++ticksRun_;
    if (index + 1 >= animated_.pointCount) {
        ++layerCount_;
        animating_ = false;
        animated_ = {};
        t.step.finished = true;
    }
    nextIndex_ = index + 1;
    return t;
}

ScheduleControls ScheduleLayers::endOfAnimation(Smoothing checked) const {
    ScheduleControls c = smoothingControlsFor(checked);
    c.animateBox = true;
    c.construct = true;
    c.phaseConstruct = true;
    c.clear = true;
    c.language = true;
    c.pause = false;
    c.abort = false;
    if (layerCount_ != kScheduleSlots) c.redo = true;
    return c;
}

ScheduleControls ScheduleLayers::layerFinished() const {
    ScheduleControls c;
    c.undo = true;
    if (layerCount_ == kScheduleSlots) c.construct = false;
    return c;
}

ScheduleControls ScheduleLayers::abort(ProjectRecordRef record) {
    ScheduleControls c;
    if (!animating_) return c;
    animating_ = false;
    animated_ = {};
    emptySlot(layerCount_);
    if (record.dbOpened) removeLastLines(record.lines, 4);
    c.undo = layerCount_ > 0;
    if (layerCount_ == 0) c.clear = false;
    return c;
}

ScheduleControls ScheduleLayers::undo(ProjectRecordRef record) {
    ScheduleControls c;
    if (animating_ || layerCount_ == 0) return c;
    --layerCount_;
    emptySlot(layerCount_);
    if (record.dbOpened) removeLastLines(record.lines, 4);
    c.construct = true;
    if (layerCount_ == 0) {
        c.undo = false;
        c.clear = false;
    }
    c.redo = true;
    return c;
}

ScheduleControls ScheduleLayers::clear(std::vector<std::string>& record) {
    ScheduleControls c;
    if (animating_) return c;
    for (int slot = layerCount_ - 1; slot >= 0; --slot) emptySlot(slot);
    layerCount_ = 0;
    record.clear();
    c.construct = true;
    c.clear = false;
    c.saveProject = false;
    c.undo = false;
    c.redo = false;
    return c;
}

ScheduleControls ScheduleLayers::redoDone() {
    ScheduleControls c;
    c.redo = false;
    return c;
}

void ScheduleLayers::emptySlot(int slot) {
    slots_[static_cast<std::size_t>(slot)]->clear();
    slots_[static_cast<std::size_t>(slot)]->setTitle(" ");
}

}  // namespace velkora
