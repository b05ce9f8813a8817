/*
 * Opens the serial port, starts a reader thread that copies port input into a byte ring, and turns
 * ring bytes into packets with a PacketAssembler on the caller's thread. Open must succeed before
 * sending or receiving. Close and the destructor stop the reader before the port closes, so the
 * thread never reads a closed port. Every wait goes through the Timing the link was built with.
 */
#include "orvosync/Link.h"

#include <algorithm>
#include <vector>

namespace orvosync {

namespace {
constexpr unsigned kBaudRate = 115200;
constexpr std::size_t kReadChunk = 32766;
constexpr int kPortReadMs = 200;
constexpr int kIdleSleepMs = 5;
constexpr auto kAwaitSlice = std::chrono::milliseconds(128);
using Clock = std::chrono::steady_clock;
}  // namespace

Link::Link(const Timing& timing) : timing_(timing) {}

Link::~Link() {
    StopReader();
    port_.Close();
}

bool Link::Open(const std::string& devicePath) {
    Close();
    if (!port_.Open(devicePath)) return false;
    if (!port_.Configure(kBaudRate)) {
        port_.Close();
        return false;
    }
    // A reopened link starts with an empty ring and a fresh assembler, so a half-received packet
    // from an earlier connection cannot mix into new ones.
    ring_.Clear();
    assembler_ = PacketAssembler();
    stopReader_ = false;
    reader_ = std::thread([this] { ReaderLoop(); });
    return true;
}

void Link::StopReader() {
    // The flag is set before the join, so the reader leaves its loop after its current read, which
    // waits at most readWait.
    stopReader_ = true;
    ring_.Stop();
    if (reader_.joinable()) reader_.join();
}

void Link::Close() {
    if (!port_.IsOpen()) return;
    StopReader();
    timing_.Sleep(0);
    timing_.Sleep(250);
    port_.PurgeInput();
    timing_.Sleep(250);
    port_.Close();
}

void Link::ReaderLoop() {
    std::vector<std::uint8_t> buffer(kReadChunk);
    // The port wait is at least 1 ms even when Pause gives less than that for 200 ms.
    const auto readWait = std::max(std::chrono::milliseconds(1),
                                   std::chrono::duration_cast<std::chrono::milliseconds>(timing_.Pause(kPortReadMs)));
    while (!stopReader_) {
        long n = port_.Read(buffer, readWait);
        if (n > 0) {
            ring_.Push(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
        } else {
            std::this_thread::sleep_for(timing_.Pause(kIdleSleepMs));
        }
    }
}

bool Link::SendPacket(std::uint8_t type, std::span<const std::uint8_t> data) {
    return port_.Write(EncodePacket(type, data));
}

bool Link::SendType(std::uint8_t type) { return SendPacket(type, {}); }

int Link::ReceiveUntil(std::optional<Clock::time_point> deadline) {
    for (;;) {
        std::optional<std::uint8_t> byte = ring_.Pop(deadline);
        if (!byte) return kReceiveTimeout;
        if (std::optional<int> result = assembler_.Push(*byte)) return *result;
    }
}

int Link::ReceivePacket(int timeoutMs) {
    if (timeoutMs == 0) return ReceiveUntil(std::nullopt);
    return ReceiveUntil(Clock::now() + timing_.Timeout(timeoutMs));
}

int Link::AwaitType(std::uint8_t type, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + timing_.Timeout(timeoutMs);
    for (;;) {
        const Clock::time_point now = Clock::now();
        // Returns 1 only at the deadline; packets of other types and bad packets are dropped, and
        // the loop waits for the next one.
        if (now >= deadline) return 1;
        // Each receive waits at most 128 ms: with 1000 ms left it returns after 128 ms, and the
        // loop checks the deadline again.
        const int result = ReceiveUntil(std::min(deadline, now + kAwaitSlice));
        if (result >= 0 && (type == 0 || result == type)) return 0;
        if (result == kReceiveTimeout) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace orvosync
