// Opening a project in the real window beside doing the same by hand: a 1,000,000 x 10 table,
// six LSM-10 Schedule layers and both portraits (LSM-10). By hand: opening the table, then
// each Construct to its chart replotted, summed. The project: from the open to all three
// charts replotted. The target: no more than 1.5 times the sum.
//
//   project_window_bench [runs]
//
// Run under Xvfb (DISPLAY set) or QT_QPA_PLATFORM=offscreen.

#include <QComboBox>
#include <QCoreApplication>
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
#include "views/controls.h"

namespace {

constexpr int kRows = 1'000'000;
constexpr int kColumns = 10;

QString writeDataBase(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("table.vsdb"));
    std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary);
    out << kColumns << "\r\n" << kRows + 1 << "\r\n";
    char buffer[64];
    for (int c = 0; c < kColumns; ++c) {
        out << "channel " << c + 1 << "\r\n";
        for (int r = 0; r < kRows; ++r) {
            const double value = std::sin(0.001 * r * (c + 1)) * 10.0 + (r % 7) * 0.01;
            out.write(buffer, std::snprintf(buffer, sizeof buffer, "%.4f\r\n", value));
        }
    }
    return path;
}

double drained(const std::function<void()>& action) {
    QElapsedTimer clock;
    clock.start();
    action();
    QCoreApplication::processEvents();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Opens the table and builds the graphs one by one; the milliseconds of each step, summed.
double byHand(TForm1& form, const QString& table) {
    auto chart = [&form](const char* name) { return named<QCustomPlot>(form, name); };
    auto press = [&form](const char* name) {
        return [button = named<QPushButton>(form, name)] { button->click(); };
    };
    const double open = drained([&] { form.openDataBase(table, 2); });
    named<QRadioButton>(form, "RadioButton1")->setChecked(true);
    named<velkora::UpDown>(form, "UpDown2")->setPosition(10);
    double layers = 0;
    for (int column = 0; column < 6; ++column) {
        named<QComboBox>(form, "ComboBox1")->setCurrentIndex(column);
        layers += actionToReplotted(press("consGraph"), {chart("Chart1")});
    }
    named<velkora::UpDown>(form, "UpDown3")->setPosition(10);
    named<QComboBox>(form, "ComboBox2")->setCurrentIndex(6);
    const double phase = actionToReplotted(press("Button5"), {chart("Chart2")});
    named<velkora::UpDown>(form, "UpDown1")->setPosition(10);
    named<QComboBox>(form, "ComboBox3")->setCurrentIndex(7);
    named<QComboBox>(form, "ComboBox4")->setCurrentIndex(8);
    const double pseudo = actionToReplotted(press("Button6"), {chart("Chart3")});
    std::printf("by hand: open %.0f ms, six layers %.0f ms, phase %.0f ms, pseudo-phase %.0f ms\n",
                open, layers, phase, pseudo);
    return open + layers + phase + pseudo;
}

}  // namespace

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
