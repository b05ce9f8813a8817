#pragma once
// The access codes of the two service commands (-Y reads, -Z writes any memory range). They are
// settings, not part of the program: an environment variable wins, then the user's settings file
// ($XDG_CONFIG_HOME/velarun/orvosync.conf, lines "read-access-code = 1A2B3C4D"), then the default.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace orvosync {

struct AccessCodes {
    std::uint32_t read;
    std::uint32_t write;
};

AccessCodes DefaultAccessCodes();
// The settings file of the current user (XDG_CONFIG_HOME, else ~/.config).
std::filesystem::path AccessCodeSettingsFile();
AccessCodes LoadAccessCodes(const std::filesystem::path& settingsFile);
// The argument read as a hexadecimal number equals the code.
bool AccessCodeMatches(std::string_view argument, std::uint32_t code);

}  // namespace orvosync
