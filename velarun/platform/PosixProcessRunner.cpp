/*
 * Runs a program as a child process and waits by polling waitpid every 20 ms, ending it on request
 * or time-out with SIGTERM and, if it has not ended after one second, SIGKILL. runLimited reports
 * how the child ended; run is runLimited without limits, reduced to the exit code of a normal
 * exit.
 */
#include "velarun/platform/PosixProcessRunner.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace velarun {

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPollInterval{20};
constexpr std::chrono::seconds kTermGrace{1};

std::optional<pid_t> spawn(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive until the spawn call returns;
    // argv[0] is the program as given.
    for (std::string& argument : args) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // A name without a folder is looked for on PATH.
    const bool bareName = program.find('/') == std::string::npos;
    const int started = bareName ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                                 : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (started != 0) return std::nullopt;
    return pid;
}

// The status of an ended child; nothing while it runs (or when it cannot be waited for).
std::optional<int> poll(pid_t pid, bool& gone) {
    int status = 0;
    for (;;) {
        const pid_t result = waitpid(pid, &status, WNOHANG);
        if (result == pid) return status;
        // 0 means the child still runs; -1 with EINTR retries, any other error marks the child as
        // gone.
        if (result == 0) return std::nullopt;
        if (errno != EINTR) {
            gone = true;
            return std::nullopt;
        }
    }
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    const auto deadline = SteadyClock::now() + kTermGrace;
    bool gone = false;
    while (SteadyClock::now() < deadline) {
        if (poll(pid, gone) || gone) return;
        std::this_thread::sleep_for(kPollInterval);
    }
    // The blocking wait after SIGKILL reaps the child so it does not stay a zombie.
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

RunOutcome outcomeOf(int status) {
    // A child ended by a signal counts as abnormal with exit code -1.
    if (WIFEXITED(status)) return {RunEnd::Exited, WEXITSTATUS(status)};
    return {RunEnd::Abnormal, -1};
}

}  // namespace

std::optional<int> PosixProcessRunner::run(const std::string& program, const std::vector<std::string>& arguments) {
    const RunOutcome outcome = runLimited(program, arguments, {});
    if (outcome.end != RunEnd::Exited) return std::nullopt;
    return outcome.exitCode;
}

RunOutcome PosixProcessRunner::runLimited(const std::string& program, const std::vector<std::string>& arguments,
                                          const RunLimits& limits) {
    const std::optional<pid_t> pid = spawn(program, arguments);
    if (!pid) return {RunEnd::NotStarted, -1};
    const auto started = SteadyClock::now();
    for (;;) {
        bool gone = false;
        // The status is checked before cancel and time-out, so a child that has already ended is
        // reported as ended.
        if (const std::optional<int> status = poll(*pid, gone)) return outcomeOf(*status);
        if (gone) return {RunEnd::Abnormal, -1};
        if (limits.cancelRequested && limits.cancelRequested()) {
            stop(*pid);
            return {RunEnd::Cancelled, -1};
        }
        // A zero or negative timeout means no time limit.
        if (limits.timeout.count() > 0 && SteadyClock::now() - started >= limits.timeout) {
            stop(*pid);
            return {RunEnd::TimedOut, -1};
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace velarun
