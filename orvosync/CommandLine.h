#pragma once
// The pieces of the command line: type keywords, command letters and the port argument.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvosync {

enum class TypeCode : int {
    None = 0,
    Waypoints = 1,
    Routes = 2,
    Tracks = 4,
    Settings = 8,
    UserName = 16,
    Sbp = 32,
    SbpHeader = 33,
    Sbn = 64,
    SecondSettings = 128,
    SpeedBinary = 129,
    SpeedText = 130,
    SpeedMax = 131,
    SpeedMaxAvg = 132,
    SbpSplit = 133,
};

// Multi-letter keywords match anywhere in the argument, single letters only as the whole argument.
TypeCode ParseTypeKeyword(std::string_view argument);

// The argument count (program included) a command letter needs, or nothing for an unknown letter.
std::optional<std::size_t> CommandArgumentCount(char letter);

// Whether a command line names an output file and leaves it empty: nothing could be written
// under that name (only other files named after it, beside the working folder), so such a run is
// refused before it starts. `args` holds a whole command line of the right length.
bool HasEmptyOutputName(const std::vector<std::string>& args);

// The second character of an argument ('\0' when it is shorter).
char SecondCharacter(std::string_view argument);

}  // namespace orvosync
