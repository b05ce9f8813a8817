#pragma once

// Texts velarun-cli prints itself (the program's own messages come through the user interface).
namespace velarun::cli::messages {

inline constexpr const char* kCannotWrite = "cannot write '%s'\n";

}  // namespace velarun::cli::messages
