// Schedule layers kept as their models, in the real window. One measurement per process, so
// that the memory figures carry nothing of another:
//
//   curve_model_window_bench make DIR    a table of one column of 1,000,000 values and a
//                                        project of six Spline layers of it, written to DIR
//   curve_model_window_bench open DIR    the project opened: time to the Schedule chart
//                                        painted, and the process's peak memory
//   curve_model_window_bench no N        "No" of a column of N values: click to painted
//   curve_model_window_bench spline N    "Spline" of the same
//
// Under Xvfb (DISPLAY set) or QT_QPA_PLATFORM=offscreen.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "app/main_window.h"
#include "bench/click_to_painted.h"
#include "bench/window_bench.h"

namespace {

constexpr int kRows = 1'000'000;

void showWindow(TForm1& form) {
    form.showMaximized();
    (void)QTest::qWaitForWindowExposed(&form);
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
    QTest::qWait(200);
}

int make(TForm1& form, const QString& dir) {
    QDir().mkpath(dir);
    QTemporaryDir scratch;
    const QString table = dir + "/six_splines.vsdb";
    QFile::remove(table);
    QFile::copy(writeDataBase(scratch, kRows), table);
    form.openDataBase(table, 2);
    named<QRadioButton>(form, "RadioButton2")->setChecked(true);
    for (int layer = 0; layer < 6; ++layer) {
        const ClickTimes t = clickToPainted(named<QPushButton>(form, "consGraph"),
                                            named<QCustomPlot>(form, "Chart1"));
        std::printf("spline layer %d of %d values by hand: first frame %.0f ms, peak RSS %ld MB\n",
                    layer + 1, kRows, t.firstFrameMs, statusKb("VmHWM:") / 1024);
    }
    const bool saved = form.saveProject(dir + "/six_splines.vsp");
    std::printf("project %s: %lld bytes\n", saved ? "saved" : "NOT saved",
                static_cast<long long>(QFileInfo(dir + "/six_splines.vsp").size()));
    return saved ? 0 : 1;
}

int open(TForm1& form, const QString& dir) {
    const long before = statusKb("VmHWM:");
    const double ms = actionToReplotted([&] { form.openProject(dir + "/six_splines.vsp"); },
                                        {named<QCustomPlot>(form, "Chart1")});
    std::printf(
        "six Spline layers of %d values opened from the project to the chart painted: %.0f ms "
        "(target 1000 ms); peak RSS %ld MB (%ld MB before; target 500 MB); %d points on the "
        "chart for the last layer\n",
        kRows, ms, statusKb("VmHWM:") / 1024, before / 1024,
        named<QCustomPlot>(form, "Chart1")->graph(5)->dataCount());
    return 0;
}

// Constructs the column of n values with the smoothing button given, three times.
int construct(TForm1& form, int n, const char* smoothing, const char* button) {
    QTemporaryDir dir;
    form.openDataBase(writeDataBase(dir, n), 2);
    named<QRadioButton>(form, button)->setChecked(true);
    for (int run = 1; run <= 3; ++run) {
        const ClickTimes t = clickToPainted(named<QPushButton>(form, "consGraph"),
                                            named<QCustomPlot>(form, "Chart1"));
        std::printf(
            "\"%s\" of %d values, run %d: first frame %.0f ms, idle after %.0f ms, peak "
            "RSS %ld MB\n",
            smoothing, n, run, t.firstFrameMs, t.idleMs, statusKb("VmHWM:") / 1024);
        named<QAction>(form, "ClearAction")->trigger();
        QTest::qWait(50);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("VELKORA_NO_SPLASH", "1");
    velkora::Application app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s make DIR | open DIR | no N | spline N\n", argv[0]);
        return 2;
    }
    TForm1 form;
    showWindow(form);
    if (std::strcmp(argv[1], "make") == 0) return make(form, QString::fromLocal8Bit(argv[2]));
    if (std::strcmp(argv[1], "open") == 0) return open(form, QString::fromLocal8Bit(argv[2]));
    if (std::strcmp(argv[1], "no") == 0)
        return construct(form, std::atoi(argv[2]), "No", "RadioButton3");
    if (std::strcmp(argv[1], "spline") == 0)
        return construct(form, std::atoi(argv[2]), "Spline", "RadioButton2");
    return 2;
}
