/*
 * Builds the 64-byte SBP header by wrapping the comma-separated device text in a SiRF frame and
 * padding the rest with 0xFF.
 */
#include "libs/binary/SbpHeaderWriting.h"

#include <algorithm>
#include <string>
#include <vector>

#include "libs/binary/SirfFrame.h"

namespace velarun {

namespace {

constexpr std::uint8_t kDeviceTextId = 0xFD;

std::string cut(std::string_view text, std::size_t length) {
    return std::string(text.substr(0, std::min(length, text.size())));
}

}  // namespace

SbpHeaderBytes encodeSbpHeader(std::string_view userName, std::string_view serialNo, int intervalMs,
                               std::string_view firmware) {
    // An interval of 1500 ms is stored as 1 second.
    const int seconds = std::min(intervalMs / 1000, 999);
    // The text has at most 13 + 8 + 3 + 14 characters and three commas, 41 in all. The frame is
    // then 50 bytes, which fits after the two leading bytes.
    const std::string text = cut(userName, 13) + "," + cut(serialNo, 8) + "," + cut(std::to_string(seconds), 3) +
                             "," + cut(firmware, kSbpFirmwareLength);
    std::vector<std::uint8_t> payload(1 + text.size());
    payload[0] = kDeviceTextId;
    std::copy(text.begin(), text.end(), payload.begin() + 1);
    const std::vector<std::uint8_t> frame = encodeSirfFrame(payload);

    SbpHeaderBytes header;
    header.fill(0xFF);
    header[0] = static_cast<std::uint8_t>(frame.size());  // 9 + text length: where the end sequence starts
    header[1] = 0;
    std::copy(frame.begin(), frame.end(), header.begin() + 2);
    return header;
}

}  // namespace velarun
