/*
 * Resolves the read and write access codes: built-in defaults are overridden by key=value lines in
 * a settings file, then by environment variables. Each value is hexadecimal and is ignored when it
 * does not parse. AccessCodeMatches compares a command-line argument with a code.
 */
#include "orvosync/AccessCodes.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "orvosync/Messages.h"

namespace orvosync {

namespace {

constexpr std::uint32_t kDefaultReadCode = 0x4F565259;
constexpr std::uint32_t kDefaultWriteCode = 0x4F56575A;

std::optional<std::uint32_t> ParseHex32(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    // Ten characters leave room for a "0x" prefix, which strtoull accepts in base 16; a value
    // above 32 bits or trailing text, as in "12G", is refused.
    if (text.empty() || text.size() > 10) return std::nullopt;
    const std::string s(text);
    char* end = nullptr;
    const unsigned long long value = std::strtoull(s.c_str(), &end, 16);
    if (*end != '\0' || value > 0xFFFFFFFFULL) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

void ApplyVariable(const char* name, std::uint32_t& code) {
    if (const char* value = std::getenv(name)) {
        if (std::optional<std::uint32_t> parsed = ParseHex32(value)) code = *parsed;
    }
}

}  // namespace

AccessCodes DefaultAccessCodes() { return {kDefaultReadCode, kDefaultWriteCode}; }

std::filesystem::path AccessCodeSettingsFile() {
    std::filesystem::path base;
    // A value not starting with "/" is passed over for HOME/.config; with no usable HOME either,
    // an empty path is returned.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return base / text::kSettingsFolder / text::kSettingsFile;
}

AccessCodes LoadAccessCodes(const std::filesystem::path& settingsFile) {
    AccessCodes codes = DefaultAccessCodes();
    std::ifstream in(settingsFile);
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        // Lines without "=" and lines starting with "#" are skipped; only trailing blanks of the
        // key are cut, so a key with leading blanks matches nothing.
        if (equals == std::string::npos || line.starts_with('#')) continue;
        std::string_view key(line.data(), equals);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
        const std::optional<std::uint32_t> value = ParseHex32(std::string_view(line).substr(equals + 1));
        if (!value) continue;
        if (key == text::kReadCodeKey) codes.read = *value;
        if (key == text::kWriteCodeKey) codes.write = *value;
    }
    ApplyVariable(text::kReadCodeVariable, codes.read);
    ApplyVariable(text::kWriteCodeVariable, codes.write);
    return codes;
}

bool AccessCodeMatches(std::string_view argument, std::uint32_t code) {
    const std::string s(argument);
    char* end = nullptr;
    const unsigned long long value = std::strtoull(s.c_str(), &end, 16);
    // Unlike ParseHex32, text after the hex digits is accepted here, so "1A2Bxyz" matches 0x1A2B;
    // only an argument with no digits at all is refused.
    return end != s.c_str() && value == code;
}

}  // namespace orvosync
