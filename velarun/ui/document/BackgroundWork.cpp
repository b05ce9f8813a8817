/*
 * Runs a task on a worker thread while the GUI thread spins a local event loop. A delayed progress
 * dialog follows the interface's progress signals, and its status signals too when asked. Cancel
 * sets the interface's cancel flag, and an application-wide filter drops input meant for the
 * caller's window. Every setup step comes before the thread starts and is undone after the thread
 * is joined.
 */
#include "velarun/ui/document/BackgroundWork.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include "velarun/ui/platform/QtUserInterface.h"

namespace velarun::ui {

namespace {

// Progress of the core as 0..1000 of the dialog, whatever its own units (bytes, categories).
constexpr int kProgressScale = 1000;
// Short work shows no dialog at all.
constexpr int kDialogDelayMs = 400;

// Keeps the person's clicks and keys away from the window whose data the worker is writing;
// other windows (the progress dialog, a question the work asks) still get them.
class InputBlocker : public QObject {
public:
    explicit InputBlocker(QWidget* window) : window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning true swallows the event. Only input events aimed at a widget inside the
        // blocked window are stopped, and a null window blocks nothing.
        if (!isInput(event->type()) || window_ == nullptr || !watched->isWidgetType()) return false;
        return static_cast<QWidget*>(watched)->window() == window_;
    }

private:
    static bool isInput(QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::DragEnter:
        // Close counts as input, so the blocked window cannot be closed while the work runs.
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

    QWidget* window_;
};

}  // namespace

void runInBackground(QWidget* window, QtUserInterface& ui, const QString& label, bool cancellable,
                     const std::function<void()>& work, bool labelFollowsStatus) {
    ui.clearCancel();
    QProgressDialog progress(label, cancellable ? QObject::tr("Cancel") : QString(), 0, kProgressScale, window);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(kDialogDelayMs);
    // With auto reset and auto close off, reaching the maximum does not hide the dialog; it stays
    // until this function returns and destroys it.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);
    if (!cancellable) progress.setCancelButton(nullptr);
    QObject::connect(&progress, &QProgressDialog::canceled, &ui, [&ui] { ui.requestCancel(); });
    const auto connection =
        QObject::connect(&ui, &QtUserInterface::progressChanged, &progress, [&progress](long long done, long long total) {
            if (total <= 0) return;
            progress.setValue(static_cast<int>(done * kProgressScale / total));
        }, Qt::QueuedConnection);
    QMetaObject::Connection statusConnection;
    if (labelFollowsStatus)
        statusConnection = QObject::connect(&ui, &QtUserInterface::statusTextChanged, &progress,
                                            [&progress](const QString& text) { progress.setLabelText(text.trimmed()); });

    QWidget* frame = window != nullptr ? window->window() : nullptr;
    // Whether updates were already off is remembered, so a window frozen by an outer call stays
    // frozen afterwards.
    const bool repaint = frame == nullptr || frame->updatesEnabled();
    if (frame != nullptr) frame->setUpdatesEnabled(false);
    InputBlocker blocker(frame);
    qApp->installEventFilter(&blocker);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    QEventLoop loop;
    QThread* worker = QThread::create(work);
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The local loop serves events until the thread's finished signal quits it. wait() then makes
    // sure the thread has ended before it is deleted.
    loop.exec();
    worker->wait();
    delete worker;

    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(&blocker);
    QObject::disconnect(connection);
    QObject::disconnect(statusConnection);
    if (frame != nullptr && repaint) frame->setUpdatesEnabled(true);
    ui.clearCancel();
}

}  // namespace velarun::ui
