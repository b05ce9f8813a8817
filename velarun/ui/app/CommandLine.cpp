#include "velarun/ui/app/CommandLine.h"

#include <string_view>

#include "velarun/analysis/report/ProgramVersion.h"
#include "velarun/ui/app/UiTexts.h"

namespace velarun::ui {

std::optional<int> answerInformationalOption(int argc, const char* const* argv, std::ostream& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // After "--" every argument is a file name, even one that looks like an option.
        if (argument == "--") return std::nullopt;
        if (argument == "--help" || argument == "-h") {
            out << texts::kCommandLineHelp;
            return 0;
        }
        if (argument == "--version") {
            out << programVersionText("velarun") << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace velarun::ui
