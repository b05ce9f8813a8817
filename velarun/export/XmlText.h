#pragma once

#include <string>
#include <string_view>

namespace velarun {

namespace xml_text_detail {
struct Entity {
    char character;
    std::string_view reference;
};
inline constexpr Entity kEntities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"},
};
}  // namespace xml_text_detail

// Text as it must stand inside an XML element or a double-quoted attribute, so that names with
// "&", "<" or quotes still give a well-formed file.
inline std::string escapeXml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        std::string_view replacement(&c, 1);
        for (const auto& entity : xml_text_detail::kEntities) {
            if (entity.character == c) replacement = entity.reference;
        }
        escaped += replacement;
    }
    return escaped;
}

// The inverse for the five predefined references; any other "&" stays as written.
inline std::string unescapeXml(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    while (!text.empty()) {
        std::size_t used = 1;
        char c = text.front();
        for (const auto& entity : xml_text_detail::kEntities) {
            if (text.starts_with(entity.reference)) {
                c = entity.character;
                used = entity.reference.size();
            }
        }
        plain += c;
        text.remove_prefix(used);
    }
    return plain;
}

}  // namespace velarun
