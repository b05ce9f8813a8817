#pragma once

#include <cstdarg>
#include <string>

namespace velarun {

// printf-style formatting into a std::string (the C locale is the program's numeric locale).
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace velarun
