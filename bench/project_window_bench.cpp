// Opening a project in the real window beside doing the same by hand: a 1,000,000 x 10 table,
// six LSM-10 Schedule layers and both portraits (LSM-10). By hand: opening the table, then
// each Construct to its chart replotted, summed. The project: from the open to all three
// charts replotted. The target: no more than 1.5 times the sum.
//
//   project_window_bench [runs]
//
// Run under Xvfb (DISPLAY set) or QT_QPA_PLATFORM=offscreen.

#include <QCoreApplication>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "app/application.h"
#include "app/main_window.h"
#include "bench/project_workload.h"

using velkora::bench::byHand;
using velkora::bench::drained;
using velkora::bench::writeDataBase;

int main(int argc, char** argv) {
    velkora::Application app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    QTemporaryDir dir;
    const QString table = writeDataBase(dir);
    const QString project = dir.filePath(QStringLiteral("project.vsp"));
    TForm1 form;
    form.showMaximized();
    (void)QTest::qWaitForWindowExposed(&form);
    named<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
    QTest::qWait(200);

    for (int run = 1; run <= runs; ++run) {
        const double sum = byHand(form, table);
        const double save = drained([&] { form.saveProject(project); });
        const double opened = actionToReplotted(
            [&] { form.openProject(project); },
            {named<QCustomPlot>(form, "Chart1"), named<QCustomPlot>(form, "Chart2"),
             named<QCustomPlot>(form, "Chart3")});
        std::printf(
            "run %d: by hand %.0f ms; project opened to all charts drawn %.0f ms (%.2f x, target "
            "<= 1.5 x); saved in %.0f ms\n",
            run, sum, opened, opened / sum, save);
    }
    return 0;
}
