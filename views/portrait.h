// The two portrait views: the Phase portrait (a smoothed column against its derivative) and
// the Pseudo-phase portrait (one smoothed column against another). Both draw a trajectory in
// the square -1..1 with optional companion curves against the point index, at once or tick by
// tick; one class serves both, the kind deciding the few places where they differ.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/column_series.h"
#include "data/number_format.h"
#include "numerics/delay_search.h"
#include "numerics/samples.h"
#include "views/animation.h"
#include "views/control_states.h"
#include "views/curve_cursor.h"
#include "views/normalisation.h"
#include "views/schedule_curve.h"
#include "views/series.h"
#include "views/view_board.h"

namespace velkora {

enum class PortraitKind { Phase, PseudoPhase };

// The Pseudo-phase portrait's delay embedding: Y is X itself, `samples` later.
struct PortraitDelay {
    bool on = false;
    bool automatic = false;  // found from the column at each Construct ("Auto")
    int samples = 1;
    // The delay in seconds of the data base's time base, when the user gives it so (samples is
    // then the nearest whole number of samples); 0 when it is given in samples.
    double seconds = 0;
    friend bool operator==(const PortraitDelay&, const PortraitDelay&) = default;
};

// The whole number of samples nearest to `seconds` at `step` seconds a sample, at least 1.
int delaySamples(double seconds, double step);

// The choices on a portrait tab that make one construction. The Phase portrait uses only the
// X column.
struct PortraitChoice {
    int columnX = 0;  // item index of the (X) column selector
    std::string nameX;
    int columnY = 0;  // item index of the Y column selector
    std::string nameY;
    Smoothing smoothing = Smoothing::Lsm;  // any but None
    int degree = 7;                        // the up-down's position, used by LSM and S-G
    std::string degreeLabel = "7";         // the degree label's caption, recorded
    int window = kDefaultSmoothingWindow;  // the window of the local kinds
};

// What a portrait draws: point i is (x[i] / xScale, y[i] / yScale); the companion curves show
// x and y mapped from their own [min, max] onto [-1, 1]. The curve owns its arrays, so an
// animation keeps drawing the same points whatever is constructed meanwhile.
struct PortraitCurve {
    Samples x;
    Samples y;
    double xScale = 0, yScale = 0;  // largest magnitudes
    double xMax = 0, xMin = 0, yMax = 0, yMin = 0;
    std::size_t pointCount = 0;   // points drawn at once; never more than either array holds
    std::size_t sampleCount = 0;  // column values behind them
    bool spline = false;
    double columnMaxX = 0;  // largest raw value of the (X) column
    double columnMaxY = 0;  // largest raw value of the Y column
    // How x and y are drawn: by their largest magnitudes as designed, or as normalise sets.
    ValueScaling xScaling, yScaling;
    std::string xUnit, yUnit;  // what x and y are measured in; empty when unknown
    // The time of each point (its sample, where the column has gaps: their pairs are left out);
    // empty where it is the point index (always for the spline).
    std::vector<double> times;
    TimeAxis axis;  // the companion chart's time: the points' times over 0..pointCount - 1

    Point point(std::size_t i) const;
    double red(std::size_t i) const;
    double blue(std::size_t i) const;
    // Where point i lies on the companion chart: i without a time base.
    double companionX(std::size_t i) const {
        return times.empty() ? static_cast<double>(i) : axis.x(times[i]);
    }
};

// Draws x and y of the curve as the normalisation says, each from its own extremes.
void normalise(PortraitCurve& curve, Normalisation normalisation);

// The smoothed column (x) and its derivative (y), over the values present at their times (the
// derivative per second with a time base, per sample without).
PortraitCurve phaseCurve(Smoothing smoothing, TimedColumn column, int degree,
                         int window = kDefaultSmoothingWindow);
PortraitCurve phaseCurve(Smoothing smoothing, std::span<const double> column, int degree,
                         int window = kDefaultSmoothingWindow);
// The smoothed X column against the smoothed Y column. Columns of different lengths give as
// many points as the shorter one; columns that share their samples (pairedColumns) are
// smoothed over their values present at their times.
PortraitCurve pseudoPhaseCurve(Smoothing smoothing, const TimedColumn& columnX,
                               const TimedColumn& columnY, int degree,
                               int window = kDefaultSmoothingWindow);
PortraitCurve pseudoPhaseCurve(Smoothing smoothing, std::span<const double> columnX,
                               std::span<const double> columnY, int degree,
                               int window = kDefaultSmoothingWindow);
// Two columns at the samples where both have a value: their gaps, and the samples where only
// one has a value, are gaps of both.
std::pair<TimedColumn, TimedColumn> pairedColumns(const ColumnSeries& x, const ColumnSeries& y,
                                                  const TimeBase& time);
// The smoothed column against itself `delay` samples later: both axes are the same smoothed
// signal. Throws std::invalid_argument when the delay leaves no point.
PortraitCurve delayCurve(Smoothing smoothing, std::span<const double> column, int degree,
                         std::size_t delay, int window = kDefaultSmoothingWindow);
// The delay found in the smoothed column at its samples (the spline passes through the
// column's own values). Throws DelayRefused.
DelaySearch searchDelay(Smoothing smoothing, std::span<const double> column, int degree,
                        int window = kDefaultSmoothingWindow);

struct PortraitTexts {
    std::string title;            // the portrait's legend title
    std::string verticalLabel;    // caption of the vertical axis
    std::string horizontalLabel;  // caption of the horizontal axis
    std::string redLabel;         // legend of the red companion curve
    std::string blueLabel;        // legend of the blue companion curve
};

// With the delay on, the column is named as x(t) across and x(t+12) up, or x(t+0.5 s) for a
// delay given in seconds.
PortraitTexts portraitTexts(PortraitKind kind, const PortraitChoice& choice,
                            const PortraitCurve& curve, const NumberFormat& format,
                            const PortraitDelay& delay = {});

// The controls a portrait acts on.
enum class PortraitControl {
    Construct,          // this tab's "Construct"
    OtherConstruct,     // the other portrait's "Construct": offered back or withdrawn
    ScheduleConstruct,  // the Schedule tab's "Construct": offered back or withdrawn
    AnimateBox,         // "Animate"
    Pause,              // "Stop"/"Start"
    Abort,              // "Abort"
    Smoothing,          // the two smoothing buttons
    Degree,             // the LSM degree up-down
    Language,           // the Options window's language group
    SaveProject,        // "Save project"
    Count
};
using PortraitControls = ControlStates<PortraitControl>;

// The parameters of the last construction, written to the project file. Column indices are
// whole ints: a column past 255 is recorded as itself.
struct PortraitRecord {
    bool built = false;  // set by the first construction, never cleared
    int columnX = 0;     // the Phase portrait's column, the Pseudo-phase portrait's X column
    int columnY = 0;     // the Pseudo-phase portrait's Y column
    int smoothing = 0;   // 1 LSM, 2 Spline, 3 S-G, 4 Mean, 5 smoothing spline
    int degree = 0;      // the degree label read as an integer; a local kind's parameter code
    friend bool operator==(const PortraitRecord&, const PortraitRecord&) = default;
};

struct PortraitSeries {
    Series& portrait;
    Series& red;
    Series& blue;
};

struct PortraitOutcome {
    PortraitTexts texts;
    int progressMaximum = 0;
    double companionAxisMaximum = 0;  // the companion chart's bottom axis ends here
    bool animated = false;            // drawn by the ticks from now on
    PortraitControls controls;
};

class Portrait final : public BoardMember {
  public:
    Portrait(PortraitKind kind, PortraitSeries series);

