#pragma once

#include <string>

#include <QDialog>

class QPlainTextEdit;

namespace velarun::ui {

// A modeless, resizable window showing a text in a fixed-width font ("Best Speed List",
// "Ranking"). It is made on first use and kept; showing it again refreshes the text.
class TextWindow : public QDialog {
    Q_OBJECT
public:
    TextWindow(const QString& caption, QWidget* owner);

    // The owner's window of this caption, made when missing, with the text and brought up.
    static TextWindow* showFor(QWidget* owner, const QString& caption, const std::string& text);

    QString text() const;
    void setText(const std::string& text);

private:
    QPlainTextEdit* edit_ = nullptr;
};

}  // namespace velarun::ui
