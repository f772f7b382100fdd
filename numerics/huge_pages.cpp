#include "numerics/huge_pages.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace velkora {

std::size_t hugePagesIn(const std::string& buddyInfo) {
    // Each line: "Node 0, zone Normal" and the free blocks of each order from 0 (4 KiB) up; a
    // block of order 9 (2 MiB) or more holds 2^(order - 9) huge pages.
    constexpr int kHugeOrder = 9;
    std::size_t pages = 0;
    std::istringstream lines(buddyInfo);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line.substr(
            line.find("zone") == std::string::npos ? line.size() : line.find("zone") + 4));
        std::string zone;
        fields >> zone;
        unsigned long blocks = 0;
        for (int order = 0; fields >> blocks; ++order)
            if (order >= kHugeOrder)
                pages += static_cast<std::size_t>(blocks) << (order - kHugeOrder);
    }
    return pages;
}

std::size_t freeHugePages() {
    std::FILE* file = std::fopen("/proc/buddyinfo", "r");
    if (file == nullptr) return 0;
    std::string text;
    char piece[1024];
    for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, file)) > 0;) text.append(piece, n);
    std::fclose(file);
    return hugePagesIn(text);
}

}  // namespace velkora
