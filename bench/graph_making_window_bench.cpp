// Graph_making beside "Open project" and gnuplot, in one run: the project of a 1,000,000 x 10
// table with six LSM-10 Schedule layers and both portraits. "Open project": from the open to
// all three charts replotted, in the window at its designed size. Graph_making: the program run
// on the same project to all three PNGs written. gnuplot: one column's 1,000,000 values drawn
// as a line to a PNG of the same size. The targets: Graph_making in no more than 2 times the
// open, and faster than gnuplot.
//
//   graph_making_window_bench [runs]
//
// Run under Xvfb (DISPLAY set) or QT_QPA_PLATFORM=offscreen; gnuplot must be on the PATH.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>

#include "app/application.h"
#include "bench/project_workload.h"

namespace {

// The milliseconds a program takes to its end; -1 when it fails.
double timedRun(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The table's first column, one value a line, as gnuplot reads it.
QString writeFirstColumn(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("channel1.dat"));
    std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary);
    char buffer[64];
    for (int r = 0; r < velkora::bench::kRows; ++r)
        out.write(buffer,
                  std::snprintf(buffer, sizeof buffer, "%.4f\n", velkora::bench::tableValue(r, 0)));
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    velkora::Application app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    QTemporaryDir dir;
    const QString table = velkora::bench::writeDataBase(dir);
    const QString values = writeFirstColumn(dir);
    const QString project = dir.filePath(QStringLiteral("project.vsp"));
    const QString pictures = dir.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictures);

    // The window at its designed size, as Graph_making lays it out.
    TForm1 form;
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
    QTest::qWait(200);
    velkora::bench::byHand(form, table);
    form.saveProject(project);
    const QCustomPlot* chart1 = named<QCustomPlot>(form, "Chart1");
    const QString size = QStringLiteral("%1,%2").arg(chart1->width()).arg(chart1->height());

    const QString graphMaking = QCoreApplication::applicationDirPath() + "/Graph_making";
    const QString gnuplotScript =
        QStringLiteral(
            "set terminal pngcairo size %1; set output '%2'; "
            "plot '%3' using 0:1 with lines notitle")
            .arg(size, dir.filePath(QStringLiteral("gnuplot.png")), values);
    for (int run = 1; run <= runs; ++run) {
        const double opened = actionToReplotted(
            [&] { form.openProject(project); },
            {named<QCustomPlot>(form, "Chart1"), named<QCustomPlot>(form, "Chart2"),
             named<QCustomPlot>(form, "Chart3")});
        const double made =
            timedRun(graphMaking, {project, pictures, QStringLiteral("--format"), "png"});
        const double gnuplot = timedRun(QStringLiteral("gnuplot"), {"-e", gnuplotScript});
        std::printf(
            "run %d: Open project to all charts drawn %.0f ms; Graph_making to 3 PNGs %.0f ms "
            "(%.2f x, target <= 2 x); gnuplot to 1 PNG of %s px %.0f ms (Graph_making %.2f x "
            "of it, target < 1 x)\n",
            run, opened, made, made / opened, qPrintable(size), gnuplot, made / gnuplot);
    }
    return 0;
}
