#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "numerics/huge_pages.h"
#include "numerics/samples.h"

using velkora::Samples;
using velkora::detail::KeptBlocks;

namespace {

// 40 MiB of values: beyond what the C library keeps of its own, so an array given back to it
// returns to the system and comes back cleared.
constexpr std::size_t kLong = std::size_t{5} << 20;

// The first value of a fresh array of n, after one of n that held `mark` was given back.
double firstAfterGivingBack(std::size_t n, double mark) {
    {
        Samples before(n);
        before.front() = mark;
    }
    const Samples after(n);
    return after.front();
}

}  // namespace

// A long array given back serves the next one of its size with its pages as they are; a long
// array of another size gets its own.
TEST(Samples, ALongArrayGivenBackServesTheNextOfItsSize) {
    EXPECT_EQ(firstAfterGivingBack(kLong, 42.5), 42.5);
    const double* kept = nullptr;
    {
        const Samples before(kLong);
        kept = before.data();
    }
    const Samples other(2 * kLong);
    EXPECT_NE(other.data(), kept);
    const Samples same(kLong);
    EXPECT_EQ(same.data(), kept);
}

// What is kept stays within its bound: blocks given back beyond it free the oldest.
TEST(Samples, KeptArraysStayWithinTheirBound) {
    const std::size_t values = KeptBlocks::kKeptBytes / sizeof(double) / 2;
    const double* first = nullptr;
    {
        Samples a(values);
        first = a.data();
        a.front() = 7;
    }
    for (std::size_t more = 1; more <= 2; ++more) {
        const Samples larger(values + (std::size_t{1} << 19) * more);
    }
    const Samples again(values);
    EXPECT_TRUE(again.data() != first || again.front() != 7);
}

// The huge pages in the free blocks the kernel lists: a block of order 9 is one, of order 10
// two; smaller blocks hold none.
TEST(HugePages, AreCountedFromTheFreeBlocksOfEachZone) {
    const std::string buddyInfo =
        "Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      "
        "1      3\n"
        "Node 0, zone    DMA32   7931   3597   2946   1999   1258    562    342    186     66     "
        "33     16\n"
        "Node 0, zone   Normal   6271   1837   4926   1466    623    323    130     62     17     "
        "10      0\n";
    EXPECT_EQ(velkora::hugePagesIn(buddyInfo), (1 + 3 * 2) + (33 + 16 * 2) + (10 + 0));
    EXPECT_EQ(velkora::hugePagesIn(""), 0U);
    EXPECT_EQ(velkora::hugePagesIn("Node 0, zone Normal 5 4 3\n"), 0U);
}
