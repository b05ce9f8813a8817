/*
 * Gathers textf's variable arguments into a va_list for formatList and closes the list after that
 * one call.
 */
#include "sessiongen/TextFormat.h"

#include <cstdarg>

#include "libs/text/Format.h"

namespace velarun::sessiongen {

std::string textf(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string text = formatList(pattern, args);
    va_end(args);
    return text;
}

}  // namespace velarun::sessiongen
