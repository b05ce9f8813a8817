/*
 * Carries out the program's user-interface requests with Qt: messages, questions, file dialogs,
 * the status text, progress, a text window and opening addresses. Work that touches widgets goes
 * through onGuiThread, which runs it at once on the object's own thread and otherwise blocks the
 * caller until the GUI thread has run it, so lambdas can capture locals by reference. The status
 * text alone is posted without waiting. File types become Qt name filters, and the chosen filter
 * is matched back to its index.
 */
#include "velarun/ui/platform/QtUserInterface.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStatusBar>
#include <QThread>
#include <QUrl>

#include "velarun/ui/dialogs/TextWindow.h"

namespace velarun::ui {

namespace {

QString fromCore(const std::string& text) { return QString::fromStdString(text); }

// A filter text Qt can parse: the description as the program words it, then the patterns in
// brackets (the dialogs hide that last part, so a person sees the description alone).
QString nameFilter(const FileType& type) {
    // Semicolon-separated patterns become space-separated: description "Track" with "*.abc;*.def"
    // gives "Track (*.abc *.def)".
    QString patterns = fromCore(type.patterns);
    patterns.replace(';', ' ');
    return fromCore(type.description) + " (" + patterns + ")";
}

// The dialog gives back the filter as it shows it: with the patterns hidden, the description.
int chosenTypeIndex(const std::vector<FileType>& types, const QString& selected, int fallback) {
    // Matches either the full filter or the description alone, since the dialogs hide the
    // patterns; no match gives the fallback.
    for (std::size_t k = 0; k < types.size(); ++k)
        if (selected == nameFilter(types[k]) || selected == fromCore(types[k].description)) return static_cast<int>(k);
    return fallback;
}

}  // namespace

QStringList nameFilters(const std::vector<FileType>& types) {
    QStringList filters;
    for (const FileType& type : types) filters << nameFilter(type);
    return filters;
}

QtUserInterface::QtUserInterface(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

void QtUserInterface::setStatusBar(QStatusBar* statusBar) { statusBar_ = statusBar; }

void QtUserInterface::setWindow(QWidget* window) { window_ = window; }

template <typename Work>
void QtUserInterface::onGuiThread(Work&& work) {
    // Checking the thread first is needed because a blocking queued call made from the object's
    // own thread would wait on itself.
    if (QThread::currentThread() == thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(this, std::forward<Work>(work), Qt::BlockingQueuedConnection);
}

void QtUserInterface::showMessage(const std::string& text) {
    onGuiThread([&] {
        // The arrow is pushed over any wait cursor while the box is open and popped afterwards.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        QMessageBox::information(window_, QApplication::applicationName(), fromCore(text));
        QApplication::restoreOverrideCursor();
    });
}

bool QtUserInterface::askYesNo(const std::string& question) {
    bool yes = false;
    onGuiThread([&] {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        yes = QMessageBox::question(window_, QApplication::applicationName(), fromCore(question),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
        QApplication::restoreOverrideCursor();
    });
    return yes;
}

void QtUserInterface::setStatusText(const std::string& text) {
    const QString status = fromCore(text);
    // The text is captured by value because the call may run after this function has returned; the
    // status bar is optional, the signal is sent always.
    QMetaObject::invokeMethod(this, [this, status] {
        statusText_ = status;
        if (statusBar_) statusBar_->showMessage(status);
        emit statusTextChanged(status);
    });
}

// The signal is emitted on the caller's thread; the connection decides where receivers run.
void QtUserInterface::showProgress(long long done, long long total) { emit progressChanged(done, total); }

std::vector<std::string> QtUserInterface::chooseFilesToOpen(const std::vector<FileType>& types) {
    std::vector<std::string> paths;
    onGuiThread([&] {
        QFileDialog dialog(window_);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilters(nameFilters(types));
        if (dialog.exec() != QDialog::Accepted) return;
        for (const QString& path : dialog.selectedFiles()) paths.push_back(path.toStdString());
    });
    return paths;
}

std::optional<ChosenFile> QtUserInterface::chooseFileToOpen(const std::vector<FileType>& types, int defaultType) {
    std::optional<ChosenFile> chosen;
    onGuiThread([&] {
        QFileDialog dialog(window_);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setFileMode(QFileDialog::ExistingFile);
        const QStringList filters = nameFilters(types);
        dialog.setNameFilters(filters);
        // An out-of-range default leaves Qt's own initial filter, and the result then falls back
        // to that default index.
        if (defaultType >= 0 && defaultType < filters.size()) dialog.selectNameFilter(filters[defaultType]);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        chosen = ChosenFile{dialog.selectedFiles().front().toStdString(),
                            chosenTypeIndex(types, dialog.selectedNameFilter(), defaultType)};
    });
    return chosen;
}

std::optional<ChosenFile> QtUserInterface::chooseFileToSave(const std::vector<FileType>& types, int defaultType,
                                                            const std::string& initialName) {
    std::optional<ChosenFile> chosen;
    onGuiThread([&] {
        QFileDialog dialog(window_);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const QStringList filters = nameFilters(types);
        dialog.setNameFilters(filters);
        if (defaultType >= 0 && defaultType < filters.size()) dialog.selectNameFilter(filters[defaultType]);
        dialog.selectFile(fromCore(initialName));
        // The initial name's suffix becomes the default suffix, so a name typed without one still
        // gets it.
        const QString suffix = QFileInfo(fromCore(initialName)).suffix();
        if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        chosen = ChosenFile{dialog.selectedFiles().front().toStdString(),
                            chosenTypeIndex(types, dialog.selectedNameFilter(), defaultType)};
    });
    return chosen;
}

void QtUserInterface::showTextWindow(const std::string& title, const std::string& text) {
    onGuiThread([&] {
        // Any window shown before is closed first, so at most one is held.
        closeTextWindow();
        if (window_) {
            textWindow_ = TextWindow::showFor(window_, fromCore(title), text);
        } else {
            // Without a main window the text window has no parent and deletes itself when closed.
            textWindow_ = new TextWindow(fromCore(title), nullptr);
            textWindow_->setAttribute(Qt::WA_DeleteOnClose);
            textWindow_->setText(text);
            textWindow_->show();
        }
    });
}

void QtUserInterface::closeTextWindow() {
    onGuiThread([&] { delete textWindow_.data(); });
}

bool QtUserInterface::openExternally(const std::string& address) {
    bool opened = false;
    onGuiThread([&] {
        const QString target = fromCore(address);
        // Text containing "://" is taken as a URL, anything else as a local file path; the result
        // is whether Qt managed to open it.
        const QUrl url = target.contains("://") ? QUrl(target) : QUrl::fromLocalFile(target);
        opened = QDesktopServices::openUrl(url);
    });
    return opened;
}

}  // namespace velarun::ui
