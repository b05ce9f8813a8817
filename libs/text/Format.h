#pragma once

#include <cstdarg>
#include <string>

namespace velarun {

// printf-style formatting into a std::string. Numbers follow the C library's numeric locale,
// which both programs leave at (or set to) "C", so the decimal separator is a point.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// The same with the arguments of a variadic caller.
std::string formatList(const char* pattern, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace velarun
