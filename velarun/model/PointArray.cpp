#include "velarun/model/PointArray.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "velarun/model/LargePageMapping.h"

namespace velarun {

static_assert(std::is_trivially_copyable_v<TrackPoint>);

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
    // A long session is written once from start to end in large pages: faulting it in 4 KB
    // pieces costs more than reading the file.
    void* mapped = data_ == nullptr ? mapLargePages(bytes) : remapLargePages(data_, mappedBytes_, bytes);
    if (mapped == nullptr) return false;
    data_ = static_cast<TrackPoint*>(mapped);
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
    unmapLargePages(data_, mappedBytes_);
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
