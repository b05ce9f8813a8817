/*
 * Allocates and releases arrays. Blocks of 2 MiB or more get their own anonymous mapping with a
 * huge-page hint, and smaller ones go to operator new. release must receive the same byte count
 * that allocate got, since that count alone chooses the path and the length unmapped.
 */
#include "velarun/analysis/LargeArrays.h"

#include <sys/mman.h>

namespace velarun::large_pages {

namespace {

// Blocks from here on get their own mapping with large pages.
constexpr std::size_t kLargeBlock = std::size_t{1} << 21;

// Rounds up to whole 2 MiB blocks, so a 3 MiB request maps 4 MiB.
std::size_t mapped(std::size_t bytes) { return (bytes + kLargeBlock - 1) / kLargeBlock * kLargeBlock; }

}  // namespace

void* allocate(std::size_t bytes) {
    if (bytes < kLargeBlock) return ::operator new(bytes);
    void* block = mmap(nullptr, mapped(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // A failed mapping surfaces as std::bad_alloc, as operator new would report it.
    if (block == MAP_FAILED) throw std::bad_alloc();
    madvise(block, mapped(bytes), MADV_HUGEPAGE);
    return block;
}

void release(void* block, std::size_t bytes) {
    if (block == nullptr) return;
    if (bytes < kLargeBlock) {
        ::operator delete(block);
        return;
    }
    munmap(block, mapped(bytes));
}

}  // namespace velarun::large_pages
