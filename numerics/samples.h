// Arrays of computed values.
#pragma once

#include <memory>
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
};

// The values of a curve, one per point. resize() leaves new elements unset.
using Samples = std::vector<double, UnsetAllocator<double>>;

}  // namespace velkora
