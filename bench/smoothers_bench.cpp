// The local smoothers on a measured-looking column: Savitzky-Golay (value and derivative, one
// call), the moving average at a short and a long window (its cost must not follow the
// window), and the smoothing spline at a given lambda and by cross-validation, each at two
// lengths to show the cost linear in N. bench/smoothers_vs_scipy.py runs this beside its peers.
//   smoothers_bench [--warm] [benchmark options]
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "numerics/smoothers.h"

namespace {

// A slow wave with noise on an offset, as bench/smoothers_vs_scipy.py makes it.
const std::vector<double>& column(std::size_t n) {
    static std::vector<std::vector<double>> made;
    for (const auto& v : made)
        if (v.size() == n) return v;
    std::vector<double> v(n);
    std::uint64_t seed = 42;
    for (std::size_t k = 0; k < n; ++k) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = static_cast<double>(seed >> 11) * 0x1p-52 - 1.0;
        v[k] = 1000.0 + 10.0 * std::sin(1e-4 * static_cast<double>(k)) + 0.05 * noise;
    }
    made.push_back(std::move(v));
    return made.back();
}

std::size_t length(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

void savitzkyGolay(benchmark::State& state) {
    const auto& y = column(length(state));
    const int window = static_cast<int>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(velkora::savitzkyGolay(y, window, 3));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void movingAverage(benchmark::State& state) {
    const auto& y = column(length(state));
    const int window = static_cast<int>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(velkora::movingAverage(y, window));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void smoothingSplineAtLambda(benchmark::State& state) {
    const auto& y = column(length(state));
    using Kind = velkora::SplineStiffness::Kind;
    for (auto _ : state) benchmark::DoNotOptimize(velkora::smoothingSpline(y, {Kind::Lambda, 1e6}));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void smoothingSplineByGcv(benchmark::State& state) {
    const auto& y = column(length(state));
    for (auto _ : state) benchmark::DoNotOptimize(velkora::smoothingSpline(y, {}));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(savitzkyGolay)
    ->Args({100000, 101})
    ->Args({1000000, 101})
    ->ArgNames({"N", "window"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(movingAverage)
    ->Args({100000, 101})
    ->Args({1000000, 101})
    ->Args({1000000, 10001})
    ->ArgNames({"N", "window"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(smoothingSplineAtLambda)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("N")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(smoothingSplineByGcv)
    ->Arg(65535)
    ->Arg(1000000)
    ->ArgName("N")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// As numerics_bench: large arrays come from fresh pages as in the program, or with --warm from
// a heap that keeps its memory (as the peers' arrays do), which leaves the bare computation.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--warm") == 0) {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
        argv[1] = argv[0];
        --argc, ++argv;
    } else {
        mallopt(M_MMAP_THRESHOLD, 1 << 20);  // as the program sets it
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
