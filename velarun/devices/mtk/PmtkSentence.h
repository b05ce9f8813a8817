#pragma once
// The MTK chipset's text commands: NMEA-style sentences "$PMTK...*hh" and the values of their
// replies.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velarun::pmtk {

// Exclusive-or of every character after the "$".
std::uint8_t checksum(std::string_view body);
// The body ("$PMTK605") as sent: "*", the checksum in two upper-case hex digits, CR LF.
std::string sentence(std::string_view body);
// True when a reply line ("$..." without CR LF) answers to the prefix ("PMTK705,").
bool matches(std::string_view line, std::string_view prefix);
// The value of a reply: the text after the prefix (and a comma following it) up to the "*".
std::string replyValue(std::string_view line, std::string_view prefix);
// The comma-separated fields of a value.
std::vector<std::string> fields(std::string_view value);

// One line of a memory read: "$PMTK182,8,AAAAAAAA,DDDD...*hh", the start address and the data.
struct DataLine {
    std::uint32_t address = 0;
    std::vector<std::uint8_t> data;
};
inline constexpr std::string_view kDataLinePrefix = "$PMTK182,8";
// Nothing when the line is not a well-formed data line.
std::optional<DataLine> parseDataLine(std::string_view line);

}  // namespace velarun::pmtk
