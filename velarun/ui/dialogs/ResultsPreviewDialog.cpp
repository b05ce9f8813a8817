/*
 * Builds a read-only, unwrapped preview of the text an upload would send, with Send as the default
 * button that accepts the dialog and Cancel rejecting it. The caller sends only when exec()
 * accepts, and shownText() returns the text as the editor holds it.
 */
#include "velarun/ui/dialogs/ResultsPreviewDialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include "velarun/ui/dialogs/UploadDialogTexts.h"

namespace velarun::ui {

using namespace upload_dialog_texts;

ResultsPreviewDialog::ResultsPreviewDialog(const QString& preview, QWidget* parent)
    : QDialog(parent), text_(new QPlainTextEdit(this)) {
    setWindowTitle(kPreviewCaption);
    setSizeGripEnabled(true);
    text_->setObjectName("preview");
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->document()->setDocumentMargin(kPreviewMargin);
    text_->setPlainText(preview);
    // Both the scroll bar and the cursor go to the end, so the preview opens on its last lines.
    text_->verticalScrollBar()->setValue(text_->verticalScrollBar()->maximum());
    text_->moveCursor(QTextCursor::End);

    auto* send = new QPushButton(kSend, this);
    send->setObjectName("send");
    send->setDefault(true);
    auto* cancel = new QPushButton(kCancel, this);
    cancel->setObjectName("cancel");
    connect(send, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(send);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the text all the height the dialog gains when it is resized, while
    // the button row keeps its size.
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    resize(520, 420);
}

QString ResultsPreviewDialog::shownText() const { return text_->toPlainText(); }

}  // namespace velarun::ui
