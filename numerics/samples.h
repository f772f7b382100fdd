// Arrays of computed values.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "numerics/huge_pages.h"

namespace velkora {
namespace detail {

// Long arrays given back are kept, a few and kKeptBytes in all, and handed out again for the
// same size: a construction that follows one of the same size then writes into pages already
// mapped instead of having the kernel clear fresh ones. The oldest go first.
class KeptBlocks {
  public:
    static constexpr std::size_t kKeptBytes = std::size_t{256} << 20;
    static constexpr std::size_t kMostBlocks = 8;

    // Never destroyed: arrays in static objects may be given back during the exit.
    static KeptBlocks& instance() {
        static auto* const blocks = new KeptBlocks;
        return *blocks;
    }

    // A kept block of exactly bytes, or nullptr.
    void* take(std::size_t bytes) {
        const std::lock_guard lock(mutex_);
        const auto it = std::find_if(kept_.rbegin(), kept_.rend(),
                                     [bytes](const Block& b) { return b.bytes == bytes; });
        if (it == kept_.rend()) return nullptr;
        void* const p = it->p;
        keptBytes_ -= bytes;
        kept_.erase(std::next(it).base());
        return p;
    }

    // Keeps the block (from std::aligned_alloc) or frees it.
    void give(void* p, std::size_t bytes) {
        if (bytes > kKeptBytes) return std::free(p);
        const std::lock_guard lock(mutex_);
        while (!kept_.empty() && (keptBytes_ + bytes > kKeptBytes || kept_.size() >= kMostBlocks)) {
            std::free(kept_.front().p);
            keptBytes_ -= kept_.front().bytes;
            kept_.erase(kept_.begin());
        }
        kept_.push_back({p, bytes});
        keptBytes_ += bytes;
    }

  private:
    struct Block {
        void* p;
        std::size_t bytes;
    };
    std::mutex mutex_;
    std::vector<Block> kept_;  // oldest first
    std::size_t keptBytes_ = 0;
};

}  // namespace detail

// An allocator whose elements made without a value are left unset, for arrays that their
// writer fills at once: zeroing them first would double the writes and take the page faults
// of a fresh array in the thread that zeroes, not in those that compute.
template <class T>
class UnsetAllocator : public std::allocator<T> {
  public:
    using std::allocator<T>::allocator;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept {}

    // An element of plain data (a number, a point of two) lives from its allocation on: it is
    // left as the memory holds it, also where its type gives its members initial values.
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        if constexpr (!std::is_trivially_copyable_v<U> || !std::is_trivially_destructible_v<U>)
            ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        std::construct_at(p, std::forward<Args>(args)...);
    }

    // A long array is asked for in huge pages, where the system has them free: its first
    // writes then fault once every 2 MiB instead of every 4 KiB. Where it has too few, the
    // request would make those writes wait while the kernel compacts memory (seconds on a busy
    // machine, against a fraction of that for ordinary pages), so none is made.
    T* allocate(std::size_t n) {
        if (n < kHugeFrom / sizeof(T)) return std::allocator<T>::allocate(n);
        const std::size_t bytes = hugeBytes(n);
        if (void* kept = detail::KeptBlocks::instance().take(bytes)) return static_cast<T*>(kept);
        void* p = std::aligned_alloc(kHugePage, bytes);
        if (p == nullptr) throw std::bad_alloc();
        if (freeHugePages() >= bytes / kHugePage) madvise(p, bytes, MADV_HUGEPAGE);
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        if (n < kHugeFrom / sizeof(T))
            std::allocator<T>::deallocate(p, n);
        else
            detail::KeptBlocks::instance().give(p, hugeBytes(n));
    }

  private:
    static std::size_t hugeBytes(std::size_t n) {
        return (n * sizeof(T) + kHugePage - 1) / kHugePage * kHugePage;
    }

    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
    static constexpr std::size_t kHugeFrom = 4 * kHugePage;
};

// The values of a curve, one per point. resize() leaves new elements unset.
using Samples = std::vector<double, UnsetAllocator<double>>;

}  // namespace velkora
