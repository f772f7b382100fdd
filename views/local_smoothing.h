// The local smoothings as the views offer them, beside the designed LSM and spline: the kind,
// its parameter, the texts that name it and the codes a project records it by.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "numerics/smoothers.h"
#include "views/schedule_curve.h"

namespace velkora {

// A smoothing spline's window of 1 is chosen by cross-validation (what the window box shows as
// "GCV").
inline constexpr int kCrossValidatedWindow = 1;

bool isLocal(Smoothing smoothing);
// The kinds whose degree the up-down sets: LSM, and S-G (at most 6: a higher one counts as 6).
bool usesDegree(Smoothing smoothing);

// The column smoothed by a local kind, with its derivative, over the sample index (per sample
// step) or the samples' times (per second). A NaN value is a gap that ends a window. window:
// S-G's and Mean's window, the spline's equivalent window (1: cross-validated).
Smoothed localSmoothing(Smoothing smoothing, std::span<const double> column, int degree, int window,
                        std::span<const double> times = {});

// "-G", "-M", "-P" (the Schedule's and the 5 Schedules' short suffixes; "-L" and "-S" are the
// designed kinds'); "-S-G", "-Mean", "-Smooth spline" on the portraits' axes.
std::string shortSuffix(Smoothing smoothing);
std::string longSuffix(Smoothing smoothing);

// The parameter line a project records for a local kind: S-G's window times ten plus its
// degree (213: window 21, degree 3), Mean's window, the spline's window (1: cross-validated).
int parameterCode(Smoothing smoothing, int degree, int window);
struct LocalParameter {
    int degree = 0;  // S-G only; 0 where the kind has none
    int window = kDefaultSmoothingWindow;
    friend bool operator==(const LocalParameter&, const LocalParameter&) = default;
};
// The parameter of a recorded line, brought into the controls' ranges (odd windows of 3 to
// 10,001, or 1 for the spline; degrees of 1 to 6).
LocalParameter parameterFromCode(Smoothing smoothing, int code);

}  // namespace velkora
