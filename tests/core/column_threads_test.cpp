#include "data/column_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

using velkora::forEachColumnInThreads;

namespace {

// How often each column was worked on, for a table of that many cells.
std::vector<int> timesWorked(std::size_t columns, std::size_t cells) {
    std::vector<std::atomic<int>> times(columns);
    forEachColumnInThreads(columns, cells, [&](std::size_t c) { ++times[c]; });
    return {times.begin(), times.end()};
}

}  // namespace

// A small table on this thread alone, a long one on several: every column once.
TEST(ColumnThreads, WorksOnEveryColumnOnce) {
    EXPECT_EQ(timesWorked(5, 100), std::vector<int>(5, 1));
    EXPECT_EQ(timesWorked(40, std::size_t{64} << 20), std::vector<int>(40, 1));
    EXPECT_TRUE(timesWorked(0, 0).empty());
}

// Columns that throw leave the others worked on, and the first of them in column order is the
// one reported, whichever thread met it first.
TEST(ColumnThreads, ThrowsTheFirstFailingColumnsErrorAfterAllColumns) {
    for (int round = 0; round < 20; ++round) {
        std::vector<std::atomic<int>> times(30);
        try {
            forEachColumnInThreads(times.size(), std::size_t{64} << 20, [&](std::size_t c) {
                ++times[c];
                if (c == 7 || c == 3 || c == 25) throw std::runtime_error(std::to_string(c));
            });
            FAIL() << "no column's error was thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "3");
        }
        for (const std::atomic<int>& t : times) EXPECT_EQ(t.load(), 1);
    }
}
