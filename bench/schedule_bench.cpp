// The Schedule's core work for a layer drawn at once: smoothing the column, then normalising
// and placing every point, into a series that only counts (the chart's own cost is measured by
// schedule_window_bench).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "numerics/vkd.h"
#include "views/schedule_curve.h"

namespace {

class CountingSeries final : public velkora::Series {
  public:
    void clear() override { n_ = 0; }
    void setTitle(const std::string&) override {}
    std::string title() const override { return {}; }
    void add(double x, double y) override {
        benchmark::DoNotOptimize(x + y);
        ++n_;
    }
    void setLineWidth(int) override {}
    std::size_t count() const override { return n_; }

  private:
    std::size_t n_ = 0;
};

std::vector<double> column(int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = std::sin(i * 0.001) * 100;
    return v;
}

void layer(benchmark::State& state, velkora::Smoothing smoothing, int n) {
    const std::vector<double> data = column(n);
    const double absMax = vkd::maxAbs(data);
    for (auto _ : state) {
        const velkora::ScheduleCurve curve =
            velkora::scheduleCurve(smoothing, false, data, absMax, 7);
        CountingSeries series;
        series.addPoints(curve.pointCount, [&curve](std::size_t k) { return curve.point(k); });
        benchmark::DoNotOptimize(series.count());
    }
}

void BM_LsmLayerOfAMillion(benchmark::State& state) {
    layer(state, velkora::Smoothing::Lsm, 1000000);
}
void BM_SplineLayerOfTheLongestColumn(benchmark::State& state) {
    layer(state, velkora::Smoothing::Spline, 65535);
}

BENCHMARK(BM_LsmLayerOfAMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplineLayerOfTheLongestColumn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
