#pragma once
// The receive ring between the port reader thread (producer) and the packet parser (consumer).
// Unlike a plain ring the producer waits while the ring is full, so no byte is overwritten.

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

namespace orvosync {

class ByteRing {
public:
    static constexpr std::size_t kCapacity = 32768;

    // Appends every byte, waiting for room; gives up when Stop is called.
    void Push(std::span<const std::uint8_t> bytes);
    // The oldest byte, waiting for one until the deadline (no deadline: without limit).
    std::optional<std::uint8_t> Pop(std::optional<std::chrono::steady_clock::time_point> deadline);
    void Stop();
    void Clear();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<std::uint8_t, kCapacity> bytes_{};
    std::size_t readPos_ = 0;
    std::size_t count_ = 0;
    bool stopped_ = false;
};

}  // namespace orvosync
