/*
 * Allocates, resizes and frees anonymous mappings aligned to kLargePage with mmap, mremap and
 * munmap, and asks the kernel through madvise to back each one with huge pages. mapLargePages
 * over-allocates by one large page and trims both ends to reach the alignment; remapLargePages
 * falls back to it when the mapping cannot change size in place.
 */
#include "velarun/model/LargePageMapping.h"

#include <sys/mman.h>

#include <cstdint>

namespace velarun {

namespace {

void* withLargePages(void* data, std::size_t bytes) {
    // The advice is only a hint and its result is not checked; the mapping works with small pages
    // too.
    madvise(data, bytes, MADV_HUGEPAGE);
    return data;
}

}  // namespace

std::size_t largePageRounded(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

void* mapLargePages(std::size_t bytes) {
    // One extra large page guarantees an aligned start inside the range; the unused head and tail
    // are unmapped. Example: 4 MB from 0x100000 gets start 0x200000, freeing 1 MB before and 1 MB
    // after.
    void* raw = mmap(nullptr, bytes + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto rawStart = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (rawStart + kLargePage - 1) / kLargePage * kLargePage;
    if (start > rawStart) munmap(raw, start - rawStart);
    const std::uintptr_t tail = start + bytes;
    const std::uintptr_t rawEnd = rawStart + bytes + kLargePage;
    if (rawEnd > tail) munmap(reinterpret_cast<void*>(tail), rawEnd - tail);
    return withLargePages(reinterpret_cast<void*>(start), bytes);
}

void* remapLargePages(void* data, std::size_t oldBytes, std::size_t bytes) {
    // Flags of 0 forbid moving, so this succeeds only in place.
    void* mapped = mremap(data, oldBytes, bytes, 0);
    if (mapped != MAP_FAILED) return withLargePages(mapped, bytes);
    void* target = mapLargePages(bytes);
    if (target == nullptr) return nullptr;
    // MREMAP_FIXED moves the pages onto the fresh aligned range, replacing its mapping; on failure
    // that range is released and data stays mapped.
    mapped = mremap(data, oldBytes, bytes, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (mapped == MAP_FAILED) {
        munmap(target, bytes);
        return nullptr;
    }
    return withLargePages(mapped, bytes);
}

void unmapLargePages(void* data, std::size_t bytes) {
    if (data != nullptr) munmap(data, bytes);
}

}  // namespace velarun
