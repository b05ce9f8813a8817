#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace velarun::testing {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with an argument vector and the given environment and collects its output. A
// program name without a folder is looked for on PATH. The program reads `input` on its standard
// input.
inline ProgramResult runExecutable(const std::string& path, const std::vector<std::string>& arguments,
                                   std::vector<std::string> env, const std::string& input = "") {
    TempDir dir;
    const std::string outPath = dir.path("stdout");
    const std::string errPath = dir.path("stderr");
    const std::string inPath = dir.write("stdin", input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> args{path};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    ProgramResult result;
    pid_t pid = 0;
    const bool onPath = path.find('/') == std::string::npos;
    const int started = onPath ? posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data())
                               : posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    if (started == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    auto slurp = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    return result;
}

// Runs one of the project's programs from build/bin. The settings and data folders point at an
// empty directory so the user's own settings do not leak into the results.
inline ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    TempDir dir;
    const char* path = std::getenv("PATH");
    return runExecutable(std::string(VELARUN_BIN_DIR) + "/" + program, arguments,
                         {"XDG_CONFIG_HOME=" + dir.path("config"), "XDG_DATA_HOME=" + dir.path("data"),
                          "HOME=" + dir.path("home"), "LC_ALL=C", "TZ=UTC", std::string("PATH=") + (path ? path : "")});
}

}  // namespace velarun::testing
