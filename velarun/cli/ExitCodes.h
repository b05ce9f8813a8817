#pragma once

#include <string>

namespace velarun::cli {

// What velarun-cli's exit code says. This table is the one place they are described: `--help`
// prints it and the README's copy is checked against it.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitSomeFilesFailed = 2;

struct ExitCodeMeaning {
    int code;
    const char* meaning;
};

inline constexpr ExitCodeMeaning kExitCodeMeanings[] = {
    {kExitDone, "done"},
    {kExitFailed, "nothing could be loaded, analysed or written (stderr says why)"},
    {kExitSomeFilesFailed, "rank: some files could not be read (listed on stderr); the others are ranked"},
    {105, "an option value that is not a number, out of its range or not of its form"},
    {106, "no command, or a required option or file missing"},
    {108, "two options that exclude each other"},
    {109, "an unknown option or argument"},
    {114, "an option without its value, or with too many values"},
};

// The table as --help prints it: a heading line, then one line per code.
std::string exitCodeTable();

}  // namespace velarun::cli
