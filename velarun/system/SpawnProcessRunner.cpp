/*
 * Runs a program to its end and returns its exit code, or nothing when it could not start, did not
 * exit normally, or waiting failed.
 */
#include "velarun/system/SpawnProcessRunner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace velarun {

std::optional<int> SpawnProcessRunner::run(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of args, which stay unchanged until spawning is done; argv[0]
    // is the program as given.
    for (std::string& argument : args) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes a copy of our standard error.
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t pid = 0;
    // A name without a folder is looked for on PATH, as a person typing it would expect.
    const bool bareName = program.find('/') == std::string::npos;
    const int started = bareName ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                                 : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn reports failure through its return value, not through errno.
    if (started != 0) return std::nullopt;

    int status = 0;
    // A wait interrupted by a signal is retried.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    // A child ended by a signal gives nothing.
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace velarun
