/*
 * Provides four text encoders for upload addresses and the form-encoded result document. Three of
 * them are single-character substitutions through replaceCharacters. The fourth percent-encodes
 * every byte outside the unreserved set.
 */
#include "velarun/export/upload/PercentEncoding.h"

namespace velarun {

namespace {

// Each character found in characters is replaced by the entry of replacements at the same
// position, so replacements needs one entry per character. Every other character is copied.
std::string replaceCharacters(std::string_view text, std::string_view characters,
                              const std::string_view* replacements) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        const std::size_t k = characters.find(c);
        if (k == std::string_view::npos)
            result += c;
        else
            result += replacements[k];
    }
    return result;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string PercentEncodeLogin(std::string_view text) {
    static constexpr std::string_view kReplacements[] = {"%27", "%40", "%5F"};
    return replaceCharacters(text, "'@_", kReplacements);
}

std::string percentEncodeValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            result += c;
        } else {
            result += '%';
            // Writes the high and low nibble as hex digits, so a space (0x20) becomes "%20". Each
            // byte of a multi-byte UTF-8 character is encoded on its own.
            result += kHex[byte >> 4];
            result += kHex[byte & 0x0F];
        }
    }
    return result;
}

std::string escapePercent(std::string_view text) {
    static constexpr std::string_view kReplacements[] = {"%25"};
    return replaceCharacters(text, "%", kReplacements);
}

std::string formEncodeDocument(std::string_view printed) {
    static constexpr std::string_view kReplacements[] = {"%26", "%2B"};
    return replaceCharacters(printed, "&+", kReplacements);
}

}  // namespace velarun
