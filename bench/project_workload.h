// The project the project benchmarks open: a 1,000,000 x 10 table, six LSM-10 Schedule layers
// and both portraits (LSM-10), built by hand in the window as a user builds them.
#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>

#include "app/main_window.h"
#include "bench/click_to_painted.h"
#include "bench/window_bench.h"
#include "views/controls.h"

namespace velkora::bench {

inline constexpr int kRows = 1'000'000;
inline constexpr int kColumns = 10;

// The value at row r of column c.
inline double tableValue(int r, int c) {
    return std::sin(0.001 * r * (c + 1)) * 10.0 + (r % 7) * 0.01;
}

inline QString writeDataBase(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("table.vsdb"));
    std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary);
    out << kColumns << "\r\n" << kRows + 1 << "\r\n";
    char buffer[64];
    for (int c = 0; c < kColumns; ++c) {
        out << "channel " << c + 1 << "\r\n";
        for (int r = 0; r < kRows; ++r) {
            out.write(buffer, std::snprintf(buffer, sizeof buffer, "%.4f\r\n", tableValue(r, c)));
        }
    }
    return path;
}

inline double drained(const std::function<void()>& action) {
    QElapsedTimer clock;
    clock.start();
    action();
    QCoreApplication::processEvents();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Opens the table and builds the graphs one by one; the milliseconds of each step, summed.
inline double byHand(TForm1& form, const QString& table) {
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

}  // namespace velkora::bench
