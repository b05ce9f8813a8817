#pragma once

#include <optional>
#include <ostream>

namespace velarun::ui {

// The options the program answers before it opens a window: `--help` (or `-h`) and `--version`
// print their text to `out` and give the exit code (0). Anything else (file names, Qt's own
// options) is left to the window: nullopt. Runs without a display, so that the help can be
// read on a console or a build machine.
std::optional<int> answerInformationalOption(int argc, const char* const* argv, std::ostream& out);

}  // namespace velarun::ui
