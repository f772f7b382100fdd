// Shared by the window benchmarks: the window's controls by their designed names, and the
// process's memory figures.
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <string>

#include "app/main_window.h"

template <class T>
T* named(const TForm1& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
}

// A .vsdb data base of one column "x" holding n values of a noisy wave, in dir.
inline QString writeDataBase(const QTemporaryDir& dir, int n) {
    const QString path = dir.filePath(QStringLiteral("bench.vsdb"));
    std::ofstream out(QFile::encodeName(path).toStdString());
    out << "1\n" << n + 1 << "\nx\n";
    for (int i = 0; i < n; ++i) out << std::sin(i * 0.001) * 100 + (i % 7) * 0.25 << '\n';
    return path;
}

// A field of /proc/self/status in kB ("VmRSS:", the resident memory; "VmHWM:", its peak).
inline long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}
