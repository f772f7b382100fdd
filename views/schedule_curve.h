// The curve of one Schedule construction: which array is drawn with which scale, where each
// of its points lies, and the texts that describe the construction.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "numerics/samples.h"
#include "numerics/smoothers.h"
#include "numerics/spline_model.h"
#include "views/curve_model.h"
#include "views/normalisation.h"
#include "views/sample_times.h"
#include "views/series.h"

namespace velkora {

// The designed kinds (None, Lsm, Spline) and the local ones (views/local_smoothing.h).
enum class Smoothing { None, Lsm, Spline, SavitzkyGolay, Mean, SmoothSpline };
// The window of the local kinds that the views start with.
inline constexpr int kDefaultSmoothingWindow = 21;

// The choices on the Schedule tab that make one construction.
struct ScheduleChoice {
    int column = 0;  // item index of the column selector
    std::string columnName;
    Smoothing smoothing = Smoothing::Lsm;
    bool derivative = false;
    int degree = 7;                        // LSM degree (and S-G's)
    std::string degreeLabel = "7";         // the degree as its label shows it
    int window = kDefaultSmoothingWindow;  // the window of the local kinds
    friend bool operator==(const ScheduleChoice&, const ScheduleChoice&) = default;
};

// Values shared, never changed, by the curves drawn from them.
using SharedSamples = std::shared_ptr<const Samples>;

// The points of a Schedule curve, from its model: the values at the samples (the column itself
// for "No", shared with it, or a smoothing's results; NaN at a gap, where the line breaks) or a
// spline's coefficients. The curve keeps its model, so it keeps drawing the same points
// whatever is constructed after it.
struct ScheduleCurve {
    SharedSamples values;                       // the values drawn at the samples
    std::shared_ptr<const SplineModel> spline;  // or the spline whose sub-points are drawn
    bool derivative = false;                    // the spline's slopes rather than its values
    std::vector<double> times;                  // the time of each sample; empty: the index
    TimeAxis axis;                              // the samples' times from 0 to 1
    double scale = 0;                           // largest magnitude of what is drawn
    ValueScaling scaling;                       // how the values are drawn
    std::size_t sampleCount = 0;  // N, the samples from the column's first value to its last
    std::size_t pointCount = 0;   // M: N, or the spline's sub-point count
    double columnMax = 0;         // largest value of the raw column

    bool knotsAtTimes = false;  // the spline's knots are the samples' times, not their places

    bool isSpline() const { return spline != nullptr; }
    // Sample k lies at (t_k - t_0) / (t_N-1 - t_0): k / (N - 1) without a time base (a single
    // sample at 0); spline sub-point k of S at k / S.
    double x(std::size_t k) const;
    // What is drawn at point k, before normalisation; NaN at a gap.
    double value(std::size_t k) const;
    // The value k as drawn: normalised into -1..1, or as measured; NaN at a gap.
    double y(std::size_t k) const;
    Point point(std::size_t k) const { return {x(k), y(k)}; }
    // The drawn points in the samples' times (or numbers) and the array's units (a derivative
    // per second with a time base, per sample without).
    SeriesUnits units() const;
    bool timed() const { return !times.empty() || knotsAtTimes; }
    // The time from the first sample to point k (without a time base, the samples between).
    double elapsedAt(std::size_t k) const;
};

// A Schedule curve as a chart asks for it.
class ScheduleCurveModel final : public CurveModel {
  public:
    explicit ScheduleCurveModel(ScheduleCurve curve);
    std::size_t size() const override { return curve_.pointCount; }
    Point point(std::size_t k) const override { return curve_.point(k); }
    std::pair<std::size_t, std::size_t> extremes(std::size_t first, std::size_t end) const override;
    bool unbroken() const override { return unbroken_; }
    const ScheduleCurve& curve() const { return curve_; }

  private:
    ScheduleCurve curve_;
    bool unbroken_ = true;  // no value is a gap
};

// Smooths the column as chosen over the values present, at their times, and returns the curve
// to draw, normalised as given. The derivative is drawn only for a smoothed curve; "No" draws
// the column itself, not copied. The spline passes through the values present, one after
// another.
ScheduleCurve scheduleCurve(Smoothing smoothing, bool derivative, TimedColumn column, int degree,
                            int window = kDefaultSmoothingWindow,
                            Normalisation normalisation = Normalisation::Magnitude);
// The same for a column without gaps or a time base.
ScheduleCurve scheduleCurve(Smoothing smoothing, bool derivative,
                            std::span<const double> columnData, double columnAbsMax, int degree,
                            int window = kDefaultSmoothingWindow,
                            Normalisation normalisation = Normalisation::Magnitude);

// The layer's legend title: the column name, "-L" for LSM, "-S" for the spline, "-G", "-M" or
// "-P" for S-G, Mean or the smoothing spline, wrapped as "d(...)" for the derivative.
std::string scheduleTitle(const ScheduleChoice& choice);

// The four lines a construction adds to the project record: column index, smoothing code
// ("1" none, "2" LSM, "3" spline, "4" S-G, "5" Mean, "6" smoothing spline), derivative ("1" or
// "0") and the degree as shown, or a local kind's parameter code (views/local_smoothing.h).
std::vector<std::string> scheduleRecordLines(const ScheduleChoice& choice);

// The column smoothed as chosen: the column itself ("No"), the least-squares polynomial of the
// degree, the spline's sub-points, or a local kind's values over the window.
Samples smoothedValues(Smoothing smoothing, std::span<const double> column, int degree,
                       int window = kDefaultSmoothingWindow);

// The column smoothed as chosen with its derivative, over the values present at their times
// (NaN at the gaps; a derivative per second with a time base, per sample without). "No" gives
// the values and no derivative, "Spline" its sub-points through the values present. The local
// kinds throw DataError naming the rows where a time does not rise.
Smoothed smoothedColumn(Smoothing smoothing, const TimedColumn& column, int degree,
                        int window = kDefaultSmoothingWindow);

// "T= <seconds> s.", the time label.
std::string durationText(std::size_t seconds);
// The time label of an animation at the given point of its curve: two samples per second, and
// a spline's sub-points 50 to a sample.
std::string timeTextAt(std::size_t point, bool spline);

}  // namespace velkora
