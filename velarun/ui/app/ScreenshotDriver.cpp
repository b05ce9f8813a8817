/*
 * Drives unattended screenshot and timing runs, controlled by environment variables.
 * answerMessagesIfAsked starts a polling timer that clicks No, or else OK, on each visible message
 * box. startIfAsked queues a single pass over the requested states on the event loop, saves a PNG
 * for each and then quits the application. grabState tries the timing states and the gate states
 * first. Otherwise it puts the window, a dialog or a text window into the named state before the
 * picture is taken.
 */
#include "velarun/ui/app/ScreenshotDriver.h"

#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QDir>
#include <QTimer>

#include "libs/serial/PortList.h"
#include "velarun/ui/app/Application.h"
#include "velarun/ui/app/GateScreenshots.h"
#include "velarun/ui/app/MainWindow.h"
#include "velarun/ui/app/UiTexts.h"
#include "velarun/ui/dialogs/FilterDialog.h"
#include "velarun/ui/dialogs/PortDialog.h"
#include "velarun/ui/platform/QtUserInterface.h"
#include "velarun/ui/dialogs/TextWindow.h"
#include "velarun/ui/document/Document.h"
#include "velarun/ui/view/FormView.h"

namespace velarun::ui {

namespace {

// Lets pending layouts and paints happen before a picture is taken.
void settle() {
    // Several rounds of event processing, because handling a layout or paint can post further
    // events that a single pass would leave pending.
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
}

void save(QWidget* widget, const QString& path) {
    settle();
    // grab renders the widget into a pixmap, and save takes the image format from the .png suffix
    // of the path.
    widget->grab().save(path);
}

// The benchmark's states print times instead of pictures.
bool timeState(MainWindow& window, const QString& state) {
    FormView* view = window.activeView();
    if (state == "time-open") {
        settle();
        // Printed after settle, so the time includes laying out and painting the results.
        std::printf("results shown after %.3f s\n", secondsSinceStart());
        return true;
    }
    if (state == "time-doppler" && view != nullptr) {
        // The checkbox is looked up by its object name, Doppler.
        auto* doppler = view->findChild<QCheckBox*>("Doppler");
        // Two clicks leave the switch as it was. Each click is timed from the click to the end of
        // settle; starting from off, this prints "on" and then "off".
        for (int k = 0; k < 2; ++k) {
            QElapsedTimer timer;
            timer.start();
            doppler->click();
            settle();
            std::printf("Doppler %s: re-analysed and shown in %.3f s\n", doppler->isChecked() ? "on" : "off",
                        timer.nsecsElapsed() / 1e9);
        }
        return true;
    }
    return false;
}

void grabState(MainWindow& window, const QString& state, const QString& path) {
    FormView* view = window.activeView();
    // The timing and gate states end here when they match. Any other unknown name falls through to
    // a picture of the whole window.
    if (timeState(window, state) || grabGateState(window, state, path)) return;
    if (state.startsWith("mode:") && view != nullptr) {
        // mid(5) takes the text after "mode:", so "mode:3" selects result mode 3; a suffix that is
        // not a number gives toInt's 0.
        view->selectResultMode(state.mid(5).toInt());
        save(&window, path);
    } else if (state == "filter" && view != nullptr) {
        const Session& session = view->document().session();
        // The dialog is shown without exec, so nothing blocks, and it is destroyed when this
        // branch ends.
        FilterDialog dialog(FilterValues::from(window.appSettings(), session), session, &window);
        dialog.show();
        save(&dialog, path);
    } else if ((state == "bestlist" || state == "ranking") && view != nullptr) {
        const bool best = state == "bestlist";
        const Session& session = view->document().session();
        TextWindow* text = TextWindow::showFor(view, best ? texts::kBestSpeedListCaption : texts::kRankingCaption,
                                               best ? session.results.resultsText : session.results.rankingText);
        save(text, path);
        // Hidden after the picture so that it does not stay up for the remaining states.
        text->hide();
    } else if (state == "ports") {
        // The dialog of the download commands on this machine's ports (no download is run).
        PortChoice choice(serial::ListSerialPorts(), window.appSettings().comPort, DownloadMode::Trackpoints,
                          [](bool) { return true; }, window.userInterface());
        // The dialog gets no read callback, and its set-up callback does nothing, so no download
        // can start from it.
        PortDialog dialog(choice, {}, [](PortChoice&) {}, &window);
        dialog.show();
        save(&dialog, path);
    } else {
        save(&window, path);
    }
}

}  // namespace

void ScreenshotDriver::answerMessagesIfAsked(QObject* owner) {
    if (qEnvironmentVariable("VELARUN_GRAB_DIR").isEmpty()) return;
    auto* timer = new QTimer(owner);
    // The timer fires every 100 ms until its owner goes away; a box with neither No nor OK stays
    // open.
    QObject::connect(timer, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible()) continue;
            QAbstractButton* button = box->button(QMessageBox::No);
            if (button == nullptr) button = box->button(QMessageBox::Ok);
            if (button != nullptr) button->click();
        }
    });
    timer->start(100);
}

void ScreenshotDriver::startIfAsked(MainWindow& window) {
    const QString folder = qEnvironmentVariable("VELARUN_GRAB_DIR");
    if (folder.isEmpty()) return;
    const QString prefix = qEnvironmentVariable("VELARUN_GRAB_PREFIX", "velarun");
    // Without VELARUN_GRAB_STATES only the state "window" is taken, and empty items such as the
    // one in "mode:1,,filter" are skipped.
    const QStringList states = qEnvironmentVariable("VELARUN_GRAB_STATES", "window").split(',', Qt::SkipEmptyParts);
    QDir().mkpath(folder);
    // singleShot(0) defers the pass until the event loop runs. The window is the context object,
    // and the lambda captures it by reference.
    QTimer::singleShot(0, &window, [&window, folder, prefix, states] {
        for (const QString& state : states) {
            QString name = state;
            name.replace(':', '-');
            // A state naming a file ("gates:/path/course.gts") is saved under the file's base name.
            if (name.contains('/')) name = name.section('-', 0, 0) + "-" + name.section('/', -1).section('.', 0, 0);
            grabState(window, state, QDir(folder).filePath(prefix + "-" + name + ".png"));
        }
        // Quitting after the last state means a grab run never turns into an interactive session.
        QApplication::quit();
    });
}

}  // namespace velarun::ui
