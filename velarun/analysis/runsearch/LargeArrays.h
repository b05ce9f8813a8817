#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace velarun {

// Storage for the per-point arrays of the run search. A long session needs several arrays of
// hundreds of megabytes in all, each written once from start to end: large blocks are mapped
// with large pages (faulting them in 4 KB pieces costs more than the search itself), and
// elements are left uninitialised until written (their zeroing would be a pass of its own).
namespace large_pages {

// A block of `bytes`; throws std::bad_alloc when there is no memory.
void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes);

}  // namespace large_pages

template <typename T>
struct LargeArrayAllocator {
    using value_type = T;

    LargeArrayAllocator() = default;
    template <typename U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(large_pages::allocate(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) { large_pages::release(block, n * sizeof(T)); }

    // Default-initialised: plain numbers stay unwritten until the array fills them.
    template <typename U>
    void construct(U* place) {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(static_cast<Args&&>(args)...);
    }

    template <typename U>
    bool operator==(const LargeArrayAllocator<U>&) const {
        return true;
    }
};

// A per-point array of the run search.
template <typename T>
using LargeArray = std::vector<T, LargeArrayAllocator<T>>;

}  // namespace velarun
