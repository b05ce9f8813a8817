/*
 * Splits a SiRF device text into user name, serial number, interval and firmware, each cut to a
 * fixed maximum length. The fields are taken left to right from a string_view that every step
 * shortens. applyDeviceText then writes them into the session, in the slots of the context's
 * identity unit and file index, and builds the track description.
 */
#include "velarun/readers/binary/DeviceText.h"

#include <algorithm>

#include "libs/input/TextScan.h"
#include "velarun/model/Format.h"
#include "velarun/readers/BinaryReaderMessages.h"

namespace velarun {

namespace {

constexpr std::size_t kSerialLength = 9;
constexpr std::size_t kIntervalLength = 3;

// Keeps at most `length` characters; a shorter text is returned whole.
std::string_view cut(std::string_view text, std::size_t length) { return text.substr(0, std::min(length, text.size())); }

void skipBlanks(std::string_view& text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
}

// Takes the text up to the first of `ends` (or all of it) and moves past that character, which
// is stored in `endedBy` ('\0' at the end of the text).
std::string_view takeField(std::string_view& text, std::string_view ends, char* endedBy = nullptr) {
    // When no end character is found, the whole remainder becomes the field and the text is left
    // empty.
    const std::size_t end = text.find_first_of(ends);
    const std::string_view field = text.substr(0, end);
    if (endedBy != nullptr) *endedBy = end == std::string_view::npos ? '\0' : text[end];
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return field;
}

}  // namespace

DeviceText parseSirfDeviceText(std::string_view text) {
    // Only the part before the first NUL counts.
    text = text.substr(0, text.find('\0'));
    // Any comma anywhere makes the comma the only separator; otherwise blanks separate the fields.
    const char separator = text.find(',') != std::string_view::npos ? ',' : ' ';
    const std::string_view separators(&separator, 1);
    DeviceText device;
    device.userName = std::string(cut(takeField(text, separators), kMaxNameLength));
    skipBlanks(text);
    device.serialNo = std::string(cut(takeField(text, separators), kSerialLength));
    skipBlanks(text);
    if (!text.empty() && text.front() == '(') text.remove_prefix(1);
    char endedBy = '\0';
    // The interval field ends at the separator or at ')'. Trace of "bob 123456789 (5) 2.1": the
    // user name is "bob", the serial is "123456789", the '(' is removed, the interval is "5" ended
    // by ')', and the blank that follows is dropped, so the firmware is "2.1".
    const std::string interval(cut(takeField(text, std::string{separator, ')'}, &endedBy), kIntervalLength));
    // "(1) firmware": the separator after the parenthesis belongs to it.
    if (endedBy == ')' && !text.empty() && text.front() == separator) text.remove_prefix(1);
    int seconds = 0;
    // If the interval field holds no number, scanInt leaves seconds at 0, so intervalMs is 0.
    scanInt(interval.c_str(), seconds);
    device.intervalMs = seconds * 1000;
    skipBlanks(text);
    device.firmware = std::string(cut(text, kMaxNameLength));
    return device;
}

void applyDeviceText(const DeviceText& device, LoadContext& ctx) {
    Session& session = ctx.session();
    const int unit = ctx.identityUnit();
    session.identity.userName = device.userName;
    // The user name is one shared value. The serial number and firmware go into the slot of the
    // unit the context names, and the interval into the slot of the current file.
    session.identity.serialNo[static_cast<std::size_t>(unit)] = device.serialNo;
    session.identity.firmware[static_cast<std::size_t>(unit)] = device.firmware;
    session.sampleIntervalMs[static_cast<std::size_t>(ctx.fileIndex())] = device.intervalMs;
    ctx.description = format(binary_messages::kDeviceDescription, device.userName.c_str(), device.serialNo.c_str(),
                             device.firmware.c_str(), device.intervalMs / 1000.0);
    // The description is truncated to kMaxNameLength bytes.
    if (ctx.description.size() > kMaxNameLength) ctx.description.resize(kMaxNameLength);
}

}  // namespace velarun
