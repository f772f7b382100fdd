// The two portrait views: the Phase portrait (a smoothed column against its derivative) and
// the Pseudo-phase portrait (one smoothed column against another). Both draw a trajectory in
// the square -1..1 with optional companion curves against the point index, at once or tick by
// tick; one class serves both, the kind deciding the few places where they differ.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/number_format.h"
#include "views/animation.h"
#include "views/schedule_curve.h"
#include "views/series.h"

namespace velkora {

enum class PortraitKind { Phase, PseudoPhase };

// The choices on a portrait tab that make one construction. The Phase portrait uses only the
// X column.
struct PortraitChoice {
    int columnX = 0;  // item index of the (X) column selector
    std::string nameX;
    int columnY = 0;  // item index of the Y column selector
    std::string nameY;
    Smoothing smoothing = Smoothing::Lsm;  // Lsm or Spline
    int degree = 7;                        // the up-down's position, used by LSM
    std::string degreeLabel = "7";         // the degree label's caption, recorded
};

// What a portrait draws: point i is (x[i] / xScale, y[i] / yScale); the companion curves show
// x and y mapped from their own [min, max] onto [-1, 1]. The curve owns its arrays, so an
// animation keeps drawing the same points whatever is constructed meanwhile.
struct PortraitCurve {
    std::vector<double> x;
    std::vector<double> y;
    double xScale = 0, yScale = 0;  // largest magnitudes
    double xMax = 0, xMin = 0, yMax = 0, yMin = 0;
    std::size_t pointCount = 0;   // points drawn at once; never more than either array holds
    std::size_t sampleCount = 0;  // column values behind them
    bool spline = false;
    double columnMaxX = 0;  // largest raw value of the (X) column
    double columnMaxY = 0;  // largest raw value of the Y column

    Point point(std::size_t i) const;
    double red(std::size_t i) const;
    double blue(std::size_t i) const;
};

// The smoothed column (x) and its derivative (y).
PortraitCurve phaseCurve(Smoothing smoothing, const std::vector<double>& column, int degree);
// The smoothed X column against the smoothed Y column. Columns of different lengths give as
// many points as the shorter one.
PortraitCurve pseudoPhaseCurve(Smoothing smoothing, const std::vector<double>& columnX,
                               const std::vector<double>& columnY, int degree);

struct PortraitTexts {
    std::string title;            // the portrait's legend title
    std::string verticalLabel;    // caption of the vertical axis
    std::string horizontalLabel;  // caption of the horizontal axis
    std::string redLabel;         // legend of the red companion curve
    std::string blueLabel;        // legend of the blue companion curve
};

PortraitTexts portraitTexts(PortraitKind kind, const PortraitChoice& choice,
                            const PortraitCurve& curve, const NumberFormat& format);

// Enabled states of the controls a portrait acts on. A field left empty is not changed.
struct PortraitControls {
    std::optional<bool> construct;          // this tab's "Construct"
    std::optional<bool> otherConstruct;     // the other portrait's "Construct"
    std::optional<bool> scheduleConstruct;  // the Schedule tab's "Construct"
    std::optional<bool> animateBox;         // "Animate"
    std::optional<bool> pause;              // "Stop"/"Start"
    std::optional<bool> abort;              // "Abort"
    std::optional<bool> smoothing;          // the two smoothing buttons
    std::optional<bool> degree;             // the LSM degree up-down
    std::optional<bool> language;           // the Options window's language group
    std::optional<bool> saveProject;        // "Save project"

    // These states followed by the ones later sets.
    PortraitControls& then(const PortraitControls& later);
    friend bool operator==(const PortraitControls&, const PortraitControls&) = default;
};

// What the other views are doing, for the controls of theirs that a portrait enables again.
struct OtherViews {
    int layerCount = 0;              // the Schedule chart's finished layers
    bool scheduleAnimating = false;  // a Schedule layer is being drawn by ticks
    bool otherPortraitAnimating = false;
};

// The parameters of the last construction, written to the project file. Column indices are
// whole ints: a column past 255 is recorded as itself.
struct PortraitRecord {
    bool built = false;  // set by the first construction, never cleared
    int columnX = 0;     // the Phase portrait's column, the Pseudo-phase portrait's X column
    int columnY = 0;     // the Pseudo-phase portrait's Y column
    int smoothing = 0;   // 1 LSM, 2 Spline
    int degree = 0;      // the degree label read as an integer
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

class Portrait {
  public:
    // Points a spline tick draws: one sample interval of 50 sub-points but its last one.
    static constexpr std::size_t kSplinePointsPerTick = 49;

    Portrait(PortraitKind kind, PortraitSeries series);

    PortraitKind kind() const { return kind_; }
    // Running or paused.
    bool animating() const { return animating_; }
    const PortraitRecord& record() const { return record_; }

    // Construct, before the columns are read.
    PortraitControls beginConstruct() const;
    // A column held no number: the controls come back; nothing is drawn or recorded.
    PortraitControls columnRejected(Smoothing checked, const OtherViews& others) const;
    // Draws the curve at once, or starts drawing it by ticks (animate), and records the
    // construction. companionShown: the companion chart is visible now. Throws
    // std::invalid_argument, before anything changes, when the degree label is no integer.
    PortraitOutcome construct(const PortraitChoice& choice, PortraitCurve curve, bool animate,
                              bool companionShown, const OtherViews& others,
                              const NumberFormat& format);
    // One animation tick: the next point (the next 49 spline points). The companion curves
    // grow only while companionShown.
    AnimationStep tick(bool companionShown);
    // The controls after the last tick.
    PortraitControls finished(Smoothing checked, const OtherViews& others) const;
    // Ends a running or paused animation and empties the portrait and its companion curves;
    // the tab's four labels are emptied with them. Gives the controls of the end of an
    // animation.
    PortraitControls abort(Smoothing checked, const OtherViews& others);
    // Empties the portrait series and resets its title, leaving the companion curves.
    void clearPortrait();

  private:
    void drawPoint(std::size_t i, bool companionShown);
    void drawAtOnce(bool companionShown);
    PortraitControls endControls(Smoothing checked, const OtherViews& others) const;

    PortraitKind kind_;
    PortraitSeries series_;
    PortraitCurve curve_;
    bool animating_ = false;
    std::size_t nextIndex_ = 0;
    int ticksRun_ = 0;
    PortraitRecord record_;
};

// The degree label's caption as an integer; throws std::invalid_argument when it is none.
int degreeFromLabel(const std::string& caption);

}  // namespace velkora
