// Follow in the real window: a raw Schedule layer of 1,000,000 points, then 1,000 lines appended
// to its file, five times; the time from the look at the file to the chart painted again,
// against a target of 50 ms. Under Xvfb (DISPLAY set) or QT_QPA_PLATFORM=offscreen.
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "app/application.h"
#include "app/main_window.h"
#include "bench/window_bench.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_tab.h"

namespace {

// The points of the chart's curves.
int pointsOn(QCustomPlot* chart) {
    int points = 0;
    for (int i = 0; i < chart->plottableCount(); ++i)
        if (const auto* data = chart->plottable(i)->interface1D()) points += data->dataCount();
    return points;
}

}  // namespace

int main(int argc, char** argv) {
    velkora::Application app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        QByteArray text = "v\n";
        for (int i = 0; i < 1000000; ++i) text += QByteArray::number(i % 977) + '\n';
        file.write(text);
    }
    TForm1 form;
    form.showMaximized();
    (void)QTest::qWaitForWindowExposed(&form);
    form.openFile(path);
    form.schedule().setChoice({0, "v", velkora::Smoothing::None, false, 7, "7"});
    form.schedule().construct();
    QTest::qWait(200);
    std::printf("%zu rows, %d layer(s), %d points drawn\n", form.table().rowCount(),
                form.schedule().layerCount(), pointsOn(form.schedule().mainChart()));
    named<QAction>(form, "FollowAction")->setChecked(true);
    QCustomPlot* chart = form.schedule().mainChart();
    for (int round = 1; round <= 5; ++round) {
        QByteArray lines;
        for (int i = 0; i < 1000; ++i) lines += QByteArray::number(i) + '\n';
        QFile file(path);
        if (!file.open(QIODevice::Append)) return 1;
        file.write(lines);
        file.close();
        QElapsedTimer timer;
        timer.start();
        form.followFile();
        // Painted: the chart shows the layer again.
        while (pointsOn(chart) == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        chart->repaint();
        std::printf("follow, round %d: 1,000 lines onto %d points in %lld ms\n", round,
                    pointsOn(chart), static_cast<long long>(timer.elapsed()));
    }
    return 0;
}
