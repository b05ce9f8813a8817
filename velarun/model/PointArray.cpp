#include "velarun/model/PointArray.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace velarun {

static_assert(std::is_trivially_copyable_v<TrackPoint>);

namespace {

// The array lives in large pages (2 MB). Its mapping starts on a large-page boundary and spans
// whole large pages, so that growing it moves whole page tables: a move to an unaligned place
// breaks the large pages into small ones, and every later pass over a long session then pays
// for it (reading one field of each record took thirty times as long).
constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t largePageRounded(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

// Reserves `bytes` of fresh zero memory starting on a large-page boundary.
void* mapAligned(std::size_t bytes) {
    void* raw = mmap(nullptr, bytes + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return MAP_FAILED;
    const auto rawStart = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (rawStart + kLargePage - 1) / kLargePage * kLargePage;
    if (start > rawStart) munmap(raw, start - rawStart);
    const std::uintptr_t tail = start + bytes;
    const std::uintptr_t rawEnd = rawStart + bytes + kLargePage;
    if (rawEnd > tail) munmap(reinterpret_cast<void*>(tail), rawEnd - tail);
    return reinterpret_cast<void*>(start);
}

// Grows or shrinks the mapping at `data`: in place when the address space after it is free,
// else moved as a whole onto a fresh aligned range.
void* remapAligned(void* data, std::size_t oldBytes, std::size_t bytes) {
    void* mapped = mremap(data, oldBytes, bytes, 0);
    if (mapped != MAP_FAILED) return mapped;
    void* target = mapAligned(bytes);
    if (target == MAP_FAILED) return MAP_FAILED;
    mapped = mremap(data, oldBytes, bytes, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (mapped == MAP_FAILED) munmap(target, bytes);
    return mapped;
}

}  // namespace

PointArray::~PointArray() { release(); }

PointArray::PointArray(PointArray&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      count_(std::exchange(other.count_, 0)),
      mappedBytes_(std::exchange(other.mappedBytes_, 0)) {}

PointArray& PointArray::operator=(PointArray&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        count_ = std::exchange(other.count_, 0);
        mappedBytes_ = std::exchange(other.mappedBytes_, 0);
    }
    return *this;
}

bool PointArray::reserve(std::size_t records) {
    if (records < count_) records = count_;
    if (records > SIZE_MAX / sizeof(TrackPoint) / 2) return false;
    // One spare record past the capacity: the record a reader writes next always exists,
    // even when the array is full and could not grow.
    const std::size_t bytes = largePageRounded((records + 1) * sizeof(TrackPoint));
    const std::size_t oldBytes = mappedBytes_;
    void* mapped = data_ == nullptr ? mapAligned(bytes) : remapAligned(data_, mappedBytes_, bytes);
    if (mapped == MAP_FAILED) return false;
    data_ = static_cast<TrackPoint*>(mapped);
    // Large pages: a long session is written once from start to end, and faulting it in 4 KB
    // pieces costs more than reading the file.
    madvise(data_, bytes, MADV_HUGEPAGE);
    // Pages added by the mapping are zero already; only the part of the old mapping past the
    // old capacity may hold stale records (after a shrink), so only that part is cleared.
    if (records > capacity_) {
        const std::size_t from = capacity_ * sizeof(TrackPoint);
        const std::size_t to = std::min((records + 1) * sizeof(TrackPoint), oldBytes);
        if (to > from) std::memset(reinterpret_cast<char*>(data_) + from, 0, to - from);
    }
    capacity_ = records;
    mappedBytes_ = bytes;
    return true;
}

void PointArray::release() {
    if (data_ != nullptr) munmap(data_, mappedBytes_);
    data_ = nullptr;
    capacity_ = 0;
    count_ = 0;
    mappedBytes_ = 0;
}

void PointArray::erase(std::size_t index) {
    if (index >= count_) return;
    std::memmove(static_cast<void*>(data_ + index), data_ + index + 1,
                 (count_ - index - 1) * sizeof(TrackPoint));
    --count_;
    std::memset(static_cast<void*>(data_ + count_), 0, sizeof(TrackPoint));
}

}  // namespace velarun
