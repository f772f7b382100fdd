// The Schedule view's layers and its animation state: which slot the next curve goes to, what
// each animation tick draws, how undo, redo and clear change the layers and the project
// record, and which controls each step enables or disables.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/column_series.h"
#include "data/number_format.h"
#include "views/animation.h"
#include "views/control_states.h"
#include "views/curve_cursor.h"
#include "views/normalisation.h"
#include "views/schedule_curve.h"
#include "views/series.h"
#include "views/view_board.h"

namespace velkora {

inline constexpr int kScheduleSlots = 6;

// The controls the Schedule view acts on.
enum class ScheduleControl {
    Construct,       // the Schedule's "Construct"
    AnimateBox,      // "Animate:"
    Pause,           // "Stop"/"Start"
    Abort,           // "Abort"
    Smoothing,       // the three smoothing buttons
    Degree,          // the LSM degree up-down
    Derivative,      // "Derivative"
    Clear,           // "Clear"
    Undo,            // "Undo"
    Redo,            // "Redo"
    Language,        // the Options window's language group
    SaveProject,     // "Save project"
    PhaseConstruct,  // the Phase portrait's "Construct": offered back or withdrawn
    Count
};
using ScheduleControls = ControlStates<ScheduleControl>;

// The smoothing controls as the checked smoothing allows them: the degree for LSM and S-G, the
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
    bool drawn = false;  // a layer was drawn or is being animated; info describes it
    ConstructInfo info;
    bool animated = false;  // the layer is drawn by ticks from now on
    ScheduleControls controls;
};

struct ScheduleTick {
    AnimationStep step;
    std::string timeText;  // "T= ... s." at the point drawn
};

class ScheduleLayers final : public BoardMember {
  public:
    // The series of the six slots, in slot order.
    explicit ScheduleLayers(std::array<Series*, kScheduleSlots> slots);

    int layerCount() const { return layerCount_; }
    // Running or paused: a layer is being drawn by ticks.
    bool animating() const override { return cursor_.running(); }
    bool hasRoom() const override { return layerCount_ < kScheduleSlots; }
    // The most recent construction, which Redo repeats.
    const std::optional<ScheduleChoice>& last() const { return last_; }
    bool canRedo() const { return last_.has_value() && !animating() && hasRoom(); }
    // How the next constructions are drawn.
    void setNormalisation(Normalisation n) { normalisation_ = n; }
    Normalisation normalisation() const { return normalisation_; }
    // The constructions of the layers on the chart, in slot order (the one being animated
    // included), so that they can be drawn again.
    std::vector<ScheduleChoice> layerChoices() const;
    // The values the layers drawn from their range or as measured span, in their units;
    // nothing while there is none.
    std::optional<ValueRange> valueExtent() const;

    // Construct, before the column is read; nothing happens (nullopt) while an animation runs
    // or every slot is full, since a new layer has nowhere to go.
    std::optional<ScheduleControls> beginConstruct() const;
    // The column could not be read: the controls come back, nothing is drawn or recorded.
    static ScheduleControls columnRejected(Smoothing checked);
    // Construct once the column is read (nullopt: it held no number). Smooths the column as
    // chosen, makes it the construction Redo repeats, draws it into the next free slot at once
    // or (animate) keeps it for the ticks that follow, and records it once a data base is open.
    // Throws std::logic_error when there is no free slot.
    // The column's samples lie at the times of the time base.
    ConstructOutcome construct(const ScheduleChoice& choice, std::optional<ColumnSeries> column,
                               bool animate, ProjectRecordRef record, const NumberFormat& format,
                               const TimeBase& time = {});

    // One animation tick: draws the next point (the next 49 spline points), and on the last
    // tick counts the layer. Its time label is the elapsed time of the point drawn.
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
    ConstructInfo remember(const ScheduleChoice& choice, const ScheduleCurve& curve,
                           const NumberFormat& format);
    ScheduleControls drawLayer(const ScheduleChoice& choice, ScheduleCurve curve,
                               const std::string& unit, bool animate);
    static ScheduleControls record(const ScheduleChoice& choice, ProjectRecordRef record,
                                   bool animated);
    void emptySlot(int slot);

    std::array<Series*, kScheduleSlots> slots_;
    int layerCount_ = 0;
    std::shared_ptr<const ScheduleCurveModel> animated_;  // the curve being animated
    CurveCursor cursor_;                                  // running while a layer is animated
    std::optional<ScheduleChoice> last_;
    Normalisation normalisation_ = Normalisation::Magnitude;
    // Of each slot that holds a layer: its construction and its values' extremes, when its
    // normalisation took them.
    struct Drawn {
        ScheduleChoice choice;
        std::optional<ValueRange> extent;
    };
    std::array<std::optional<Drawn>, kScheduleSlots> drawn_;
    char decimalSeparator_ = '.';  // of the time labels
};

}  // namespace velkora
