#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velarun {

// Runs another program with an argument vector (never through a shell) and waits for it.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // The exit code, or nothing when the program could not be started or did not exit normally.
    virtual std::optional<int> run(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

}  // namespace velarun
