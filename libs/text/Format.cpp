/*
 * Formats printf-style in two passes: a measuring vsnprintf runs on a va_copy, because reading a
 * va_list uses it up, then the real call writes into a buffer with room for the NUL. A zero or
 * negative length yields an empty string.
 */
#include "libs/text/Format.h"

#include <cstdio>
#include <vector>

namespace velarun {

std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string text = formatList(pattern, args);
    va_end(args);
    return text;
}

std::string formatList(const char* pattern, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    return text;
}

}  // namespace velarun
