// The Schedule chart's 3D view against the flat chart, in the real window: one layer of
// 1,000,000 values drawn at once ("No" smoothing), then Chart1 repainted (every layer drawn
// and the window painted) flat and with the Options window's "3D" box checked. The 3D repaint
// is to take no more than twice the flat one.
//
//   schedule_3d_window_bench [Google Benchmark options, e.g. --benchmark_repetitions=5]
//
// Under Xvfb (DISPLAY set) or QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <map>
#include <string>

#include "app/application.h"
#include "app/main_window.h"
#include "app/options_window.h"
#include "bench/window_bench.h"
#include "views/qcustomplot_include.h"

namespace {

constexpr int kValues = 1000000;

void repaint(benchmark::State& state, TForm1& form, bool in3D) {
    form.options().findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(in3D);
    QCustomPlot* chart = named<QCustomPlot>(form, "Chart1");
    chart->replot(QCustomPlot::rpImmediateRefresh);  // the layout settles once
    for (auto _ : state) chart->replot(QCustomPlot::rpImmediateRefresh);
    state.counters["points"] = chart->graph(0)->dataCount();
}

// Keeps each benchmark's mean time (over its repetitions when there are several), to compare
// the two at the end.
class Recorder : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> meanMs;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
            meanMs[run.run_name.str()] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // No settings file of the user's: the window starts as designed.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    velkora::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    TForm1 form;
    form.showMaximized();
    (void)QTest::qWaitForWindowExposed(&form);
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
    form.openDataBase(writeDataBase(dir, kValues), 2);
    named<QRadioButton>(form, "RadioButton3")->setChecked(true);  // "No": the raw values
    named<QPushButton>(form, "consGraph")->click();
    QTest::qWait(300);

    benchmark::RegisterBenchmark("Chart1 repaint/flat", repaint, std::ref(form), false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Chart1 repaint/3D", repaint, std::ref(form), true)
        ->Unit(benchmark::kMillisecond);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const double flat = recorder.meanMs["Chart1 repaint/flat"];
    const double deep = recorder.meanMs["Chart1 repaint/3D"];
    if (flat > 0 && deep > 0)
        std::printf(
            "1,000,000-point layer: flat %.2f ms, 3D %.2f ms, 3D / flat = %.2f "
            "(target <= 2)\n",
            flat, deep, deep / flat);
    benchmark::Shutdown();
    return 0;
}
