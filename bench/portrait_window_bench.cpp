// The Phase portrait tab in the real window: a 65,535-value column with "Spline" (3,276,700
// points) drawn at once, from the click on "Construct" to the first painted frame and to the
// window idle again.
//
//   portrait_window_bench [plain|companion] [hold-ms]
//
// "companion" shows the companion chart first, so that its two curves are drawn as well.
// hold-ms keeps the window open afterwards (to look at it under Xvfb). Run under Xvfb
// (DISPLAY set) or QT_QPA_PLATFORM=offscreen.

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/application.h"
#include "app/main_window.h"
#include "bench/click_to_painted.h"
#include "bench/window_bench.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"

namespace {

constexpr int kValues = 65535;

// A .vsdb data base of one column "x": a slowly growing oscillation with a little noise.
QString writeDataBase(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("portrait.vsdb"));
    std::ofstream out(QFile::encodeName(path).toStdString());
    out << "1\n" << kValues + 1 << "\nx\n";
    for (int i = 0; i < kValues; ++i)
        out << std::sin(i * 0.01) * (1 + i * 1e-4) + (i % 7) * 0.01 << '\n';
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    velkora::Application app(argc, argv);
    const bool companion = argc > 1 && QByteArray(argv[1]) == "companion";
    const int holdMs = argc > 2 ? std::atoi(argv[2]) : 0;
    QTemporaryDir dir;
    TForm1 form;
    form.showMaximized();
    (void)QTest::qWaitForWindowExposed(&form);
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(2);
    form.openDataBase(writeDataBase(dir), 2);
    if (companion) form.phasePortrait().setCompanionShown(true);
    named<QRadioButton>(form, "RadioButton5")->setChecked(true);
    QTest::qWait(200);
    for (int run = 1; run <= 3; ++run) {
        const ClickTimes t =
            clickToPainted(named<QPushButton>(form, "Button5"), named<QCustomPlot>(form, "Chart2"));
        std::printf(
            "Phase portrait, Spline, %d values at once%s, run %d: first frame %.0f ms, idle after "
            "%.0f ms, %d replots, %d points on the chart\n",
            kValues, companion ? " with the companion chart" : "", run, t.firstFrameMs, t.idleMs,
            t.replots,
            named<QCustomPlot>(form, "Chart2")->plottable(0)->interface1D()->dataCount());
    }
    if (holdMs > 0) QTest::qWait(holdMs);
    return 0;
}
