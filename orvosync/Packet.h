#pragma once
// Packets of the logger link: A0 A2, payload length (type + data) little-endian, type, data,
// checksum (type + data bytes) & 0x7FFF little-endian, B0 B3.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvosync {

namespace packet {
inline constexpr std::uint8_t kNak = 0x00;
inline constexpr std::uint8_t kData = 0x03;
inline constexpr std::uint8_t kAck = 0x0C;
inline constexpr std::uint8_t kEraseSector = 0x11;
inline constexpr std::uint8_t kReadMemory = 0x14;
inline constexpr std::uint8_t kWriteMemory = 0x16;
inline constexpr std::uint8_t kLoggerPointers = 0x1C;
inline constexpr std::uint8_t kDeviceInfo = 0x20;
inline constexpr std::uint8_t kReadRoute = 0x24;
inline constexpr std::uint8_t kReadWaypoints = 0x28;
inline constexpr std::uint8_t kAnnounceWaypoints = 0x31;
inline constexpr std::uint8_t kUploadRoute = 0x32;
inline constexpr std::uint8_t kDeleteRoutes = 0x35;
inline constexpr std::uint8_t kDeleteWaypoints = 0x37;
inline constexpr std::uint8_t kReadUserName = 0x42;
inline constexpr std::uint8_t kWriteUserName = 0x43;
inline constexpr std::uint8_t kReadSettings = 0x44;
inline constexpr std::uint8_t kWriteSettings = 0x45;
inline constexpr std::uint8_t kResetSettings = 0x46;
inline constexpr std::uint8_t kWriteSecondSettings = 0x47;
inline constexpr std::uint8_t kReadSpeedBinary = 0x48;
inline constexpr std::uint8_t kReadSpeedText = 0x49;
inline constexpr std::uint8_t kReadSbpHeader = 0x50;
inline constexpr std::uint8_t kClearSpeedMax = 0x51;
inline constexpr std::uint8_t kClearSpeedMaxAvg = 0x52;
inline constexpr std::uint8_t kAnnounceRestore = 0x55;
inline constexpr std::uint8_t kSynchronise = 0xD6;
inline constexpr std::uint8_t kProbeOldFirmware = 0xF0;
inline constexpr std::uint8_t kStepDone = 0xF3;
inline constexpr std::uint8_t kEndRestore = 0xF5;
inline constexpr std::uint8_t kFirmwareVersion = 0xFE;

// SiRF-style framing, shared with the binary logs the tool converts.
inline constexpr std::uint8_t kStart1 = 0xA0;
inline constexpr std::uint8_t kStart2 = 0xA2;
inline constexpr std::uint8_t kEnd1 = 0xB0;
inline constexpr std::uint8_t kEnd2 = 0xB3;
inline constexpr std::size_t kFrameBytes = 8;        // start, length, checksum, end
inline constexpr std::size_t kMaxPayload = 32768;    // longer lengths are taken for noise
}  // namespace packet

std::uint16_t PacketChecksum(std::uint8_t type, std::span<const std::uint8_t> data);
std::vector<std::uint8_t> EncodePacket(std::uint8_t type, std::span<const std::uint8_t> data = {});

// 32-bit address or index, 16-bit length or count, one flag byte; little-endian.
std::array<std::uint8_t, 7> AddressRequest(std::uint32_t address, std::uint16_t length, std::uint8_t flag);

// Receive results besides a packet type.
inline constexpr int kReceiveTimeout = -1;
inline constexpr int kReceiveBadTrailer = -4;
inline constexpr int kReceiveBadChecksum = -5;

// Collects bytes into packets. Push returns nothing while a packet is incomplete, then the packet's
// type, kReceiveBadTrailer or kReceiveBadChecksum. The last complete packet stays available.
class PacketAssembler {
public:
    std::optional<int> Push(std::uint8_t byte);

    // The whole last packet, start to end mark.
    std::span<const std::uint8_t> Packet() const { return complete_; }
    // Its data: the payload after the type byte.
    std::span<const std::uint8_t> Data() const;

private:
    void Reset();

    bool armed_ = false;
    bool inPacket_ = false;
    std::vector<std::uint8_t> collecting_;
    std::vector<std::uint8_t> complete_;
};

}  // namespace orvosync
