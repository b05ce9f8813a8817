/*
 * Gives the program's dialogs their terminal behaviour. Messages are counted and printed to
 * stderr, and yes/no questions look up answers set beforehand with answer(). Both single-file
 * dialogs return only the file set with presetFile. Progress, the multi-file dialog and opening an
 * address do nothing or report failure.
 */
#include "velarun/cli/TerminalUserInterface.h"

#include <cstdio>

namespace velarun::cli {

void TerminalUserInterface::showMessage(const std::string& text) {
    ++messagesShown_;
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool TerminalUserInterface::askYesNo(const std::string& question) {
    const auto it = answers_.find(question);
    // A question that was never answered beforehand counts as No.
    return it != answers_.end() && it->second;
}

void TerminalUserInterface::setStatusText(const std::string& text) {
    if (echoStatus_) std::fprintf(stderr, "STATUS: %s\n", text.c_str());
}

void TerminalUserInterface::showProgress(long long, long long) {}

std::vector<std::string> TerminalUserInterface::chooseFilesToOpen(const std::vector<FileType>&) { return {}; }

std::optional<ChosenFile> TerminalUserInterface::presetChoice(const std::vector<FileType>& types) const {
    if (!presetFile_) return std::nullopt;
    for (std::size_t i = 0; i < types.size(); ++i) {
        // The patterns must match as whole strings. The returned index is the position in the
        // caller's list of types.
        if (types[i].patterns == presetFile_->typePatterns) return ChosenFile{presetFile_->path, static_cast<int>(i)};
    }
    return std::nullopt;
}

std::optional<ChosenFile> TerminalUserInterface::chooseFileToOpen(const std::vector<FileType>& types, int) {
    return presetChoice(types);
}

std::optional<ChosenFile> TerminalUserInterface::chooseFileToSave(const std::vector<FileType>& types, int,
                                                                  const std::string&) {
    return presetChoice(types);
}

bool TerminalUserInterface::openExternally(const std::string&) { return false; }

}  // namespace velarun::cli
