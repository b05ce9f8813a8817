#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "velarun/platform/UserInterface.h"

namespace velarun::testing {

// A person for tests: records every message and question exactly and answers questions from
// a queue (No once the queue is empty).
class ScriptedUserInterface : public UserInterface {
public:
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> statusTexts;
    std::deque<bool> answers;
    std::vector<std::string> filesToOpen;
    std::optional<ChosenFile> fileToSave;
    std::optional<ChosenFile> fileToOpen;
    std::vector<std::string> opened;
    // Text windows shown ("title: text"); an entry "closed" when one was closed.
    std::vector<std::string> textWindows;
    // What the last file dialog offered.
    std::vector<FileType> offeredTypes;
    std::string offeredName;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& question) override {
        questions.push_back(question);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void setStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void showProgress(long long, long long) override {}
    std::vector<std::string> chooseFilesToOpen(const std::vector<FileType>&) override { return filesToOpen; }
    std::optional<ChosenFile> chooseFileToOpen(const std::vector<FileType>& types, int) override {
        offeredTypes = types;
        return fileToOpen;
    }
    std::optional<ChosenFile> chooseFileToSave(const std::vector<FileType>& types, int,
                                               const std::string& initialName) override {
        offeredTypes = types;
        offeredName = initialName;
        return fileToSave;
    }
    bool openExternally(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    void showTextWindow(const std::string& title, const std::string& text) override {
        textWindows.push_back(title + ": " + text);
    }
    void closeTextWindow() override { textWindows.push_back("closed"); }
};

}  // namespace velarun::testing
