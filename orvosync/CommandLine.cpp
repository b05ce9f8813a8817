/*
 * Reads the command line: it maps type keywords to TypeCode values, gives each command letter its
 * argument count, and finds the argument that names the output file. The command letter sits in
 * args[3], or in args[1] for the -F conversion. The output name's position depends on that letter.
 */
#include "orvosync/CommandLine.h"

#include <array>

namespace orvosync {

TypeCode ParseTypeKeyword(std::string_view argument) {
    struct Keyword {
        std::string_view text;
        TypeCode code;
    };
    // Tested in this order, so that the longer keywords win over the ones they contain.
    static constexpr std::array<Keyword, 9> kAnywhere = {{
        {"SBPX", TypeCode::SbpSplit},
        {"SPDMAXAVG", TypeCode::SpeedMaxAvg},
        {"SPDMAX", TypeCode::SpeedMax},
        {"SBPH", TypeCode::SbpHeader},
        {"sbph", TypeCode::SbpHeader},
        {"SBP", TypeCode::Sbp},
        {"SBN", TypeCode::Sbn},
        {"SPDB", TypeCode::SpeedBinary},
        {"SPDT", TypeCode::SpeedText},
    }};
    // These are compared only against the whole argument, so "W" matches but "WPT" does not.
    static constexpr std::array<Keyword, 6> kWhole = {{
        {"W", TypeCode::Waypoints},
        {"R", TypeCode::Routes},
        {"T", TypeCode::Tracks},
        {"U", TypeCode::UserName},
        {"S", TypeCode::Settings},
        {"X", TypeCode::SecondSettings},
    }};
    // This is a substring search: "SPDMAXAVG.bin" yields SpeedMaxAvg because that keyword is
    // tested before SPDMAX. Any argument containing "SBP" but not "SBPX" or "SBPH" yields Sbp.
    for (const Keyword& k : kAnywhere) {
        if (argument.find(k.text) != std::string_view::npos) return k.code;
    }
    for (const Keyword& k : kWhole) {
        if (argument == k.text) return k.code;
    }
    return TypeCode::None;
}

std::optional<std::size_t> CommandArgumentCount(char letter) {
    struct Command {
        char letter;
        std::size_t count;
    };
    // Each count includes the program name and every argument up to the last one the command
    // takes.
    static constexpr std::array<Command, 12> kCommands = {{
        {'I', 5}, {'B', 5}, {'S', 5}, {'R', 6}, {'W', 6}, {'D', 5},
        {'X', 4}, {'Y', 8}, {'Z', 8}, {'M', 5}, {'L', 5}, {'V', 4},
    }};
    for (const Command& c : kCommands) {
        if (c.letter == letter) return c.count;
    }
    return std::nullopt;
}

bool HasEmptyOutputName(const std::vector<std::string>& args) {
    std::size_t index = 0;
    // A second character of 'F' in args[1] marks a conversion, whose output is args[4]. For any
    // other command, the letter is read from args[3], so args must hold at least four entries.
    if (SecondCharacter(args[1]) == 'F') {
        index = 4;
    } else {
        switch (SecondCharacter(args[3])) {
            case 'I':
            case 'B':
            case 'L': index = 4; break;
            case 'Y': index = 7; break;
            // Reading the user name writes no file, so -R U has no output argument to check.
            case 'R': index = ParseTypeKeyword(args[4]) == TypeCode::UserName ? 0 : 5; break;
            default: break;
        }
    }
    // Index 0 means the command has no output name. An index past the end is not checked.
    return index != 0 && index < args.size() && args[index].empty();
}

char SecondCharacter(std::string_view argument) { return argument.size() > 1 ? argument[1] : '\0'; }

}  // namespace orvosync
