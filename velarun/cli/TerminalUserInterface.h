#pragma once

#include <map>
#include <string>

#include "velarun/platform/UserInterface.h"

namespace velarun::cli {

// The person at a terminal: messages go to stderr as they stand, questions are answered from
// the command line's choices (No unless chosen), nothing is ever waited for.
class TerminalUserInterface : public UserInterface {
public:
    void answer(const std::string& question, bool yes) { answers_[question] = yes; }

    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& question) override;
    void setStatusText(const std::string& text) override;
    void showProgress(long long done, long long total) override;
    std::vector<std::string> chooseFilesToOpen(const std::vector<FileType>& types) override;
    std::optional<ChosenFile> chooseFileToSave(const std::vector<FileType>& types, int defaultType,
                                               const std::string& initialName) override;
    bool openExternally(const std::string& address) override;

private:
    std::map<std::string, bool> answers_;
};

}  // namespace velarun::cli
