#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velarun {

// Bounds on waiting for another program.
struct RunLimits {
    std::chrono::milliseconds timeout{0};  // 0: wait as long as it runs
    std::function<bool()> cancelRequested;  // asked while waiting; true stops the program
};

// How a limited run ended.
enum class RunEnd { Exited, NotStarted, Abnormal, TimedOut, Cancelled };

struct RunOutcome {
    RunEnd end = RunEnd::NotStarted;
    int exitCode = -1;  // when Exited
};

// Runs another program with an argument vector (never through a shell) and waits for it.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // The exit code, or nothing when the program could not be started or did not exit normally.
    virtual std::optional<int> run(const std::string& program, const std::vector<std::string>& arguments) = 0;
    // The same within limits: a program that runs too long or is cancelled is stopped. A runner
    // that cannot stop programs waits as run() does.
    virtual RunOutcome runLimited(const std::string& program, const std::vector<std::string>& arguments,
                                  const RunLimits& limits) {
        (void)limits;
        const std::optional<int> code = run(program, arguments);
        return code ? RunOutcome{RunEnd::Exited, *code} : RunOutcome{RunEnd::NotStarted, -1};
    }
};

}  // namespace velarun
