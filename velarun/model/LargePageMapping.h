#pragma once

#include <cstddef>

namespace velarun {

// Anonymous memory in large pages (2 MB) for the big per-point arrays. Mappings start on a
// large-page boundary and span whole large pages, so that the kernel can back them with large
// pages from the first byte and move whole page tables when a mapping grows: a mapping moved to
// an unaligned place is broken into small pages, and every later pass over it pays for that
// (reading one field of each point of a day took thirty times as long).
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t largePageRounded(std::size_t bytes);

// Zero memory of `bytes` (a multiple of kLargePage) on a large-page boundary, asked to be
// backed by large pages; nullptr when there is none.
void* mapLargePages(std::size_t bytes);

// Grows or shrinks the mapping at `data` (sizes multiples of kLargePage): in place when the
// address space after it is free, else moved as a whole onto a fresh aligned range; its
// contents are kept. nullptr (and the old mapping kept) when there is no memory.
void* remapLargePages(void* data, std::size_t oldBytes, std::size_t bytes);

void unmapLargePages(void* data, std::size_t bytes);

}  // namespace velarun
