#include "numerics/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using velkora::forEachPiece;

namespace {

// Runs a pass over count items in pieces of `piece` and gives how often each item was worked on.
std::vector<int> timesWorked(std::size_t count, std::size_t piece) {
    std::vector<std::atomic<int>> times(count);
    forEachPiece(count, piece, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) ++times[i];
    });
    return {times.begin(), times.end()};
}

}  // namespace

// Pass after pass on the kept threads, each item is worked on once, also in a last, shorter
// piece and in a pass of fewer pieces than threads.
TEST(ForEachPiece, WorksOnEveryItemOnceInEveryPass) {
    for (int pass = 0; pass < 200; ++pass) {
        const std::size_t count = pass % 2 == 0 ? 1000 : 3;
        EXPECT_EQ(timesWorked(count, 7), std::vector<int>(count, 1)) << "pass " << pass;
    }
    EXPECT_TRUE(timesWorked(0, 7).empty());
}

// A pass within a piece of another pass, and passes on several threads at once, each work on
// every item once: they do not wait for threads that another pass holds.
TEST(ForEachPiece, PassesWithinPassesAndSideBySideEachWorkOnEveryItem) {
    std::atomic<int> wrong{0};
    forEachPiece(16, 1, [&](std::size_t, std::size_t) {
        if (timesWorked(100, 3) != std::vector<int>(100, 1)) ++wrong;
    });
    std::vector<std::jthread> callers;
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int pass = 0; pass < 50; ++pass)
                if (timesWorked(500, 11) != std::vector<int>(500, 1)) ++wrong;
        });
    callers.clear();  // joins them
    EXPECT_EQ(wrong, 0);
}

// The first exception of a piece reaches the caller; the next pass runs whole.
TEST(ForEachPiece, ThrowsThePiecesExceptionAndGoesOn) {
    EXPECT_THROW(forEachPiece(100, 1,
                              [](std::size_t first, std::size_t) {
                                  if (first == 37) throw std::runtime_error("piece 37");
                              }),
                 std::runtime_error);
    EXPECT_EQ(timesWorked(1000, 9), std::vector<int>(1000, 1));
}
