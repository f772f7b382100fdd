/*
 * Estimates what a spline will cost in bytes and refuses it with SplineTooLarge when that exceeds
 * a given budget. The budget comes from availableMemoryBytes, which takes the smaller of what the
 * system can give and what the process limit still allows; a source that sets no bound yields
 * UINT64_MAX, so it drops out of the minimum. The checks take the budget as an argument and only
 * compare numbers, reserving nothing.
 */
#include "numerics/spline_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "numerics/spline.h"

namespace velkora {
namespace {

std::string megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// "MemAvailable" of /proc/meminfo, or the physical memory where it is missing.
std::uint64_t systemAvailable() {
    // Each line reads as a name, a number and often a unit. The ignore drops the unit and line
    // end; otherwise "kB" would be taken for the next name and the loop would stop.
    std::ifstream info("/proc/meminfo");
    std::string name;
    std::uint64_t kilobytes = 0;
    while (info >> name >> kilobytes) {
        if (name == "MemAvailable:") return kilobytes * 1024;
        info.ignore(64, '\n');
    }
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * pageSize : UINT64_MAX;
}

// The address space the process may still take under its limit.
std::uint64_t addressSpaceLeft() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
    // The first number in statm is the total program size in pages. If it can't be read, pages
    // stays 0 and the whole limit counts as left.
    std::ifstream status("/proc/self/statm");
    std::uint64_t pages = 0;
    status >> pages;
    const std::uint64_t used = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

std::uint64_t availableMemoryBytes() { return std::min(systemAvailable(), addressSpaceLeft()); }

void checkSplineMemory(std::size_t values, std::uint64_t availableBytes) {
    if (values < 2) return;
    // A million values give 49,999,950 points and 1,599,998,400 bytes, reported as 1525 MB.
    const std::uint64_t points = kSplinePointsPerInterval * (std::uint64_t{values} - 1);
    const std::uint64_t bytes = points * kSplineBytesPerPoint;
    if (bytes <= availableBytes) return;
    throw SplineTooLarge("The spline of " + std::to_string(values) + " values would take " +
                         std::to_string(points) + " points (about " + megabytes(bytes) +
                         "), more than the " + megabytes(availableBytes) + " of memory available.");
}

void checkSplineModelMemory(std::size_t values, std::uint64_t availableBytes) {
    const std::uint64_t bytes = std::uint64_t{values} * kSplineModelBytesPerValue;
    if (bytes <= availableBytes) return;
    throw SplineTooLarge("The spline of " + std::to_string(values) + " values would take about " +
                         megabytes(bytes) + " for its coefficients, more than the " +
                         megabytes(availableBytes) + " of memory available.");
}

}  // namespace velkora
