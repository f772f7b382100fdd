// The least-squares fit against the literal transcription of the normal equations, and the
// spline against the floor of allocating and writing its two output arrays once: plain vectors
// on one thread, and arrays as the spline makes them, on every core.
// Times are wall-clock: both spread long series over the cores.
//   numerics_bench [--warm] [benchmark options]
// Large arrays come from mmap as in the program: fresh pages every time, whose first writes
// fault them in. With --warm they come from a heap that keeps its memory, so the floor is the
// bare cost of the writes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "bench/lsm_literal.h"
#include "numerics/lsm.h"
#include "numerics/parallel.h"
#include "numerics/samples.h"
#include "numerics/spline.h"

namespace {

// A measured-looking column: a slow wave with noise on a large offset, made once per length.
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

void mnkFit(benchmark::State& state) {
    const auto& y = column(static_cast<std::size_t>(state.range(0)));
    const int m = static_cast<int>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(velkora::mnk(y, m));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void literalFit(benchmark::State& state) {
    const auto& y = column(static_cast<std::size_t>(state.range(0)));
    const int m = static_cast<int>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(lsm_literal::literalFit(y, m));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void splineFit(benchmark::State& state) {
    const auto& y = column(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(velkora::spline(y));
    state.SetItemsProcessed(state.iterations() * 50 * (state.range(0) - 1));
}

// The floor for the spline of N values: allocating its two arrays of 50 (N - 1) doubles and
// writing each once.
void writeTwoArrays(benchmark::State& state) {
    const auto count = 50 * static_cast<std::size_t>(state.range(0) - 1);
    for (auto _ : state) {
        std::vector<double> values(count), derivative(count);
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(derivative.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

// The same floor for the arrays as the spline makes them: fresh memory, in huge pages where
// the system gives them, written in pieces side by side on every core.
void writeTwoSamples(benchmark::State& state) {
    const auto count = 50 * static_cast<std::size_t>(state.range(0) - 1);
    for (auto _ : state) {
        velkora::Samples values(count), derivative(count);
        velkora::forEachPiece(
            count, std::size_t{1} << 16, [&](std::size_t first, std::size_t last) {
                std::fill(values.data() + first, values.data() + last, 0.0);
                std::fill(derivative.data() + first, derivative.data() + last, 0.0);
            });
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(derivative.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

}  // namespace

BENCHMARK(mnkFit)
    ->ArgsProduct({{65535, 1000000}, {3, 10}})
    ->ArgNames({"N", "m"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(literalFit)
    ->ArgsProduct({{65535, 1000000}, {3, 10}})
    ->ArgNames({"N", "m"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(splineFit)->Arg(65535)->Arg(1000000)->ArgName("N")->UseRealTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(writeTwoArrays)
    ->Arg(65535)
    ->Arg(1000000)
    ->ArgName("N")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(writeTwoSamples)
    ->Arg(65535)
    ->Arg(1000000)
    ->ArgName("N")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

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
