#pragma once

#include <string>

namespace velarun::cli {

// The message for a file that could not be written, with the system's reason.
std::string cannotWriteText(const std::string& path, int error);

}  // namespace velarun::cli
