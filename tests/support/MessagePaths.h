#pragma once

#include <string>
#include <vector>

namespace velarun::testing {

// Expected messages written with "PATH" where the file's path goes.
inline std::vector<std::string> withPath(std::vector<std::string> messages, const std::string& path) {
    for (std::string& message : messages)
        if (const auto at = message.find("PATH"); at != std::string::npos) message.replace(at, 4, path);
    return messages;
}

}  // namespace velarun::testing
