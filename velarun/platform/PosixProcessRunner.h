#pragma once

#include "velarun/platform/ProcessRunner.h"

namespace velarun {

// Starts programs with posix_spawn and an argument vector; both front ends use it. A program
// that is stopped gets SIGTERM, and SIGKILL when it does not end within a second.
class PosixProcessRunner : public ProcessRunner {
public:
    std::optional<int> run(const std::string& program, const std::vector<std::string>& arguments) override;
    RunOutcome runLimited(const std::string& program, const std::vector<std::string>& arguments,
                          const RunLimits& limits) override;
};

}  // namespace velarun
