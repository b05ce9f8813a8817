/*
 * Runs the work on its own thread while a local event loop keeps the window processing events; the
 * worker ends that loop when the work is done.
 */
#include "velarun/ui/dialogs/BlockingWork.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QWidget>

#include <thread>

namespace velarun {

void runDeviceWork(QWidget* busy, const std::function<void()>& work) {
    QEventLoop loop;
    if (busy != nullptr) busy->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::thread worker([&] {
        work();
        // A queued quit is handled only once exec is running, so work that finishes before exec
        // starts still ends the loop.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    QApplication::restoreOverrideCursor();
    if (busy != nullptr) busy->setEnabled(true);
}

}  // namespace velarun
