#pragma once

#include <map>
#include <optional>
#include <string>

#include "velarun/platform/UserInterface.h"

namespace velarun::cli {

// The person at a terminal: messages go to stderr as they stand, questions are answered from
// the command line's choices (No unless chosen), nothing is ever waited for. A file dialog
// answers with the file the command line named and the offered type whose patterns match the
// one it asked for; without such a type it is cancelled.
class TerminalUserInterface : public UserInterface {
public:
    void answer(const std::string& question, bool yes) { answers_[question] = yes; }
    // While on, status texts go to stderr as "STATUS: text" (the gate commands' texts).
    void echoStatus(bool on) { echoStatus_ = on; }
    void presetFile(const std::string& path, const std::string& typePatterns) {
        presetFile_ = Preset{path, typePatterns};
    }

    void showMessage(const std::string& text) override;
    // How many messages were shown so far.
    int messagesShown() const { return messagesShown_; }
    bool askYesNo(const std::string& question) override;
    void setStatusText(const std::string& text) override;
    void showProgress(long long done, long long total) override;
    std::vector<std::string> chooseFilesToOpen(const std::vector<FileType>& types) override;
    std::optional<ChosenFile> chooseFileToOpen(const std::vector<FileType>& types, int defaultType) override;
    std::optional<ChosenFile> chooseFileToSave(const std::vector<FileType>& types, int defaultType,
                                               const std::string& initialName) override;
    bool openExternally(const std::string& address) override;

private:
    struct Preset {
        std::string path;
        std::string typePatterns;
    };
    std::optional<ChosenFile> presetChoice(const std::vector<FileType>& types) const;

    std::map<std::string, bool> answers_;
    std::optional<Preset> presetFile_;
    bool echoStatus_ = false;
    int messagesShown_ = 0;
};

}  // namespace velarun::cli
