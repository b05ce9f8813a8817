#include "velarun/readers/SbpHeader.h"

#include <algorithm>
#include <vector>

#include "libs/binary/SirfFrame.h"
#include "velarun/readers/TextScan.h"

namespace velarun {

namespace {

constexpr std::size_t kTextStart = 7;
constexpr std::size_t kSerialLength = 9;
constexpr std::size_t kIntervalLength = 4;
constexpr std::size_t kFirmwareLength = 14;
constexpr int kDefaultIntervalMs = 1000;
constexpr std::uint8_t kDeviceTextId = 0xFD;

std::string cut(std::string_view text, std::size_t length) {
    return std::string(text.substr(0, std::min(length, text.size())));
}

// Next comma-terminated field; false when no comma is left.
bool nextField(std::string_view& text, std::string_view& field) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    field = text.substr(0, comma);
    text.remove_prefix(comma + 1);
    return true;
}

// Interval values below 40 are seconds, except that 2 stands for the 5 Hz setting; larger
// values are milliseconds.
int intervalFromField(std::string_view field) {
    int value = 0;
    scanInt(cut(field, kIntervalLength).c_str(), value);
    if (value >= 40) return value;
    return value == 2 ? 200 : value * 1000;
}

}  // namespace

DeviceText parseSbpHeader(std::span<const std::uint8_t, kSbpHeaderSize> header) {
    // The frame ends at byte L; its text runs from byte 7 to the checksum at L - 2, and a comma
    // put there ends the last field.
    const std::size_t length = header[0] < kSbpHeaderSize ? header[0] : kSbpHeaderSize;
    std::string text;
    if (length >= kTextStart + 2) text.assign(header.begin() + kTextStart, header.begin() + (length - 2));
    text = text.substr(0, text.find('\0'));
    text += ',';

    DeviceText device;
    device.intervalMs = kDefaultIntervalMs;
    std::string_view rest = text;
    std::string_view field;
    if (!nextField(rest, field)) return device;
    device.userName = cut(field, kMaxNameLength);
    if (!nextField(rest, field)) return device;
    device.serialNo = cut(field, kSerialLength);
    if (!nextField(rest, field)) return device;
    device.intervalMs = intervalFromField(field);
    if (!nextField(rest, field)) return device;
    device.firmware = cut(field, kFirmwareLength);
    return device;
}

SbpHeaderBytes encodeSbpHeader(std::string_view userName, std::string_view serialNo, int intervalMs,
                               std::string_view firmware) {
    const int seconds = std::min(intervalMs / 1000, 999);
    const std::string text = cut(userName, 13) + "," + cut(serialNo, 8) + "," + cut(std::to_string(seconds), 3) +
                             "," + cut(firmware, kFirmwareLength);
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
