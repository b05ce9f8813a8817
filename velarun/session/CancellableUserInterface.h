#pragma once

#include <functional>

#include "velarun/platform/UserInterface.h"

namespace velarun {

// The person of a long operation that may be stopped: passes everything on to the real user
// interface and answers cancelRequested() from the front end's flag. Once cancelled, the
// messages and questions of the work that is being stopped no longer reach the person (they
// describe a result nobody will see); questions are answered No.
class CancellableUserInterface : public UserInterface {
public:
    CancellableUserInterface(UserInterface& target, std::function<bool()> cancelled)
        : target_(target), cancelled_(std::move(cancelled)) {}

    void showMessage(const std::string& text) override {
        if (!cancelRequested()) target_.showMessage(text);
    }
    bool askYesNo(const std::string& question) override {
        return !cancelRequested() && target_.askYesNo(question);
    }
    void setStatusText(const std::string& text) override { target_.setStatusText(text); }
    void showProgress(long long done, long long total) override { target_.showProgress(done, total); }
    std::vector<std::string> chooseFilesToOpen(const std::vector<FileType>& types) override {
        return target_.chooseFilesToOpen(types);
    }
    std::optional<ChosenFile> chooseFileToOpen(const std::vector<FileType>& types, int defaultType) override {
        return target_.chooseFileToOpen(types, defaultType);
    }
    std::optional<ChosenFile> chooseFileToSave(const std::vector<FileType>& types, int defaultType,
                                               const std::string& initialName) override {
        return target_.chooseFileToSave(types, defaultType, initialName);
    }
    bool openExternally(const std::string& address) override { return target_.openExternally(address); }
    bool cancelRequested() override {
        if (!stopped_ && cancelled_ && cancelled_()) stopped_ = true;
        return stopped_ || target_.cancelRequested();
    }

private:
    UserInterface& target_;
    std::function<bool()> cancelled_;
    bool stopped_ = false;  // a cancel is never taken back halfway through
};

}  // namespace velarun
