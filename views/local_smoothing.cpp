#include "views/local_smoothing.h"

#include <algorithm>

#include "views/view_words.h"

namespace velkora {
namespace {

int oddWindow(int window) {
    window = std::clamp(window, kMinSmoothingWindow, kMaxSmoothingWindow);
    return window % 2 == 0 ? window + 1 : window;
}

int savitzkyGolayDegree(int degree) { return std::clamp(degree, 1, kMaxSavitzkyGolayDegree); }

}  // namespace

bool isLocal(Smoothing smoothing) {
    return smoothing == Smoothing::SavitzkyGolay || smoothing == Smoothing::Mean ||
           smoothing == Smoothing::SmoothSpline;
}

bool usesDegree(Smoothing smoothing) {
    return smoothing == Smoothing::Lsm || smoothing == Smoothing::SavitzkyGolay;
}

Smoothed localSmoothing(Smoothing smoothing, std::span<const double> column, int degree, int window,
                        std::span<const double> times) {
    switch (smoothing) {
        case Smoothing::SavitzkyGolay:
            return savitzkyGolay(column, oddWindow(window), savitzkyGolayDegree(degree), times);
        case Smoothing::Mean:
            return movingAverage(column, oddWindow(window), times);
        case Smoothing::SmoothSpline:
            if (window <= kCrossValidatedWindow) return smoothingSpline(column, {}, times);
            return smoothingSpline(
                column, {SplineStiffness::Kind::EquivalentWindow, static_cast<double>(window)},
                times);
        default:
            break;
    }
    return {};
}

std::string shortSuffix(Smoothing smoothing) {
    switch (smoothing) {
        case Smoothing::Lsm:
            return "-L";
        case Smoothing::Spline:
            return "-S";
        case Smoothing::SavitzkyGolay:
            return "-G";
        case Smoothing::Mean:
            return "-M";
        case Smoothing::SmoothSpline:
            return "-P";
        case Smoothing::None:
            break;
    }
    return "";
}

std::string longSuffix(Smoothing smoothing) {
    switch (smoothing) {
        case Smoothing::Spline:
            return "-" + viewWords().spline;
        case Smoothing::SavitzkyGolay:
            return "-S-G";
        case Smoothing::Mean:
            return "-Mean";
        case Smoothing::SmoothSpline:
            return "-Smooth spline";
        default:
            break;
    }
    return "-" + viewWords().lsm;
}

int parameterCode(Smoothing smoothing, int degree, int window) {
    if (smoothing == Smoothing::SavitzkyGolay)
        return oddWindow(window) * 10 + savitzkyGolayDegree(degree);
    if (smoothing == Smoothing::SmoothSpline && window <= kCrossValidatedWindow)
        return kCrossValidatedWindow;
    return oddWindow(window);
}

LocalParameter parameterFromCode(Smoothing smoothing, int code) {
    if (smoothing == Smoothing::SavitzkyGolay)
        return {savitzkyGolayDegree(code % 10), oddWindow(code / 10)};
    if (smoothing == Smoothing::SmoothSpline && code <= kCrossValidatedWindow)
        return {0, kCrossValidatedWindow};
    return {0, oddWindow(code)};
}

}  // namespace velkora
