// The "5 Schedules" tab in the real window: five columns of 65,535 values with "Spline"
// (3,276,700 points on each chart) animated at the fastest period, 1 ms per sample interval.
// Measures whether the animation holds the pace (65,534 ticks, so 65.5 s), the repaints per
// second of each chart, and the resident memory the five charts take, at its peak and at the
// end, against 5 x 3,276,700 x 2 doubles plus 100 MB.
//
//   five_schedules_window_bench [hold-ms]
//
// hold-ms keeps the window open afterwards (to look at it under Xvfb). Run under Xvfb (DISPLAY
// set) or QT_QPA_PLATFORM=offscreen.

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/application.h"
#include "app/main_window.h"
#include "bench/window_bench.h"
#include "views/five_schedules_tab.h"
#include "views/qcustomplot_include.h"

namespace {

constexpr int kValues = 65535;
constexpr int kCharts = 5;
constexpr double kPeriodMs = 1;

// A .vsdb data base of five columns c1 to c5, each a different slow wave with a little noise.
QString writeDataBase(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("five.vsdb"));
    std::ofstream out(QFile::encodeName(path).toStdString());
    out << kCharts << '\n' << kValues + 1 << '\n';
    for (int c = 1; c <= kCharts; ++c) {
        out << 'c' << c << '\n';
        for (int i = 0; i < kValues; ++i)
            out << std::sin(i * 0.0005 * c) * 10 * c + (i % (3 + c)) * 0.05 << '\n';
    }
    return path;
}

// Starts measuring the peak resident memory again from the present one.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Kilobytes of /proc/self/status in megabytes of 10^6 bytes.
double mb(double kb) { return kb * 1024 / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    velkora::Application app(argc, argv);
    const int holdMs = argc > 1 ? std::atoi(argv[1]) : 0;
    QTemporaryDir dir;
    TForm1 form;
    form.showMaximized();
    (void)QTest::qWaitForWindowExposed(&form);
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(4);
    form.openDataBase(writeDataBase(dir), 2);
    const char* selectors[kCharts] = {"ComboBox5", "ComboBox6", "ComboBox7", "ComboBox8",
                                      "ComboBox9"};
    for (int k = 0; k < kCharts; ++k) named<QComboBox>(form, selectors[k])->setCurrentIndex(k + 1);
    named<QRadioButton>(form, "RadioButton10")->setChecked(true);
    named<QSlider>(form, "TrackBar4")->setValue(static_cast<int>(kPeriodMs));
    QTest::qWait(300);

    const char* chartNames[kCharts] = {"Chart4", "Chart5", "Chart6", "Chart7", "Chart8"};
    std::array<QCustomPlot*, kCharts> charts{};
    std::array<int, kCharts> replots{};
    for (int k = 0; k < kCharts; ++k) {
        charts[k] = named<QCustomPlot>(form, chartNames[k]);
        QObject::connect(charts[k], &QCustomPlot::afterReplot, charts[k],
                         [&replots, k] { ++replots[static_cast<std::size_t>(k)]; });
    }

    const long before = statusKb("VmRSS:");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    named<QPushButton>(form, "Button9")->click();  // smooths the five columns, then starts
    const double constructMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    replots.fill(0);
    clock.restart();
    while (form.fiveSchedules().animating())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    QTest::qWait(100);  // the last frame
    const long after = statusKb("VmRSS:");
    const long peak = statusKb("VmHWM:");

    const double ticks = kValues - 1;
    const double target = ticks * kPeriodMs / 1000;
    std::printf("5 Schedules, Spline, five columns of %d values at %.0f ms per tick\n", kValues,
                kPeriodMs);
    std::printf("  Construct (five splines): %.0f ms\n", constructMs);
    std::printf("  animation: %.2f s for %.0f ticks, target %.2f s: %+.1f %% (limit +-10 %%)\n",
                seconds, ticks, target, (seconds / target - 1) * 100);
    for (int k = 0; k < kCharts; ++k)
        std::printf("  %s: %d points kept for painting, %d repaints (%.1f per second)\n",
                    chartNames[k], charts[k]->graph(k)->dataCount(),
                    replots[static_cast<std::size_t>(k)],
                    replots[static_cast<std::size_t>(k)] / seconds);
    const double chartsMb = 5.0 * 3276700 * 2 * sizeof(double) / 1e6;
    std::printf(
        "  resident memory over the %.0f MB before Construct: peak %+.0f MB, at the end %+.0f "
        "MB (limit %.0f MB = five charts of 3,276,700 x 2 doubles, %.0f MB, plus 100 MB)\n",
        mb(static_cast<double>(before)), mb(static_cast<double>(peak - before)),
        mb(static_cast<double>(after - before)), chartsMb + 100, chartsMb);
    if (holdMs > 0) QTest::qWait(holdMs);
    return 0;
}
