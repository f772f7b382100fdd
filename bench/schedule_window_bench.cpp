// The Schedule tab in the real window, measured the way a user meets it. Run one measurement
// per process (the memory figure must not carry earlier allocations):
//
//   schedule_window_bench construct   click "Construct" to painted chart: 1,000,000 values,
//                                     LSM degree 7, drawn at once
//   schedule_window_bench memory      six layers of 3,276,700 spline points: process memory
//   schedule_window_bench animate     a 20,000-point curve at 1 ms per point over five
//                                     finished 20,000-point layers: time to the last point
//   schedule_window_bench huge [N]    a column of N values (100,000,000 by default, about
//                                     1 GB in the temporary folder while it runs): the
//                                     open, then "No" and LSM degree 10 at once, click to
//                                     painted, with the process's memory
//
// Under Xvfb (DISPLAY set) or QT_QPA_PLATFORM=offscreen.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "app/main_window.h"
#include "bench/click_to_painted.h"
#include "bench/window_bench.h"
#include "views/controls.h"
#include "views/qcustomplot_include.h"

namespace {

void showWindow(TForm1& form) {
    form.showMaximized();
    (void)QTest::qWaitForWindowExposed(&form);
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
    QTest::qWait(200);
}

int construct(TForm1& form, const QTemporaryDir& dir) {
    form.openDataBase(writeDataBase(dir, 1000000), 2);
    named<QRadioButton>(form, "RadioButton1")->setChecked(true);
    named<velkora::UpDown>(form, "UpDown2")->setPosition(7);
    for (int run = 1; run <= 3; ++run) {
        const ClickTimes t = clickToPainted(named<QPushButton>(form, "consGraph"),
                                            named<QCustomPlot>(form, "Chart1"));
        std::printf(
            "construct at once, 1,000,000 values, LSM 7, run %d: first frame %.0f ms, idle after "
            "%.0f ms, %d replots, %d points on the chart\n",
            run, t.firstFrameMs, t.idleMs, t.replots,
            named<QCustomPlot>(form, "Chart1")->graph(0)->dataCount());
        named<QAction>(form, "ClearAction")->trigger();
        QTest::qWait(50);
    }
    return 0;
}

int memory(TForm1& form, const QTemporaryDir& dir) {
    const long before = statusKb("VmRSS:");
    form.openDataBase(writeDataBase(dir, 65535), 2);
    named<QRadioButton>(form, "RadioButton2")->setChecked(true);
    for (int layer = 0; layer < 6; ++layer) {
        const ClickTimes t = clickToPainted(named<QPushButton>(form, "consGraph"),
                                            named<QCustomPlot>(form, "Chart1"));
        std::printf(
            "spline layer %d (3,276,700 points, %d on the chart): first frame %.0f ms, idle after "
            "%.0f ms, RSS %ld MB, peak %ld MB\n",
            layer + 1, named<QCustomPlot>(form, "Chart1")->graph(layer)->dataCount(),
            t.firstFrameMs, t.idleMs, statusKb("VmRSS:") / 1024, statusKb("VmHWM:") / 1024);
    }
    QTest::qWait(300);
    std::printf("six spline layers: RSS %ld MB (%ld MB before the data base), peak %ld MB\n",
                statusKb("VmRSS:") / 1024, before / 1024, statusKb("VmHWM:") / 1024);
    return 0;
}

int animate(TForm1& form, const QTemporaryDir& dir) {
    form.openDataBase(writeDataBase(dir, 20000), 2);
    named<QRadioButton>(form, "RadioButton3")->setChecked(true);
    for (int layer = 0; layer < 5; ++layer) named<QPushButton>(form, "consGraph")->click();
    named<QCheckBox>(form, "CheckBox1")->setChecked(true);
    named<QSlider>(form, "TrackBar1")->setValue(1);
    QTest::qWait(300);
    int replots = 0;
    QObject::connect(named<QCustomPlot>(form, "Chart1"), &QCustomPlot::afterReplot,
                     named<QCustomPlot>(form, "Chart1"), [&] { ++replots; });
    QElapsedTimer clock;
    clock.start();
    named<QPushButton>(form, "consGraph")->click();
    while (named<QTimer>(form, "Timer1")->isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = static_cast<double>(clock.elapsed()) / 1000;
    std::printf(
        "animation of 20,000 points at 1 ms/p over five layers: %.2f s (target 20 s "
        "+-10%%), %d points on the chart for the layer's 20,000, %d repaints (%.0f per "
        "second)\n",
        seconds, named<QCustomPlot>(form, "Chart1")->graph(5)->dataCount(), replots,
        replots / seconds);
    return 0;
}

int huge(TForm1& form, const QTemporaryDir& dir, int rows) {
    const QString path = writeDataBase(dir, rows);
    QElapsedTimer clock;
    clock.start();
    form.openDataBase(path, 2);
    std::printf("%d values opened in %lld ms, RSS %ld MB, peak %ld MB\n", rows, clock.elapsed(),
                statusKb("VmRSS:") / 1024, statusKb("VmHWM:") / 1024);
    QFile::remove(path);
    const struct {
        const char* name;
        const char* button;
        int degree;
    } constructions[] = {{"No", "RadioButton3", 0}, {"LSM 10", "RadioButton1", 10}};
    for (const auto& c : constructions) {
        named<QRadioButton>(form, c.button)->setChecked(true);
        if (c.degree > 0) named<velkora::UpDown>(form, "UpDown2")->setPosition(c.degree);
        const ClickTimes t = clickToPainted(named<QPushButton>(form, "consGraph"),
                                            named<QCustomPlot>(form, "Chart1"));
        std::printf(
            "%s at once: first frame %.0f ms, idle after %.0f ms, RSS %ld MB, peak %ld MB\n",
            c.name, t.firstFrameMs, t.idleMs, statusKb("VmRSS:") / 1024, statusKb("VmHWM:") / 1024);
        named<QAction>(form, "ClearAction")->trigger();
        QTest::qWait(50);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    velkora::Application app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("construct");
    QTemporaryDir dir;
    TForm1 form;
    showWindow(form);
    if (what == QLatin1String("construct")) return construct(form, dir);
    if (what == QLatin1String("memory")) return memory(form, dir);
    if (what == QLatin1String("animate")) return animate(form, dir);
    if (what == QLatin1String("huge"))
        return huge(form, dir, argc > 2 ? std::atoi(argv[2]) : 100'000'000);
    std::fprintf(stderr, "usage: schedule_window_bench construct|memory|animate|huge [N]\n");
    return 2;
}
