#include "velarun/readers/binary/SbpHeader.h"

#include <algorithm>

#include "libs/input/TextScan.h"

namespace velarun {

namespace {

constexpr std::size_t kTextStart = 7;
constexpr std::size_t kSerialLength = 9;
constexpr std::size_t kIntervalLength = 4;
constexpr int kDefaultIntervalMs = 1000;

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
    device.firmware = cut(field, kSbpFirmwareLength);
    return device;
}

}  // namespace velarun
