// "Auto" on 1,000,000 samples with the bound 10,000 (the target: under 1 s), beside its floor,
// the autocorrelation by FFT alone, and one mutual information. Signals: a noisy sine of period
// 400 samples (first minimum near 100), the Lorenz system's x at dt = 0.01 (near 17) and white
// noise (no minimum: the autocorrelation decides), and a random walk, refused: its
// autocorrelation has no zero and its mutual information falls slowly without a minimum, so
// the mutual information is computed at stepped delays up to the bound.
// Times are wall-clock: the mutual information of a block of delays is spread over the cores.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "numerics/delay_search.h"

namespace {

constexpr std::size_t kValues = 1'000'000;
constexpr std::size_t kBound = 10'000;

double uniformNoise(std::uint64_t& seed) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 11) * 0x1p-52 - 1.0;
}

std::vector<double> noisySine() {
    std::vector<double> v(kValues);
    std::uint64_t seed = 7;
    for (std::size_t k = 0; k < kValues; ++k)
        v[k] = std::sin(2 * M_PI * static_cast<double>(k) / 400.0) + 0.05 * uniformNoise(seed);
    return v;
}

std::vector<double> lorenzX() {
    std::vector<double> v(kValues);
    double x = 1, y = 1, z = 1;
    const double dt = 0.01;
    const auto f = [](double a, double b, double c, double out[3]) {
        out[0] = 10 * (b - a);
        out[1] = a * (28 - c) - b;
        out[2] = a * b - 8.0 / 3.0 * c;
    };
    for (std::size_t k = 0; k < kValues + 2000; ++k) {
        double k1[3], k2[3], k3[3], k4[3];
        f(x, y, z, k1);
        f(x + dt / 2 * k1[0], y + dt / 2 * k1[1], z + dt / 2 * k1[2], k2);
        f(x + dt / 2 * k2[0], y + dt / 2 * k2[1], z + dt / 2 * k2[2], k3);
        f(x + dt * k3[0], y + dt * k3[1], z + dt * k3[2], k4);
        x += dt / 6 * (k1[0] + 2 * k2[0] + 2 * k3[0] + k4[0]);
        y += dt / 6 * (k1[1] + 2 * k2[1] + 2 * k3[1] + k4[1]);
        z += dt / 6 * (k1[2] + 2 * k2[2] + 2 * k3[2] + k4[2]);
        if (k >= 2000) v[k - 2000] = x;
    }
    return v;
}

std::vector<double> whiteNoise() {
    std::vector<double> v(kValues);
    std::uint64_t seed = 11;
    for (double& d : v) d = uniformNoise(seed);
    return v;
}

std::vector<double> randomWalk() {
    std::vector<double> v(kValues);
    std::uint64_t seed = 13;
    double x = 0;
    for (double& d : v) d = x += uniformNoise(seed);
    return v;
}

const std::vector<double>& signal(int which) {
    static const std::vector<double> signals[] = {noisySine(), lorenzX(), whiteNoise(),
                                                  randomWalk()};
    return signals[which];
}
const char* const kNames[] = {"noisy sine", "Lorenz x", "white noise", "random walk"};

void auto_delay(benchmark::State& state) {
    const std::vector<double>& x = signal(static_cast<int>(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    velkora::DelaySearch s;
    bool refused = false;
    for (auto _ : state) {
        try {
            s = velkora::findDelay(x, kBound);
        } catch (const velkora::DelayRefused&) {
            s = {};  // no minimum and no zero up to the bound
            refused = true;
        }
        benchmark::DoNotOptimize(s.delay);
    }
    state.counters["refused"] = refused;
    state.counters["delay"] = static_cast<double>(s.delay);
    state.counters["mi_delays"] = static_cast<double>(s.mutualInformation.size());
    state.counters["by_minimum"] = s.rule == velkora::DelayRule::MutualInformationMinimum;
}
BENCHMARK(auto_delay)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void autocorrelation_floor(benchmark::State& state) {
    const std::vector<double>& x = signal(0);
    for (auto _ : state) benchmark::DoNotOptimize(velkora::autocorrelation(x, kBound).back());
}
BENCHMARK(autocorrelation_floor)->Unit(benchmark::kMillisecond)->UseRealTime();

void one_mutual_information(benchmark::State& state) {
    const std::vector<double>& x = signal(0);
    const int bins = velkora::mutualInformationBins(x.size());
    const std::vector<std::uint8_t> binOf = velkora::binIndices(x, bins);
    for (auto _ : state) benchmark::DoNotOptimize(velkora::mutualInformation(binOf, bins, 100));
}
BENCHMARK(one_mutual_information)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
