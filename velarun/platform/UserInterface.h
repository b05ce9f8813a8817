#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velarun {

// One entry of a file dialog's type list: the text shown and its patterns ("*.gpx;*.xml").
struct FileType {
    std::string description;
    std::string patterns;
};

struct ChosenFile {
    std::string path;
    int typeIndex = 0;  // index into the type list that was offered
};

// Everything the core needs of a person: it never prints, opens windows or waits itself.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A modal message box with the given text.
    virtual void showMessage(const std::string& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(const std::string& question) = 0;
    virtual void setStatusText(const std::string& text) = 0;
    // Progress of a long operation, `done` of `total` steps; total 0 ends the display.
    virtual void showProgress(long long done, long long total) = 0;
    virtual std::vector<std::string> chooseFilesToOpen(const std::vector<FileType>& types) = 0;
    // One file to open, with the type entry that was selected when the dialog closed (some
    // commands pick the reader by it). Nothing when cancelled; a person who cannot be asked
    // cancels.
    virtual std::optional<ChosenFile> chooseFileToOpen(const std::vector<FileType>& types, int defaultType) {
        (void)types;
        (void)defaultType;
        return std::nullopt;
    }
    virtual std::optional<ChosenFile> chooseFileToSave(const std::vector<FileType>& types, int defaultType,
                                                       const std::string& initialName) = 0;
    // Opens a web address or a file with the system's default handler.
    virtual bool openExternally(const std::string& address) = 0;
    // True once the person asked to stop the long operation under way (loading, analysing);
    // the work asks between files, read blocks and categories and then stops early.
    virtual bool cancelRequested() { return false; }
    // A text in a window of its own, left open beside the messages that follow until
    // closeTextWindow (the best-speed list a logger keeps). Nothing where no window can be shown.
    virtual void showTextWindow(const std::string& title, const std::string& text) {
        (void)title;
        (void)text;
    }
    virtual void closeTextWindow() {}
};

}  // namespace velarun
