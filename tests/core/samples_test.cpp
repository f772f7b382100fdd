#include <gtest/gtest.h>

#include <cstddef>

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
