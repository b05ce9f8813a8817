#pragma once

#include "velarun/platform/ProcessRunner.h"

namespace velarun {

// Starts programs with posix_spawn and an argument vector. Their standard output goes to our
// standard error, so what a command prints stays its own.
class SpawnProcessRunner : public ProcessRunner {
public:
    std::optional<int> run(const std::string& program, const std::vector<std::string>& arguments) override;
};

}  // namespace velarun
