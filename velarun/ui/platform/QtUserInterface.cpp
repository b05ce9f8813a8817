#include "velarun/ui/platform/QtUserInterface.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStatusBar>
#include <QThread>
#include <QUrl>

namespace velarun::ui {

namespace {

QString fromCore(const std::string& text) { return QString::fromStdString(text); }

// A filter text the dialog shows with our description but Qt can parse: the description keeps
// its own words, the patterns follow in brackets.
QString nameFilter(const FileType& type) {
    QString patterns = fromCore(type.patterns);
    patterns.replace(';', ' ');
    return fromCore(type.description) + " (" + patterns + ")";
}

int chosenTypeIndex(const QStringList& filters, const QString& selected, int fallback) {
    const qsizetype index = filters.indexOf(selected);
    return index >= 0 ? static_cast<int>(index) : fallback;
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
    if (QThread::currentThread() == thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(this, std::forward<Work>(work), Qt::BlockingQueuedConnection);
}

void QtUserInterface::showMessage(const std::string& text) {
    onGuiThread([&] {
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
    QMetaObject::invokeMethod(this, [this, status] {
        statusText_ = status;
        if (statusBar_) statusBar_->showMessage(status);
        emit statusTextChanged(status);
    });
}

void QtUserInterface::showProgress(long long done, long long total) { emit progressChanged(done, total); }

std::vector<std::string> QtUserInterface::chooseFilesToOpen(const std::vector<FileType>& types) {
    std::vector<std::string> paths;
    onGuiThread([&] {
        QFileDialog dialog(window_);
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
        dialog.setFileMode(QFileDialog::ExistingFile);
        const QStringList filters = nameFilters(types);
        dialog.setNameFilters(filters);
        if (defaultType >= 0 && defaultType < filters.size()) dialog.selectNameFilter(filters[defaultType]);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        chosen = ChosenFile{dialog.selectedFiles().front().toStdString(),
                            chosenTypeIndex(filters, dialog.selectedNameFilter(), defaultType)};
    });
    return chosen;
}

std::optional<ChosenFile> QtUserInterface::chooseFileToSave(const std::vector<FileType>& types, int defaultType,
                                                            const std::string& initialName) {
    std::optional<ChosenFile> chosen;
    onGuiThread([&] {
        QFileDialog dialog(window_);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const QStringList filters = nameFilters(types);
        dialog.setNameFilters(filters);
        if (defaultType >= 0 && defaultType < filters.size()) dialog.selectNameFilter(filters[defaultType]);
        dialog.selectFile(fromCore(initialName));
        const QString suffix = QFileInfo(fromCore(initialName)).suffix();
        if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        chosen = ChosenFile{dialog.selectedFiles().front().toStdString(),
                            chosenTypeIndex(filters, dialog.selectedNameFilter(), defaultType)};
    });
    return chosen;
}

bool QtUserInterface::openExternally(const std::string& address) {
    bool opened = false;
    onGuiThread([&] {
        const QString target = fromCore(address);
        const QUrl url = target.contains("://") ? QUrl(target) : QUrl::fromLocalFile(target);
        opened = QDesktopServices::openUrl(url);
    });
    return opened;
}

}  // namespace velarun::ui
