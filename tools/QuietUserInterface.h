#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "velarun/platform/UserInterface.h"

namespace velarun::tools {

// For the measuring and picture tools: messages go to stderr, every question is answered No,
// nothing is chosen or opened.
class QuietUserInterface : public UserInterface {
public:
    void showMessage(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
    bool askYesNo(const std::string&) override { return false; }
    void setStatusText(const std::string&) override {}
    void showProgress(long long, long long) override {}
    std::vector<std::string> chooseFilesToOpen(const std::vector<FileType>&) override { return {}; }
    std::optional<ChosenFile> chooseFileToSave(const std::vector<FileType>&, int, const std::string&) override {
        return std::nullopt;
    }
    bool openExternally(const std::string&) override { return false; }
};

}  // namespace velarun::tools
