#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace velarun::ui {

// What an upload is about to send, confirmed with "Send". The text grows with the dialog and is
// shown from its end.
class ResultsPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ResultsPreviewDialog(const QString& preview, QWidget* parent = nullptr);

    QString shownText() const;

private:
    QPlainTextEdit* text_;
};

}  // namespace velarun::ui
