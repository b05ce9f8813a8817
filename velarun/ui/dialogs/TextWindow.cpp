/*
 * Keeps one reusable, modeless text window per owner and caption. showFor looks for a direct child
 * whose object name is the caption and builds the window only when none exists. It then replaces
 * the text and brings the window to the front.
 */
#include "velarun/ui/dialogs/TextWindow.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velarun::ui {

TextWindow::TextWindow(const QString& caption, QWidget* owner) : QDialog(owner) {
    setWindowTitle(caption);
    // The caption doubles as the object name, which is the key showFor searches for among the
    // owner's direct children.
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
    // Wide enough for a ranking line of five values.
    const int column = edit_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The width is 112 digit widths plus 40 pixels. For example, a 7-pixel digit gives 7 * 112 +
    // 40 = 824 pixels wide, and the window is 480 high.
    resize(column * 112 + 40, 480);
}

TextWindow* TextWindow::showFor(QWidget* owner, const QString& caption, const std::string& text) {
    auto* window = owner->findChild<TextWindow*>(caption, Qt::FindDirectChildrenOnly);
    if (window == nullptr) window = new TextWindow(caption, owner);
    window->setText(text);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QString TextWindow::text() const { return edit_->toPlainText(); }

void TextWindow::setText(const std::string& text) { edit_->setPlainText(QString::fromStdString(text)); }

}  // namespace velarun::ui
