/*
 * Builds and reads UBX frames. ubxChecksum runs the Fletcher sums over class, ID, both length
 * bytes and the payload, and encodeUbxFrame writes those parts around the payload.
 * UbxFrameScanner::next finds a sync pair, reads the four header bytes, then reads the payload and
 * checksum into its own buffer. The payload it returns is a span into that buffer and is
 * overwritten by the next call.
 */
#include "velarun/readers/ublox/UbxFrame.h"

#include <algorithm>

#include "libs/binary/Bytes.h"

namespace velarun {

namespace {

void fletcher(std::uint8_t byte, std::uint8_t& a, std::uint8_t& b) {
    // Both sums wrap modulo 256, and b adds the updated a after each byte.
    a = static_cast<std::uint8_t>(a + byte);
    b = static_cast<std::uint8_t>(b + a);
}

}  // namespace

std::array<std::uint8_t, 2> ubxChecksum(std::uint8_t messageClass, std::uint8_t id,
                                        std::span<const std::uint8_t> payload) {
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    const auto length = static_cast<std::uint16_t>(payload.size());
    for (const std::uint8_t byte : {messageClass, id, static_cast<std::uint8_t>(length & 0xFF),
                                    static_cast<std::uint8_t>(length >> 8)})
        fletcher(byte, a, b);
    for (const std::uint8_t byte : payload) fletcher(byte, a, b);
    return {a, b};
}

std::vector<std::uint8_t> encodeUbxFrame(std::uint8_t messageClass, std::uint8_t id,
                                         std::span<const std::uint8_t> payload) {
    const std::size_t length = payload.size();
    // Eight bytes beyond the payload: two sync bytes, class, ID, two length bytes and two checksum
    // bytes.
    std::vector<std::uint8_t> frame(length + 8);
    frame[0] = kUbxSync1;
    frame[1] = kUbxSync2;
    frame[2] = messageClass;
    frame[3] = id;
    frame[4] = static_cast<std::uint8_t>(length & 0xFF);
    frame[5] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
    std::copy(payload.begin(), payload.end(), frame.begin() + 6);
    const auto checksum = ubxChecksum(messageClass, id, payload);
    frame[6 + length] = checksum[0];
    frame[7 + length] = checksum[1];
    return frame;
}

// A byte that follows 0xB5 and is not 0x62 is not looked at again, so 0xB5 0xB5 0x62 does not
// sync.
bool UbxFrameScanner::findSync() {
    for (;;) {
        int c = 0;
        do {
            c = file_.readByte();
            // A negative byte means the end of the file, so no frame is reported.
            if (c < 0) return false;
        } while (c != kUbxSync1);
        c = file_.readByte();
        if (c < 0) return false;
        if (c == kUbxSync2) return true;
    }
}

UbxFrameScanner::Result UbxFrameScanner::next(UbxFrame& frame) {
    if (!findSync()) return Result::End;
    std::uint8_t header[4];
    // A file that ends inside the header is reported as End, not as a frame.
    if (!file_.read(header, sizeof header)) return Result::End;
    frame.messageClass = header[0];
    frame.id = header[1];
    frame.length = readU16le(header, 2);
    frame.payload = {};
    frame.checksumOk = false;
    // A frame that is too long keeps an empty payload and checksumOk false, while class, ID and
    // length are still filled in.
    if (frame.length > kMaxUbxPayload) {
        // The payload and the checksum are passed over unread.
        file_.skip(static_cast<std::int64_t>(frame.length) + 2);
        return Result::TooLong;
    }
    // buffer_ holds kMaxUbxPayload + 2 bytes, so after the length check the payload and checksum
    // always fit.
    if (!file_.read(buffer_.data(), frame.length + 2)) return Result::End;
    frame.payload = std::span<const std::uint8_t>(buffer_.data(), frame.length);
    const auto expected = ubxChecksum(frame.messageClass, frame.id, frame.payload);
    // A checksum mismatch is still returned as a Frame; callers have to test checksumOk.
    frame.checksumOk = expected[0] == buffer_[frame.length] && expected[1] == buffer_[frame.length + 1];
    return Result::Frame;
}

}  // namespace velarun
