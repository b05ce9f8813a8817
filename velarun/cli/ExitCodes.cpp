/*
 * Builds the exit-code text that --help prints from kExitCodeMeanings. The static_asserts check at
 * compile time that the parser's own codes still equal the numbers the table gives them.
 */
#include "velarun/cli/ExitCodes.h"

#include <CLI/CLI.hpp>

#include "velarun/model/Format.h"

namespace velarun::cli {

// The command-line parser's own codes, as the table describes them.
static_assert(static_cast<int>(CLI::ExitCodes::ValidationError) == 105);
static_assert(static_cast<int>(CLI::ExitCodes::RequiredError) == 106);
static_assert(static_cast<int>(CLI::ExitCodes::ExcludesError) == 108);
static_assert(static_cast<int>(CLI::ExitCodes::ExtrasError) == 109);
static_assert(static_cast<int>(CLI::ExitCodes::ArgumentMismatch) == 114);

std::string exitCodeTable() {
    std::string text = "Exit codes:\n";
    // Each code is right-aligned in three columns, as in "  105  an option value…".
    for (const ExitCodeMeaning& entry : kExitCodeMeanings) text += format("  %3d  %s\n", entry.code, entry.meaning);
    return text;
}

}  // namespace velarun::cli
