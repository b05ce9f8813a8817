#pragma once

// Texts velarun-cli prints itself (the program's own messages come through the user interface).
namespace velarun::cli::messages {

inline constexpr const char* kCannotWriteOutput = "cannot write the output: %s\n";
// The program offers no gates while two units are averaged.
inline constexpr const char* kGatesWithTwoUnits = "gates cannot be analysed while two units are averaged";
// Notes on stderr where the run gives less than asked.
inline constexpr const char* kNoResults = "no results: nothing in the loaded points reached the minimums of the analysis\n";
inline constexpr const char* kAverageNeedsTwoFiles = "--average ignored: it needs exactly two files\n";
inline constexpr const char* kAverageDifferentRates =
    "--average ignored: the files were logged at different rates (%d ms and %d ms)\n";
inline constexpr const char* kConstrainWithoutGates = "--constrain ignored: fewer than 2 gate points are set\n";

}  // namespace velarun::cli::messages
