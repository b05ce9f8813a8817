#include "velarun/cli/TerminalUserInterface.h"

#include <cstdio>

namespace velarun::cli {

void TerminalUserInterface::showMessage(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

bool TerminalUserInterface::askYesNo(const std::string& question) {
    const auto it = answers_.find(question);
    return it != answers_.end() && it->second;
}

void TerminalUserInterface::setStatusText(const std::string&) {}

void TerminalUserInterface::showProgress(long long, long long) {}

std::vector<std::string> TerminalUserInterface::chooseFilesToOpen(const std::vector<FileType>&) { return {}; }

std::optional<ChosenFile> TerminalUserInterface::chooseFileToSave(const std::vector<FileType>&, int,
                                                                  const std::string&) {
    return std::nullopt;
}

bool TerminalUserInterface::openExternally(const std::string&) { return false; }

}  // namespace velarun::cli
