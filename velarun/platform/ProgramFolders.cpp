/*
 * Finds the folders the program works with on Linux-like systems: its own folder, read from the
 * /proc/self/exe link; a per-user data folder, chosen from XDG_DATA_HOME or HOME and created when
 * missing; and an executable, looked for first in a given folder and then along PATH. Environment
 * variables that are unset or empty count as absent. Each function returns nothing instead of
 * throwing or reporting an error.
 */
#include "velarun/platform/ProgramFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace velarun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFolderName = "velarun";

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

bool isExecutableFile(const fs::path& path) {
    std::error_code error;
    // A directory or missing file fails the first test before access() is asked. The error_code
    // overload turns a filesystem error into false instead of throwing.
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> programFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error || !executable.has_parent_path()) return std::nullopt;
    return executable.parent_path().string();
}

std::optional<std::string> userDataFolder() {
    fs::path base;
    if (const auto dataHome = environmentValue("XDG_DATA_HOME"))
        base = *dataHome;
    else if (const auto home = environmentValue("HOME"))
        base = fs::path(*home) / ".local" / "share";
    else
        return std::nullopt;
    const fs::path folder = base / kDataFolderName;
    std::error_code error;
    // The result of creating the folder is not checked here; the is_directory test decides, so a
    // folder that already existed and one made now both pass.
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return std::nullopt;
    return folder.string();
}

std::optional<std::string> findProgram(const std::string& name, const std::string& folder) {
    if (!folder.empty() && isExecutableFile(fs::path(folder) / name)) return (fs::path(folder) / name).string();
    const auto path = environmentValue("PATH");
    if (!path) return std::nullopt;
    std::string_view rest = *path;
    // Entries are split at each colon and empty ones are skipped, not taken as the current folder.
    // For example, "/usr/bin::/bin" tries /usr/bin, skips the empty entry, then tries /bin.
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (entry.empty()) continue;
        const fs::path candidate = fs::path(entry) / name;
        if (isExecutableFile(candidate)) return candidate.string();
    }
    return std::nullopt;
}

}  // namespace velarun
