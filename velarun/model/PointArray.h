#pragma once

#include <cstddef>
#include <span>

#include "velarun/model/TrackPoint.h"

namespace velarun {

// The contiguous point array. It is grown in place through the virtual memory system, so
// growing a session of a million points never holds two copies of it; new records are zero.
class PointArray {
public:
    PointArray() = default;
    ~PointArray();
    PointArray(const PointArray&) = delete;
    PointArray& operator=(const PointArray&) = delete;
    PointArray(PointArray&& other) noexcept;
    PointArray& operator=(PointArray&& other) noexcept;

    // Sets the capacity to exactly `records` (never below the current count); the added part
    // reads as all-zero records. The record at index capacity() exists as well, so the next
    // record can always be written. Returns false when the memory is not available.
    bool reserve(std::size_t records);
    void release();

    std::size_t capacity() const { return capacity_; }
    std::size_t size() const { return count_; }
    void setSize(std::size_t count) { count_ = count; }

    TrackPoint& operator[](std::size_t i) { return data_[i]; }
    const TrackPoint& operator[](std::size_t i) const { return data_[i]; }
    TrackPoint* data() { return data_; }
    const TrackPoint* data() const { return data_; }
    std::span<TrackPoint> all() { return {data_, count_}; }
    std::span<const TrackPoint> all() const { return {data_, count_}; }

    // Removes record `index`, moving the later ones down; the freed last record becomes zero.
    void erase(std::size_t index);

private:
    TrackPoint* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
    std::size_t mappedBytes_ = 0;
};

}  // namespace velarun
