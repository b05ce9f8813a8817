#pragma once

#include <string>

namespace velarun {

// The path without the extension of its file name (from the last dot of the name on). Dots in
// folder names do not count, so the result always stays in the file's folder.
inline std::string withoutExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

}  // namespace velarun
