// A Schedule layer kept as its model, beside the sub-point arrays it replaces: constructing the
// curve of one column ("No", "LSM" degree 10, "Spline") and thinning it for a chart of 1600 x
// 900 pixels, whole and zoomed to a thousandth, with the memory the layer keeps. Sizes 1 M and
// 10 M values, 100 M with --huge (about 5 GB).
//
//   curve_model_bench [--huge]
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "numerics/spline.h"
#include "numerics/vkd.h"
#include "views/curve_model.h"
#include "views/schedule_curve.h"

namespace {

using velkora::Smoothing;

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A measured signal: a slow wave with a fast ripple and noise.
std::shared_ptr<const velkora::Samples> column(std::size_t n) {
    auto v = std::make_shared<velkora::Samples>(n);
    std::uint64_t seed = 1;
    for (std::size_t k = 0; k < n; ++k) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double t = static_cast<double>(k);
        (*v)[k] = 10 * std::sin(1e-6 * t) + std::sin(0.01 * t) +
                  0.1 * (static_cast<double>(seed >> 11) * 0x1p-53 - 0.5);
    }
    return v;
}

// The pixels of a 1600 x 900 chart over keys lower..upper and values -1.01..1.01.
velkora::PixelGrid grid(double lower, double upper) {
    velkora::PixelGrid g;
    g.width = 1600;
    g.height = 900;
    g.x = {lower, 0, 1600 / (upper - lower)};
    g.y = {-1.01, 900, -900 / 2.02};
    return g;
}

// Thins the whole curve for the chart, and again zoomed into a thousandth of it.
void thin(const char* name, const velkora::ScheduleCurve& curve, std::size_t values) {
    auto model = std::make_shared<const velkora::ScheduleCurveModel>(curve);
    velkora::CurveStretches stretches;
    stretches.append(model, 0, model->size());
    for (const auto& [lower, upper] : {std::pair{0.0, 1.0}, {0.5, 0.501}}) {
        std::vector<velkora::Point> out;
        velkora::CurveThinner thinner(grid(lower, upper));
        const std::size_t first = stretches.firstFrom(lower), end = stretches.firstFrom(upper);
        const double s = secondsOf([&] {
            velkora::thinStretches(stretches, first > 0 ? first - 1 : 0,
                                   std::min(end + 1, stretches.size()), true, thinner, out);
        });
        std::printf(
            "  %-7s %11zu values, keys %.3f..%.3f: %zu points in sight thinned to %zu "
            "in %.3f s\n",
            name, values, lower, upper, end - first, out.size(), s);
    }
}

void measure(std::size_t n) {
    std::printf("%zu values (%zu spline sub-points if written out)\n", n,
                velkora::kSplinePointsPerInterval * (n - 1));
    const auto values = column(n);
    const double absMax = vkd::maxAbs(*values);
    struct Kind {
        const char* name;
        Smoothing smoothing;
        int degree;
    };
    for (const Kind& k : {Kind{"No", Smoothing::None, 7}, Kind{"LSM 10", Smoothing::Lsm, 10},
                          Kind{"Spline", Smoothing::Spline, 7}}) {
        velkora::ScheduleCurve curve;
        velkora::TimedColumn column;  // as a view reads it: its own values, taken by the curve
        column.values = *values;
        column.absMax = absMax;
        const double* read = column.values.data();
        const double s = secondsOf([&] {
            curve = velkora::scheduleCurve(k.smoothing, false, std::move(column), k.degree);
        });
        const double kept =
            curve.isSpline() ? static_cast<double>(curve.spline->bytes())
                             : (curve.values->data() == read ? 0.0 : 8.0 * static_cast<double>(n));
        std::printf(
            "  %-7s constructed in %.3f s, keeping %.2f doubles per interval of its own; "
            "peak RSS %ld MB\n",
            k.name, s, kept / 8.0 / static_cast<double>(n - 1), peakMegabytes());
        thin(k.name, curve, n);
    }
}

// The peer: today's arrays of 50 sub-points per interval, value and slope, at 1 M values.
void arrays(std::size_t n) {
    const auto values = column(n);
    std::size_t points = 0;
    const double s = secondsOf([&] { points = velkora::spline(*values).pointCount; });
    std::printf(
        "peer: spline() arrays of %zu values: %zu sub-points, %.0f MB, in %.3f s; peak "
        "RSS %ld MB\n",
        n, points, 16.0 * static_cast<double>(points) / 1048576, s, peakMegabytes());
}

}  // namespace

int main(int argc, char** argv) {
    const bool huge = argc > 1 && std::strcmp(argv[1], "--huge") == 0;
    arrays(1'000'000);
    for (const std::size_t n : {std::size_t{1'000'000}, std::size_t{10'000'000}}) measure(n);
    if (huge) measure(100'000'000);
    return 0;
}
