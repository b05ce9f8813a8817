/*
 * Builds outgoing MTK sentences by appending a checksum and line end to a body, and takes replies
 * apart. matches tests a line against a reply prefix, replyValue cuts out the text between that
 * prefix and the "*", and fields splits that text at commas. parseDataLine decodes a memory-read
 * line into its start address and bytes, and rejects any line whose fixed layout or hex digits are
 * off; it does not check the trailing checksum.
 */
#include "velarun/devices/mtk/PmtkSentence.h"

#include <cstdio>

#include "libs/text/NmeaChecksum.h"

namespace velarun::pmtk {

namespace {

// Value of one hex digit of either case, or -1 for any other character so that callers can reject
// the line.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::uint8_t checksum(std::string_view body) {
    // The leading "$" is left out of the checksum, so "$PMTK605" and "PMTK605" give the same
    // value.
    return nmeaChecksum(body.substr(body.starts_with('$') ? 1 : 0));
}

std::string sentence(std::string_view body) {
    char tail[8];
    // Eight bytes hold "*hh\r\n" and the terminator; "%.2X" pads to two digits, so a checksum of
    // 10 is written "*0A".
    std::snprintf(tail, sizeof tail, "*%.2X\r\n", checksum(body));
    return std::string(body) + tail;
}

bool matches(std::string_view line, std::string_view prefix) {
    // Requires more than five characters and a leading "$", then compares the prefix from the
    // second character on.
    return line.size() > 5 && line.front() == '$' && line.substr(1).starts_with(prefix);
}

std::string replyValue(std::string_view line, std::string_view prefix) {
    std::size_t start = 1 + prefix.size();
    // A line shorter than its own prefix yields an empty value.
    if (start > line.size()) return {};
    // Skips one comma when the prefix was given without it: for "$ABC,1,2*hh" and prefix "ABC",
    // start moves from 4 to 5 and the value is "1,2".
    if (start < line.size() && line[start] == ',') ++start;
    const std::size_t star = line.find('*', start);
    return std::string(line.substr(start, star == std::string_view::npos ? std::string_view::npos : star - start));
}

std::vector<std::string> fields(std::string_view value) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        // Always yields at least one field: an empty value gives one empty string, "a,,b" gives
        // "a", "" and "b", and a trailing comma adds a last empty field.
        out.emplace_back(value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

std::optional<DataLine> parseDataLine(std::string_view line) {
    // "$PMTK182,8," (11 characters), eight address digits, ",", the data digits, "*hh".
    constexpr std::size_t kAddressAt = 11;
    constexpr std::size_t kDataAt = 20;
    // The prefix, at least 20 characters and a comma right after the eight address digits are all
    // required before any digit is read.
    if (!line.starts_with("$PMTK182,8,") || line.size() < kDataAt || line[kDataAt - 1] != ',') return std::nullopt;
    DataLine out;
    for (std::size_t i = kAddressAt; i < kAddressAt + 8; ++i) {
        const int digit = hexDigit(line[i]);
        if (digit < 0) return std::nullopt;
        // Digits are shifted in most significant first, so "00000200" gives address 512.
        out.address = (out.address << 4) | static_cast<std::uint32_t>(digit);
    }
    const std::size_t star = line.find('*', kDataAt);
    const std::size_t end = star == std::string_view::npos ? line.size() : star;
    // A last odd digit is not a byte.
    const std::size_t count = (end - kDataAt) / 2;
    out.data.reserve(count);
    for (std::size_t i = kDataAt; i < kDataAt + 2 * count; i += 2) {
        const int high = hexDigit(line[i]);
        const int low = hexDigit(line[i + 1]);
        // One bad digit in any pair rejects the whole line rather than returning the bytes before
        // it; "0A1B" gives bytes 10 and 27.
        if (high < 0 || low < 0) return std::nullopt;
        out.data.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return out;
}

}  // namespace velarun::pmtk
