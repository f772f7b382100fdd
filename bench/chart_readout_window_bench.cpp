// The readout and the panning of the Schedule chart in the real window, over a 3,276,700-point
// spline layer and a 9,999,999-point raw layer (the most a data base holds): the time from a
// mouse move to the readout box painted, and the time a pan frame takes to paint, each the
// median of many moves (target: 16 ms, one screen frame). Each pan is measured twice in the
// same run: the time curves thinned from all their points in sight, and from their column
// summaries. Under Xvfb (DISPLAY set) or QT_QPA_PLATFORM=offscreen.

#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "bench/window_bench.h"
#include "views/chart_adaptor.h"
#include "views/qcustomplot_include.h"

namespace {

constexpr int kRawValues = 9999999;   // the most a data base shows, with its header
constexpr int kSplineValues = 65535;  // 3,276,700 spline points
constexpr int kMoves = 200;

// Column "raw" of 10,000,000 values and column "wave" of 65,535.
QString writeTwoColumns(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("readout.vsdb"));
    std::ofstream out(QFile::encodeName(path).toStdString());
    out << "2\n" << kRawValues + 1 << "\nraw\n";
    for (int i = 0; i < kRawValues; ++i) out << std::sin(i * 1e-5) * 50 + (i % 11) * 0.1 << '\n';
    out << "wave\n";
    for (int i = 0; i < kSplineValues; ++i) out << std::sin(i * 0.001) * 100 << '\n';
    return path;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void send(QCustomPlot* chart, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons,
          Qt::MouseButton button = Qt::NoButton) {
    QMouseEvent e(type, at, chart->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(chart, &e);
}

// From each mouse move to the chart painted with the readout.
double hoverMs(QCustomPlot* chart) {
    std::vector<double> times;
    const QRect area = chart->axisRect()->rect();
    QElapsedTimer clock;
    for (int i = 0; i < kMoves; ++i) {
        const QPoint at(area.left() + 5 + (i * 7) % (area.width() - 10), area.center().y());
        clock.start();
        send(chart, QEvent::MouseMove, at, Qt::NoButton);
        chart->repaint();  // what the pending update paints, at once
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// Each pan step's frame: the chart's replot with the moved range.
double panFrameMs(QCustomPlot* chart) {
    const QRect area = chart->axisRect()->rect();
    std::vector<double> times;
    QElapsedTimer clock;
    QObject::connect(chart, &QCustomPlot::beforeReplot, chart, [&clock] { clock.start(); });
    QObject::connect(chart, &QCustomPlot::afterReplot, chart, [&] {
        chart->repaint();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    });
    QPoint at = area.center();
    send(chart, QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
    for (int i = 0; i < kMoves / 4; ++i) {
        at += QPoint(i % 2 == 0 ? 6 : -4, 0);
        send(chart, QEvent::MouseMove, at, Qt::MiddleButton);
        QTest::qWait(20);  // one frame for the repaint to come
    }
    send(chart, QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::MiddleButton);
    QObject::disconnect(chart, nullptr, chart, nullptr);
    return times.empty() ? -1 : median(times);
}

// The pan's frame from every point in sight, then from the column summaries.
void reportPans(QCustomPlot* chart, const char* what) {
    for (const bool summaries : {false, true}) {
        velkora::gui::setColumnSummariesUsed(summaries);
        std::printf("pan %s, %s, frame painted: median %.2f ms (target 16)\n", what,
                    summaries ? "from the column summaries" : "from all points in sight",
                    panFrameMs(chart));
    }
}

}  // namespace

int main(int argc, char** argv) {
    velkora::Application app(argc, argv);
    QTemporaryDir dir;
    TForm1 form;
    form.showMaximized();
    (void)QTest::qWaitForWindowExposed(&form);
    form.openDataBase(writeTwoColumns(dir), 2);
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
    auto* chart = named<QCustomPlot>(form, "Chart1");
    auto* column = named<QComboBox>(form, "ComboBox1");
    column->setCurrentIndex(0);
    named<QRadioButton>(form, "RadioButton3")->setChecked(true);
    named<QPushButton>(form, "consGraph")->click();
    column->setCurrentIndex(1);
    named<QRadioButton>(form, "RadioButton2")->setChecked(true);
    named<QPushButton>(form, "consGraph")->click();
    QTest::qWait(500);
    std::printf("layers: %zu raw points and %d spline points\n", std::size_t{kRawValues},
                50 * (kSplineValues - 1));
    std::printf("hover, mouse move to readout painted: median %.2f ms over %d moves (target 16)\n",
                hoverMs(chart), kMoves);
    reportPans(chart, "of the whole chart");
    // Zoomed to a tenth of the time axis, as one pans to look closer.
    const QPoint centre = chart->axisRect()->rect().center();
    QWheelEvent wheel(centre, chart->mapToGlobal(centre), QPoint(), QPoint(0, 120 * 14),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(chart, &wheel);
    QTest::qWait(300);
    const std::string zoomed =
        "zoomed to " + std::to_string(chart->xAxis->range().size()) + " of the time axis";
    reportPans(chart, zoomed.c_str());
    // The "Fat" line type: two pixels wide, thinned from all points in sight.
    for (int i = 0; i < chart->graphCount(); ++i) {
        QPen pen = chart->graph(i)->pen();
        pen.setWidth(2);
        chart->graph(i)->setPen(pen);
    }
    std::printf("pan %s, lines two pixels wide, frame painted: median %.2f ms (target 16)\n",
                zoomed.c_str(), panFrameMs(chart));

    // The Phase portrait of the spline: the readout finds the trajectory's point nearest to
    // the cursor.
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(2);
    named<QComboBox>(form, "ComboBox2")->setCurrentIndex(1);
    named<QRadioButton>(form, "RadioButton5")->setChecked(true);
    named<QPushButton>(form, "Button5")->click();
    QTest::qWait(500);
    std::printf(
        "hover over the %d-point Phase portrait, readout painted: median %.2f ms over %d "
        "moves (target 16)\n",
        50 * (kSplineValues - 1), hoverMs(named<QCustomPlot>(form, "Chart2")), kMoves);
    return 0;
}
