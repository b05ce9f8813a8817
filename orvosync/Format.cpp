/*
 * Forwards the variable arguments as a va_list to velarun::formatList and returns its string.
 */
#include "orvosync/Format.h"

#include <cstdarg>

#include "libs/text/Format.h"

namespace orvosync {

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = velarun::formatList(format, args);
    va_end(args);
    return out;
}

}  // namespace orvosync
