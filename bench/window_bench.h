// Shared by the window benchmarks: the window's controls by their designed names, and the
// process's memory figures.
#pragma once

#include <QString>
#include <fstream>
#include <string>

#include "app/main_window.h"

template <class T>
T* named(const TForm1& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
}

// A field of /proc/self/status in kB ("VmRSS:", the resident memory; "VmHWM:", its peak).
inline long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}
