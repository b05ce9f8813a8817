#pragma once

#include <deque>
#include <string>
#include <vector>

#include "velarun/ui/platform/QtUserInterface.h"

namespace velarun::testing {

// The window's user interface with a person who never looks: messages are recorded, questions
// answered from a queue (No when it is empty), file dialogs answered with prepared paths.
class ScriptedQtUserInterface : public ui::QtUserInterface {
public:
    ScriptedQtUserInterface() : ui::QtUserInterface(nullptr) {}

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;
    std::optional<ChosenFile> fileToSave;
    std::optional<ChosenFile> fileToOpen;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& question) override {
        questions.push_back(question);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<ChosenFile> chooseFileToOpen(const std::vector<FileType>&, int) override { return fileToOpen; }
    std::optional<ChosenFile> chooseFileToSave(const std::vector<FileType>&, int, const std::string&) override {
        return fileToSave;
    }
};

}  // namespace velarun::testing
