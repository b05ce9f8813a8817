/*
 * Builds gpsbabel command lines and runs them through posix_spawnp, with the child's stdin, stdout
 * and stderr opened on /dev/null, then waits for the exit status.
 */
#include "orvosync/Gpsbabel.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace orvosync {

Gpsbabel::Gpsbabel(std::string program) : program_(std::move(program)) {}

bool Gpsbabel::Convert(const std::string& mode, const std::string& inputFormat, const std::string& input,
                       const std::string& filter, const std::string& outputFormat, const std::string& output) const {
    // The argument order is: mode, input format and file, an optional -x filter, then output
    // format and file.
    std::vector<std::string> args = {program_, mode, "-i", inputFormat, "-f", input};
    if (!filter.empty()) args.insert(args.end(), {"-x", filter});
    args.insert(args.end(), {"-o", outputFormat, "-F", output});
    return RunProgram(args);
}

bool RunProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    std::vector<char*> argv;
    // argv points into the strings of arguments, so it is only valid while arguments lives;
    // posix_spawnp needs the terminating nullptr.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;

    int status = 0;
    // A waitpid interrupted by a signal (EINTR) is repeated; any other error counts as failure.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace orvosync