    PortraitKind kind() const { return kind_; }
    // Running or paused.
    bool animating() const override { return cursor_.running(); }
    const PortraitRecord& record() const { return record_; }
    // The Pseudo-phase portrait's delay as last constructed, the found one with "Auto".
    const PortraitDelay& delayRecord() const { return delayRecord_; }

    // Construct, before the columns are read.
    PortraitControls beginConstruct() const;
    // A column could not be read: the controls come back; nothing is drawn or recorded.
    PortraitControls columnRejected(Smoothing checked) const;
    // Draws the curve at once, or starts drawing it by ticks (animate), and records the
    // construction. companionShown: the companion chart is visible now. Throws
    // std::invalid_argument, before anything changes, when the degree label is no integer.
    // delay: the Pseudo-phase portrait's, recorded with the construction.
    PortraitOutcome construct(const PortraitChoice& choice, PortraitCurve curve, bool animate,
                              bool companionShown, const NumberFormat& format,
                              const PortraitDelay& delay = {});
    // One animation tick: the next point (the next 49 spline points). The companion curves
    // grow only while companionShown. With a trail, the portrait then holds only the points
    // of the last `trail` samples drawn.
    AnimationStep tick(bool companionShown);
    // The trail of an animation: the last `samples` samples, 0 for every point (the designed
    // drawing). A drawing at once always draws every point. Takes effect at the next tick.
    void setTrail(std::size_t samples) { trail_ = samples; }
    std::size_t trail() const { return trail_; }
    // The controls after the last tick.
    PortraitControls finished(Smoothing checked) const;
    // Ends a running or paused animation and empties the portrait and its companion curves;
    // the tab's four labels are emptied with them. Gives the controls of the end of an
    // animation.
    PortraitControls abort(Smoothing checked);
    // Empties the portrait series and resets its title, and empties the companion curves.
    void clearPortrait();
    // The companion chart was switched on: the curves of the construction on the portrait are
    // drawn there at once, unless they are there already. During an animation they start with
    // the next tick.
    void showCompanion();
    // How the next constructions are drawn.
    void setNormalisation(Normalisation n) { normalisation_ = n; }
    Normalisation normalisation() const { return normalisation_; }
    // How the portrait on the chart is drawn (as designed while there is none).
    Normalisation drawnNormalisation() const {
        return curve_.pointCount > 0 ? curve_.xScaling.kind : Normalisation::Magnitude;
    }
    // The values the portrait on the chart spans across and up; nothing while it is empty.
    std::optional<std::pair<ValueRange, ValueRange>> extent() const;

  private:
    // Tells the three series what their points stand for, for the readout.
    void setReadoutUnits(const PortraitTexts& texts);
    void drawPoint(std::size_t i, bool companionShown);
    // Draws the portrait again from the points of the trail that ends before `end`.
    void keepTrail(std::size_t end);
    void drawAtOnce(bool companionShown);
    void drawCompanion();
    PortraitControls endControls(Smoothing checked) const;

    PortraitKind kind_;
    PortraitSeries series_;
    PortraitCurve curve_;  // the construction on the portrait, kept for its companion curves
    CurveCursor cursor_;   // running while the portrait is animated
    PortraitRecord record_;
    PortraitDelay delayRecord_;
    std::size_t trail_ = 0;
    Normalisation normalisation_ = Normalisation::Magnitude;
};

// A portrait's record code of a smoothing.
int portraitSmoothingCode(Smoothing smoothing);

// The degree label's caption as an integer; throws std::invalid_argument when it is none.
int degreeFromLabel(const std::string& caption);

}  // namespace velkora
