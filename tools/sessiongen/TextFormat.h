#pragma once

#include <string>

namespace velarun::sessiongen {

// printf-style formatting into a std::string, for messages and the truth table. The
// generator never changes the C locale, so numbers keep their decimal point.
std::string textf(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace velarun::sessiongen
