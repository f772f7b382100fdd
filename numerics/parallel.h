// Splitting long numeric passes across the cores.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace velkora {

namespace detail {
// Runs work on up to `helpers` threads kept from one pass to the next, and on the calling
// thread, and returns once all are done with it. Returns false without running anything when
// the kept threads are taken by another pass (on another thread, or the pass this one runs
// within): the caller then starts threads of its own.
bool runOnKeptThreads(std::size_t helpers, const std::function<void()>& work);
}  // namespace detail

// Runs work(first, last) over [0, count) in pieces of `piece` items (the last one shorter), on
// as many threads as there are cores and pieces. Each piece is worked on whole by one thread, so
// anything computed per piece does not depend on the number of threads. The first exception a
// piece throws stops the pieces not yet begun and is thrown here once all threads are done.
template <class Work>
void forEachPiece(std::size_t count, std::size_t piece, const Work& work) {
    const std::size_t pieces = (count + piece - 1) / piece;
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto takePieces = [&] {
        for (std::size_t p; (p = next.fetch_add(1)) < pieces;) {
            try {
                work(p * piece, std::min(count, (p + 1) * piece));
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
                next = pieces;
            }
        }
    };
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min(cores, pieces) - (pieces > 0 ? 1 : 0);
    if (helpers == 0) {
        takePieces();
    } else if (!detail::runOnKeptThreads(helpers, takePieces)) {
        std::vector<std::jthread> threads;
        try {
            threads.reserve(helpers);
            for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(takePieces);
        } catch (const std::exception&) {
            // No more threads to be had: those started and this one share the pieces.
        }
        takePieces();
    }  // the helpers join here
    if (failure) std::rethrow_exception(failure);
}

}  // namespace velkora
