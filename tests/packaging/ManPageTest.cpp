// The man pages are kept by hand; these tests hold them to the programs' own --help: the same
// options, the same commands, the same exit codes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "PackagingFiles.h"
#include "RoffText.h"

using namespace velarun::testing;

namespace {

// The commands `velarun-cli --help` lists under "Subcommands:".
std::vector<std::string> cliCommands(const std::string& help) {
    std::vector<std::string> commands;
    bool inside = false;
    for (const std::string& line : lines(help)) {
        if (line.starts_with("Subcommands:")) {
            inside = true;
        } else if (inside && trimmed(line).empty()) {
            break;
        } else if (inside) {
            const std::string name = trimmed(line);
            commands.push_back(name.substr(0, name.find_first_of(" \t")));
        }
    }
    return commands;
}

// Everything velarun-cli prints for --help: the program's page and each command's.
std::string cliHelpOfEveryCommand() {
    const std::string help = programOutput("velarun-cli", {"--help"});
    std::string all = help;
    for (const std::string& command : cliCommands(help)) all += programOutput("velarun-cli", {command, "--help"});
    return all;
}

std::string difference(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::vector<std::string> missing;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(missing));
    std::string text;
    for (const std::string& name : missing) text += " " + name;
    return text;
}

struct ProgramPage {
    const char* page;
    const char* program;
    std::vector<std::string> helpArguments;  // empty: every command of velarun-cli
};

}  // namespace

TEST(ManPages, DocumentTheOptionsTheHelpListsAndNoOthers) {
    std::vector<ProgramPage> pages = {
        {"velarun-cli.1", "velarun-cli", {}},
        {"orvosync.1", "orvosync", {"-H"}},
    };
#ifdef VELARUN_WINDOW_PROGRAM
    pages.push_back({"velarun.1", "velarun", {"--help"}});
#endif
    for (const ProgramPage& p : pages) {
        SCOPED_TRACE(p.page);
        const std::string help =
            p.helpArguments.empty() ? cliHelpOfEveryCommand() : programOutput(p.program, p.helpArguments);
        const std::set<std::string> listed = optionNames(help);
        const std::set<std::string> documented = optionNames(documentedTerms(packagingFile(std::string("man/") + p.page)));
        ASSERT_GE(listed.size(), 3u) << help;
        EXPECT_EQ(difference(listed, documented), "") << "in --help, not in the man page";
        EXPECT_EQ(difference(documented, listed), "") << "in the man page, not in --help";
    }
}

TEST(ManPages, VelarunCliPageHasEveryCommandAndTheExitCodeTable) {
    const std::string help = programOutput("velarun-cli", {"--help"});
    const std::string page = packagingFile("man/velarun-cli.1");

    const std::vector<std::string> commands = cliCommands(help);
    ASSERT_GE(commands.size(), 5u) << help;
    EXPECT_EQ(subsectionNames(page), std::set<std::string>(commands.begin(), commands.end()));

    // The table at the end of --help, and the man page's exit status block, line by line.
    std::vector<std::string> helpTable;
    bool inTable = false;
    for (const std::string& line : lines(help)) {
        inTable = inTable || line.starts_with("Exit codes:");
        if (inTable && !trimmed(line).empty()) helpTable.push_back(trimmed(line));
    }
    std::vector<std::string> pageTable;
    for (const std::string& line : sectionSource(page, "EXIT STATUS"))
        if (!line.starts_with('.')) pageTable.push_back(trimmed(roffLineText(line)));
    ASSERT_GE(helpTable.size(), 3u) << help;
    EXPECT_EQ(pageTable, helpTable);
}

#ifdef VELARUN_WINDOW_PROGRAM
// The window program answers --help and --version on a console without a display (the test
// environment has none), and its version is the build's, as velarun-cli gives it.
TEST(VelarunCommandLine, AnswersHelpAndVersionWithoutADisplay) {
    EXPECT_THAT(programOutput("velarun", {"--help"}), ::testing::StartsWith("Usage: velarun "));
    EXPECT_THAT(programOutput("velarun", {"-h"}), ::testing::StartsWith("Usage: velarun "));

    std::string cliVersion = programOutput("velarun-cli", {"--version"});
    ASSERT_THAT(cliVersion, ::testing::StartsWith("velarun-cli "));
    cliVersion.replace(0, std::string("velarun-cli").size(), "velarun");
    EXPECT_EQ(programOutput("velarun", {"--version"}), cliVersion);
}
#endif
