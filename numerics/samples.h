// Arrays of computed values.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace velkora {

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

    // A long array is asked for in huge pages, where the system gives them on request: its
    // first writes then fault once every 2 MiB instead of every 4 KiB.
    T* allocate(std::size_t n) {
        if (n < kHugeFrom / sizeof(T)) return std::allocator<T>::allocate(n);
        const std::size_t bytes = (n * sizeof(T) + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, bytes);
        if (p == nullptr) throw std::bad_alloc();
        madvise(p, bytes, MADV_HUGEPAGE);  // a hint: without it the array is as good
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        if (n < kHugeFrom / sizeof(T))
            std::allocator<T>::deallocate(p, n);
        else
            std::free(p);
    }

  private:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
    static constexpr std::size_t kHugeFrom = 4 * kHugePage;
};

// The values of a curve, one per point. resize() leaves new elements unset.
using Samples = std::vector<double, UnsetAllocator<double>>;

}  // namespace velkora
