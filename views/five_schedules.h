// The "5 Schedules" view: up to five columns on five stacked charts that grow together, tick
// by tick, along one point index. Each slot draws its column raw, smoothed by least squares or
// by the spline (one choice for all), mapped from its own minimum and maximum onto -1..1, and
// names the column and its largest raw value in its two labels. The drawing is always
// animated; this class decides what each step draws and which controls it enables.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/number_format.h"
#include "views/animation.h"
#include "views/control_states.h"
#include "views/curve_cursor.h"
#include "views/normalisation.h"
#include "views/schedule_curve.h"
#include "views/series.h"
#include "views/view_board.h"

namespace velkora {

inline constexpr std::size_t kFiveSlots = 5;

// The column a slot takes: the selector's text and the column's values; no values when the
// column holds no number (its chart stays empty).
struct FiveColumn {
    std::string name;
    Samples values;
    std::vector<std::size_t> samples = {};  // the sample of each value, where it has gaps
    std::string unit = {};                  // the column's unit; empty when unknown
};
// One entry per slot, top to bottom; nullopt where the selector names no column.
using FiveColumns = std::array<std::optional<FiveColumn>, kFiveSlots>;

// The controls the view acts on.
enum class FiveControl {
    Construct,        // this tab's "Construct"
    OtherConstructs,  // the other tabs' Construct buttons: offered back or withdrawn
    Selectors,        // the five column selectors
    Smoothing,        // the three smoothing buttons
    Pause,            // "Stop"/"Start"
    Abort,            // "Abort"
    Language,         // the Options window's language group
    Count
};
using FiveControls = ControlStates<FiveControl>;

// What a slot's labels and chart show once a construction has begun.
struct FiveSlotView {
    bool used = false;         // the slot took a column (its chart shows the time grid)
    std::string name;          // the name label: the column's name
    std::string maximum;       // the raw column's largest value in the general format
    std::string shortMaximum;  // the same to four significant digits, where that is too wide
    // The time axis ends here, the same for every used slot: the longest column's last sample,
    // or the longest spline's point count.
    double axisMaximum = 0;
};

struct FiveOutcome {
    bool chosen = false;    // some slot names a column: the charts and labels were emptied
    bool animated = false;  // the ticks draw from now on; false when no slot took a column
    std::array<FiveSlotView, kFiveSlots> slots;
    int progressMaximum = 0;  // the longest column's count
    FiveControls controls;
};

struct FiveTick {
    AnimationStep step;
    std::string timeText;  // "T= ... s." at the first point of the tick
};

inline constexpr int kShortMaximumDigits = 4;

// The text shown when a slot's name or maximum label is clicked: the name on the first line,
// then the name, " max = " and the maximum.
std::string fiveLabelMessage(const std::string& name, const std::string& maximum);

class FiveSchedules final : public BoardMember {
  public:
    // The drawing series of the five charts, top to bottom.
    explicit FiveSchedules(std::array<Series*, kFiveSlots> series);
    ~FiveSchedules();

    // Running or paused.
    bool animating() const override { return cursor_.running(); }
    // The running (or last) animation draws spline intervals.
    bool splineMode() const { return spline_; }

    // Construct, before the columns are read: everything a construction may change waits.
    static FiveControls beginConstruct();
    // The end of an animation (its last tick or an abort), or of a construction that draws
    // nothing: the controls come back. The curves and the labels keep what they show.
    static FiveControls endControls();

    // Empties the five curves and starts drawing the slots whose column has values: one point
    // on every used chart per tick, or one whole spline interval, until the longest curve is
    // drawn. Without a column named in any slot nothing changes; when none of the named
    // columns has values, the charts stay empty. In both cases the controls come back.
    // window: the window of a local smoothing (views/local_smoothing.h). The columns' samples
    // lie at the times of the time base: the charts share one time axis from the earliest
    // sample to the latest, and a gap breaks a line.
    FiveOutcome construct(const FiveColumns& columns, Smoothing smoothing, int degree,
                          const NumberFormat& format, int window = kDefaultSmoothingWindow,
                          const TimeBase& time = {});
    // One animation tick. Each curve stops where its own points end.
    FiveTick tick();
    // Ends a running or paused animation and empties the five curves; nothing otherwise.
    FiveControls abort();
    // How the next constructions are drawn: from each curve's range as designed, by its
    // largest magnitude, or as measured.
    void setNormalisation(Normalisation n) { normalisation_ = n; }
    // The values slot k's curve spans, while it is drawn; nothing for an unused slot.
    std::optional<ValueRange> extent(std::size_t k) const { return extents_[k]; }

  private:
    struct Slot;
    void releaseCurves();
    std::string timeTextAt(std::size_t point) const;

    std::array<Series*, kFiveSlots> series_;
    std::vector<Slot> slots_;  // the curves being drawn, of the used slots
    CurveCursor cursor_;       // running while the view animates
    bool spline_ = false;
    Normalisation normalisation_ = Normalisation::Range;
    std::array<std::optional<ValueRange>, kFiveSlots> extents_;
    TimeAxis axis_;              // the drawn time of the five charts
    std::vector<double> times_;  // the time of each point index; empty: the sample index
    char decimalSeparator_ = '.';
};

}  // namespace velkora
