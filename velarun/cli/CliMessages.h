#pragma once

// Texts velarun-cli prints itself (the program's own messages come through the user interface).
namespace velarun::cli::messages {

inline constexpr const char* kCannotWrite = "cannot write '%s'\n";
// The program offers no gates while two units are averaged.
inline constexpr const char* kGatesWithTwoUnits = "gates cannot be analysed while two units are averaged";
inline constexpr const char* kConstrainWithoutGates = "--constrain ignored: fewer than 2 gate points are set\n";

}  // namespace velarun::cli::messages
