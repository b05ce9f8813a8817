#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace velarun::ui {

class QtUserInterface;

// Runs long work (loading, analysing) on a worker thread and returns when it is done. Meanwhile
// the GUI thread keeps serving events under a modal progress dialog that appears when the work
// takes longer than a moment; its Cancel button (when `cancellable`) sets the user interface's
// cancel flag, which the work asks between steps. The caller's widgets keep their last picture:
// their repainting is held back until the work is done, so no view reads the data the worker
// is writing. With `labelFollowsStatus` the dialog's text follows the status texts of the work
// (a device transfer tells its progress that way).
void runInBackground(QWidget* window, QtUserInterface& ui, const QString& label, bool cancellable,
                     const std::function<void()>& work, bool labelFollowsStatus = false);

}  // namespace velarun::ui
