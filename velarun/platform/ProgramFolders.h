#pragma once

#include <optional>
#include <string>

namespace velarun {

// Shown when a command needs the folder of the running program and it cannot be found.
inline constexpr const char* kNoProgramFolder = "cannot get working directory path!";

// The folder of the running program; nothing when it cannot be found.
std::optional<std::string> programFolder();

// The per-user folder for the files the program writes for itself (the KML overlay, the console
// tool's outputs): $XDG_DATA_HOME/velarun, else ~/.local/share/velarun. It is created when
// missing; nothing when that fails or no home folder is known.
std::optional<std::string> userDataFolder();

// An executable file `name` in `folder`, else the first one in a folder of PATH; nothing when
// there is none.
std::optional<std::string> findProgram(const std::string& name, const std::string& folder);

}  // namespace velarun
