#include "velarun/analysis/runsearch/LargeArrays.h"

#include "velarun/model/LargePageMapping.h"

namespace velarun::large_pages {

// Smaller blocks come from the ordinary heap; from one large page on, a block gets its own
// mapping in large pages.
void* allocate(std::size_t bytes) {
    if (bytes < kLargePage) return ::operator new(bytes);
    void* block = mapLargePages(largePageRounded(bytes));
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void release(void* block, std::size_t bytes) {
    if (block == nullptr) return;
    if (bytes < kLargePage) {
        ::operator delete(block);
        return;
    }
    unmapLargePages(block, largePageRounded(bytes));
}

}  // namespace velarun::large_pages
