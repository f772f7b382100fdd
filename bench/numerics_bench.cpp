// The least-squares fit against its literal step-by-step transcription (the test oracle),
// and the spline against one pass that merely writes as many doubles as it produces.
// Times are wall-clock: the fit evaluates long series on several threads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "numerics/lsm.h"
#include "numerics/spline.h"
#include "tests/core/lsm_oracle.h"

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
    for (auto _ : state) benchmark::DoNotOptimize(lsm_oracle::literalFit(y, m));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void splineFit(benchmark::State& state) {
    const auto& y = column(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(velkora::spline(y));
    state.SetItemsProcessed(state.iterations() * 50 * (state.range(0) - 1));
}

// The floor for the spline: allocating and writing its 50 * (N - 1) output doubles once.
void writeDoubles(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        std::vector<double> out(count);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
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
BENCHMARK(splineFit)->Arg(65535)->ArgName("N")->Unit(benchmark::kMillisecond);
BENCHMARK(writeDoubles)->Arg(3276700)->ArgName("count")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
