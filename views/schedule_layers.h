// The Schedule view's layers and its animation state: which slot the next curve goes to, what
// each animation tick draws, how undo, redo and clear change the layers and the project
// record, and which controls each step enables or disables.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/number_format.h"
#include "views/animation.h"
#include "views/schedule_curve.h"
#include "views/series.h"

namespace velkora {

inline constexpr int kScheduleSlots = 6;

// Enabled states of the controls the Schedule view acts on. A field left empty is not changed
// by the step that produced it.
struct ScheduleControls {
    std::optional<bool> construct;       // the Schedule's "Construct"
    std::optional<bool> animateBox;      // "Animate:"
    std::optional<bool> pause;           // "Stop"/"Start"
    std::optional<bool> abort;           // "Abort"
    std::optional<bool> smoothing;       // the three smoothing buttons
    std::optional<bool> degree;          // the LSM degree up-down
    std::optional<bool> derivative;      // "Derivative"
    std::optional<bool> clear;           // "Clear"
    std::optional<bool> undo;            // "Undo"
    std::optional<bool> redo;            // "Redo"
    std::optional<bool> language;        // the Options window's language group
    std::optional<bool> saveProject;     // "Save project"
    std::optional<bool> phaseConstruct;  // the Phase portrait's "Construct"

    // These states followed by the ones later sets.
    ScheduleControls& then(const ScheduleControls& later);
    friend bool operator==(const ScheduleControls&, const ScheduleControls&) = default;
};

// The smoothing controls as the checked smoothing allows them: the degree only for LSM, the
// derivative box for any smoothing but "No".
ScheduleControls smoothingControlsFor(Smoothing checked);

// The project record: the lines of the constructions, kept only once a data base is open.
struct ProjectRecordRef {
    std::vector<std::string>& lines;
    bool dbOpened;
};

// What the info labels and the progress bar show for a construction.
struct ConstructInfo {
    int progressMaximum = 0;
    std::string durationText;  // "T= ... s." for the whole curve
    std::string maximumText;   // column name, " max= " and the raw column's maximum
};

struct ConstructOutcome {
    ConstructInfo info;
    bool animated = false;  // the layer is drawn by ticks from now on
    ScheduleControls controls;
};

struct ScheduleTick {
    AnimationStep step;
    std::string timeText;  // "T= ... s." at the point drawn
};

class ScheduleLayers {
  public:
    // The series of the six slots, in slot order.
    explicit ScheduleLayers(std::array<Series*, kScheduleSlots> slots);

    int layerCount() const { return layerCount_; }
    // Running or paused: a layer is being drawn by ticks.
    bool animating() const { return animating_; }
    // The most recent construction, which Redo repeats.
    const std::optional<ScheduleChoice>& last() const { return last_; }
    bool canRedo() const {
        return last_.has_value() && !animating_ && layerCount_ < kScheduleSlots;
    }

    // Construct, before the column is read; nothing happens (nullopt) while an animation runs
    // or every slot is full, since a new layer has nowhere to go.
    std::optional<ScheduleControls> beginConstruct() const;
    // The column held no number: the controls come back, nothing is drawn or recorded.
    static ScheduleControls columnRejected(Smoothing checked);
    // A whole construction: remember, drawLayer and record in that order.
    ConstructOutcome construct(const ScheduleChoice& choice, ScheduleCurve curve, bool animate,
                               ProjectRecordRef record, const NumberFormat& format);
    // The texts that describe the construction; it becomes the one Redo repeats.
    ConstructInfo remember(const ScheduleChoice& choice, const ScheduleCurve& curve,
                           const NumberFormat& format);
    // Titles the next free slot and draws the curve into it at once, or (animate) keeps the
    // curve for the ticks that follow. Throws std::logic_error when there is no free slot.
    ScheduleControls drawLayer(const ScheduleChoice& choice, ScheduleCurve curve, bool animate);
    // Appends the construction's lines to the record (once a data base is open).
    static ScheduleControls record(const ScheduleChoice& choice, ProjectRecordRef record,
                                   bool animated);

    // One animation tick: draws the next point (the next 49 spline points), and on the last
    // tick counts the layer.
    ScheduleTick tick();
    // What the end of an animation (last tick or abort) enables and disables.
    ScheduleControls endOfAnimation(Smoothing checked) const;
    // After End of animation on the last tick: the finished layer can be undone.
    ScheduleControls layerFinished() const;
    // Removes the partly drawn layer and its record lines; runs after End of animation.
    ScheduleControls abort(ProjectRecordRef record);

    ScheduleControls undo(ProjectRecordRef record);
    ScheduleControls clear(std::vector<std::string>& record);
    // Redo disables itself once it has run the construction.
    static ScheduleControls redoDone();

  private:
    void emptySlot(int slot);
    void drawAtOnce(Series& series, const ScheduleCurve& curve);

    std::array<Series*, kScheduleSlots> slots_;
    int layerCount_ = 0;
    bool animating_ = false;
    ScheduleCurve animated_;     // the curve being animated, with its own array and scale
    std::size_t nextIndex_ = 0;  // index of the next point a tick draws
    int ticksRun_ = 0;
    std::optional<ScheduleChoice> last_;
};

}  // namespace velkora
