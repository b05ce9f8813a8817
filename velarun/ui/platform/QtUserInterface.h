#pragma once

#include <atomic>

#include <QObject>
#include <QPointer>
#include <QString>

#include "velarun/platform/UserInterface.h"

class QStatusBar;
class QWidget;

namespace velarun::ui {

class TextWindow;

// The person in front of the window. Every call may come from a worker thread: what needs an
// answer (message boxes, questions, file dialogs) runs on the GUI thread while the worker waits
// (a blocking queued call, which never blocks the GUI); status text and progress are passed on
// without waiting. Texts are shown exactly as the core passes them.
class QtUserInterface : public QObject, public UserInterface {
    Q_OBJECT
public:
    explicit QtUserInterface(QWidget* window, QObject* parent = nullptr);

    void setStatusBar(QStatusBar* statusBar);
    // The window the dialogs belong to.
    void setWindow(QWidget* window);

    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& question) override;
    void setStatusText(const std::string& text) override;
    void showProgress(long long done, long long total) override;
    std::vector<std::string> chooseFilesToOpen(const std::vector<FileType>& types) override;
    std::optional<ChosenFile> chooseFileToOpen(const std::vector<FileType>& types, int defaultType) override;
    std::optional<ChosenFile> chooseFileToSave(const std::vector<FileType>& types, int defaultType,
                                               const std::string& initialName) override;
    bool openExternally(const std::string& address) override;
    bool cancelRequested() override { return cancel_.load(); }
    void showTextWindow(const std::string& title, const std::string& text) override;
    void closeTextWindow() override;

    // The cancel button of the progress display.
    void requestCancel() { cancel_ = true; }
    void clearCancel() { cancel_ = false; }

    // The last status text (the status bar shows it; tests read it).
    QString statusText() const { return statusText_; }

signals:
    void progressChanged(long long done, long long total);
    void statusTextChanged(const QString& text);

private:
    // Runs `work` on the GUI thread and waits for it when called from another thread.
    template <typename Work>
    void onGuiThread(Work&& work);

    QPointer<QWidget> window_;
    QPointer<QStatusBar> statusBar_;
    QPointer<TextWindow> textWindow_;
    QString statusText_;
    std::atomic<bool> cancel_{false};
};

// Name filters of a file dialog from a type list: "text (*.a *.b)". Patterns given as
// "*.a;*.b" become blank-separated.
QStringList nameFilters(const std::vector<FileType>& types);

}  // namespace velarun::ui
