#pragma once
// printf-style formatting into a std::string. The tool never changes the locale, so numbers come out
// with a point as the decimal separator.

#include <string>

namespace orvosync {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace orvosync
