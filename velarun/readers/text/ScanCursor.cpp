/*
 * Implements the ScanCursor conversions. Each call moves next_ past the text it consumed, or sets
 * next_ to null on failure, and a null next_ makes every later call do nothing.
 */
#include "velarun/readers/text/ScanCursor.h"

#include <cctype>

#include "libs/input/TextScan.h"

namespace velarun {

ScanCursor& ScanCursor::real(double& value) {
    if (next_ != nullptr) next_ = scanDouble(next_, value);
    return *this;
}

ScanCursor& ScanCursor::integer(int& value) {
    if (next_ != nullptr) next_ = scanInt(next_, value);
    return *this;
}

ScanCursor& ScanCursor::character(char& value) {
    // %c fails at the end of the text, but takes any other character, whitespace included.
    if (next_ == nullptr || *next_ == '\0') {
        next_ = nullptr;
        return *this;
    }
    value = *next_++;
    return *this;
}

ScanCursor& ScanCursor::literal(char expected) {
    if (next_ == nullptr) return *this;
    // A blank in the format skips a run of whitespace of any length, including none, as scanf
    // does.
    if (std::isspace(static_cast<unsigned char>(expected))) {
        while (*next_ != '\0' && std::isspace(static_cast<unsigned char>(*next_))) ++next_;
    } else if (*next_ == expected) {
        ++next_;
    } else {
        next_ = nullptr;
    }
    return *this;
}

}  // namespace velarun
