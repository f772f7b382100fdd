// The Schedule's core work for a layer drawn at once: smoothing the column, then normalising
// and placing every point, into a series that only counts (the chart's own cost is measured by
// schedule_window_bench).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "numerics/vkd.h"
#include "views/sample_times.h"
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

// The same layer at the uneven times of a logger's dates, with a gap every thousand rows:
// the fit over the values present at their times, beside the one over the sample index above.
void BM_LsmLayerOfAMillionAtUnevenTimes(benchmark::State& state) {
    constexpr std::size_t n = 1000000;
    const std::vector<double> data = column(static_cast<int>(n));
    velkora::TimeBase base;
    base.kind = velkora::TimeBase::Kind::Column;
    base.times.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        base.times[i] = 1.7e9 + static_cast<double>(i) + 0.3 * std::sin(static_cast<double>(i));
    velkora::ColumnSeries series;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 1000 == 500) continue;
        series.values.push_back(data[i]);
        series.samples.push_back(i);
    }
    series.absMax = vkd::maxAbs(series.values);
    for (auto _ : state) {
        const velkora::ScheduleCurve curve = velkora::scheduleCurve(
            velkora::Smoothing::Lsm, false, velkora::timedColumn(series, base), 7);
        CountingSeries drawn;
        drawn.addPoints(curve.pointCount, [&curve](std::size_t k) { return curve.point(k); });
        benchmark::DoNotOptimize(drawn.count());
    }
}
void BM_SplineLayerOfTheLongestColumn(benchmark::State& state) {
    layer(state, velkora::Smoothing::Spline, 65535);
}

BENCHMARK(BM_LsmLayerOfAMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsmLayerOfAMillionAtUnevenTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplineLayerOfTheLongestColumn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
