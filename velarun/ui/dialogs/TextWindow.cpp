#include "velarun/ui/dialogs/TextWindow.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velarun::ui {

TextWindow::TextWindow(const QString& caption, QWidget* owner) : QDialog(owner) {
    setWindowTitle(caption);
    setObjectName(caption);
    setModal(false);
    edit_ = new QPlainTextEdit;
    edit_->setReadOnly(true);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edit_->document()->setDocumentMargin(5);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);
    resize(640, 480);
}

TextWindow* TextWindow::showFor(QWidget* owner, const QString& caption, const std::string& text) {
    auto* window = owner->findChild<TextWindow*>(caption, Qt::FindDirectChildrenOnly);
    if (window == nullptr) window = new TextWindow(caption, owner);
    window->edit_->setPlainText(QString::fromStdString(text));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QString TextWindow::text() const { return edit_->toPlainText(); }

}  // namespace velarun::ui
