// Work on a table's columns side by side: a long table has its columns taken in turn by a few
// threads, one for every million cells at most (starting a thread costs more than working on
// fewer cells) and eight at the most.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace velkora {

// Runs work(c) for every column c < columns, each column whole on one thread, this one among
// them; `cells` is what the columns hold together. A column whose work throws does not stop
// the others: once all are done, the exception of the first such column is thrown here.
template <class Work>
void forEachColumnInThreads(std::size_t columns, std::size_t cells, const Work& work) {
    constexpr std::size_t kCellsPerThread = 1 << 20;
    constexpr std::size_t kMaxThreads = 8;
    std::vector<std::exception_ptr> failures(columns);
    std::atomic<std::size_t> next{0};
    const auto takeColumns = [&] {
        for (std::size_t c; (c = next++) < columns;) {
            try {
                work(c);
            } catch (...) {
                failures[c] = std::current_exception();
            }
        }
    };
    const std::size_t threads =
        std::min({std::max(cells / kCellsPerThread, std::size_t{1}), columns, kMaxThreads,
                  std::size_t{std::thread::hardware_concurrency()}});
    {
        std::vector<std::jthread> helpers;
        try {
            while (helpers.size() + 1 < threads) helpers.emplace_back(takeColumns);
        } catch (const std::system_error&) {
            // No more threads to be had: those started and this one take all columns.
        }
        takeColumns();
    }  // the helpers join here
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace velkora
