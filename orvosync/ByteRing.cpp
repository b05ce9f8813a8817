/*
 * Hands bytes from a producer to a consumer through a fixed circular buffer guarded by one mutex
 * and one condition variable. Both Push and Pop wait on that same condition variable.
 */
#include "orvosync/ByteRing.h"

#include <algorithm>

namespace orvosync {

void ByteRing::Push(std::span<const std::uint8_t> bytes) {
    std::unique_lock lock(mutex_);
    while (!bytes.empty()) {
        // On Stop the remaining bytes are dropped, while bytes already pushed stay in the ring.
        changed_.wait(lock, [this] { return stopped_ || count_ < kCapacity; });
        if (stopped_) return;
        const std::size_t room = kCapacity - count_;
        const std::size_t n = std::min(room, bytes.size());
        // The write slot is readPos_ + count_ wrapped. For example, readPos_ 32760 with count_ 10
        // writes from slot 2 onwards.
        for (std::size_t i = 0; i < n; ++i) bytes_[(readPos_ + count_ + i) % kCapacity] = bytes[i];
        count_ += n;
        bytes = bytes.subspan(n);
        changed_.notify_all();
    }
}

std::optional<std::uint8_t> ByteRing::Pop(std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::unique_lock lock(mutex_);
    auto ready = [this] { return count_ > 0; };
    if (deadline) {
        if (!changed_.wait_until(lock, *deadline, ready)) return std::nullopt;
    } else {
        changed_.wait(lock, ready);
    }
    const std::uint8_t byte = bytes_[readPos_];
    readPos_ = (readPos_ + 1) % kCapacity;
    --count_;
    // Push waits only when the ring is full, so only the step from full to one free slot needs to
    // wake it.
    if (count_ == kCapacity - 1) changed_.notify_all();
    return byte;
}

void ByteRing::Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
}

void ByteRing::Clear() {
    std::lock_guard lock(mutex_);
    readPos_ = 0;
    count_ = 0;
    // Resetting stopped_ lets the ring be used again after Stop. Pop never looks at stopped_.
    stopped_ = false;
}

}  // namespace orvosync
