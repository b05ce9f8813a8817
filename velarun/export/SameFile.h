#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velarun {

// Whether writing `target` would write over one of `files`: the files themselves are compared,
// not their names, so links and relative paths count. A target that does not exist is none of
// them.
inline bool isOneOfFiles(const std::string& target, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::error_code error;
        if (std::filesystem::equivalent(target, file, error) && !error) return true;
    }
    return false;
}

}  // namespace velarun
