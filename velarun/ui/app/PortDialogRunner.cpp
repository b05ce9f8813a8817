/*
 * Runs the port dialog for track and waypoint downloads and carries out the chosen transfer on a
 * worker thread. trackDialog and waypointDialog each return a callable that wraps its own read
 * call in a Transfer and passes it to run. run builds a PortChoice from the listed ports and the
 * remembered or picked port. With access_.pick set, it transfers at once; otherwise it shows the
 * PortDialog, whose read button calls transferOnWorker and whose set-up button calls openMtkSetUp.
 * The port chosen at the end is written back to app_.comPort whether or not a transfer took place.
 */
#include "velarun/ui/app/PortDialogRunner.h"

#include <QApplication>

#include "velarun/devices/mtk/MtkDownload.h"
#include "velarun/model/AppSettings.h"
#include "velarun/platform/PosixProcessRunner.h"
#include "velarun/platform/ProgramFolders.h"
#include "velarun/system/SystemClock.h"
#include "velarun/ui/app/UiTexts.h"
#include "velarun/ui/dialogs/MtkSetupDialog.h"
#include "velarun/ui/dialogs/PortDialog.h"
#include "velarun/ui/document/BackgroundWork.h"
#include "velarun/ui/platform/QtUserInterface.h"

namespace velarun::ui {

PortDialogRunner::PortDialogRunner(QWidget* window, QtUserInterface& ui, AppSettings& app)
    : window_(window), ui_(ui), app_(app) {}

TrackPortDialog PortDialogRunner::trackDialog() {
    // The callable captures this, so the runner has to outlive it. It returns the result only when
    // run reports a transfer that ended with OK and was not cancelled; otherwise it returns
    // nullopt.
    return [this](Session& session) -> std::optional<PortDialogResult> {
        PortDialogResult result;
        const bool ok = run(DownloadMode::Trackpoints, [&](PortChoice& choice, DeviceDownloads& devices) {
            result = readTrackpoints(choice, session, devices);
        });
        if (!ok) return std::nullopt;
        return result;
    };
}

WaypointPortDialog PortDialogRunner::waypointDialog() {
    return [this](std::vector<Waypoint>& waypoints) {
        // The document's list changes on this thread only, once the transfer is over.
        std::vector<Waypoint> fetched;
        const bool ok = run(DownloadMode::Waypoints, [&](PortChoice& choice, DeviceDownloads& devices) {
            readWaypoints(choice, fetched, devices);
        });
        // A cancelled or refused dialog clears the caller's list rather than leaving its old
        // contents.
        waypoints = ok ? std::move(fetched) : std::vector<Waypoint>{};
        return ok;
    };
}

bool PortDialogRunner::run(DownloadMode mode, const Transfer& transfer) {
    // Tests and unattended runs can supply their own port list through access_.listPorts.
    std::vector<serial::PortEntry> ports = access_.listPorts ? access_.listPorts() : serial::ListSerialPorts();
    PosixProcessRunner lookOnly;
    // lookOnly serves only to find the console tool. toolPresent is how PortChoice asks whether
    // the tool exists, and it passes tell on to findConsoleTool.
    const ConsoleToolSetup lookup{programFolder().value_or(""), lookOnly};
    const auto toolPresent = [this, &lookup](bool tell) { return findConsoleTool(lookup, ui_, tell).has_value(); };
    // A pick's port takes precedence; otherwise the remembered app_.comPort is preselected.
    PortChoice choice(std::move(ports), access_.pick ? access_.pick->port : app_.comPort, mode, toolPresent, ui_);

    bool transferred = false;
    if (access_.pick) {
        choice.chooseDeviceType(access_.pick->type);
        // No dialog is shown: the transfer runs over the main window, as if the read button had
        // been pressed.
        transferred = transferOnWorker(choice, transfer, window_);
    } else {
        // shown is null until the line after the dialog's construction. The callbacks run only
        // during exec, when it already points at the dialog, so the progress and set-up windows
        // open over the dialog.
        PortDialog* shown = nullptr;
        PortDialog dialog(
            choice, [&](PortChoice& chosen) { transferred = transferOnWorker(chosen, transfer, shown); },
            [&](PortChoice& chosen) { openMtkSetUp(chosen, shown); }, window_);
        shown = &dialog;
        // The dialog's status line shows what the transfer tells.
        QObject::connect(&ui_, &QtUserInterface::statusTextChanged, &dialog, &PortDialog::setStatus);
        // A transfer that finished is still discarded if the dialog is then closed without OK.
        if (dialog.exec() != QDialog::Accepted) transferred = false;
    }
    // The chosen port is remembered, also for the live logger.
    app_.comPort = choice.chosenPort();
    return transferred;
}

// cancelled is read only after runInBackground returns, so a cancel requested during the transfer
// makes this report false.
bool PortDialogRunner::transferOnWorker(PortChoice& choice, const Transfer& transfer, QWidget* over) {
    bool cancelled = false;
    PosixProcessRunner runner;
    SystemClock clock;
    // The console tool gets kConsoleToolTimeout as its limit and a cancel check that asks
    // ui_.cancelRequested().
    ConsoleToolSetup tool{programFolder().value_or(""), runner, userDataFolder().value_or(""),
                          RunLimits{kConsoleToolTimeout, [this] { return ui_.cancelRequested(); }}};
    // A copy of the timings, which the device lambda captures by value.
    const MtkTimings mtkTimings = access_.mtkTimings;
    DeviceDownloads devices{ui_,
                            clock,
                            tool,
                            access_.garminTiming,
                            access_.openGarminUsb,
                            [this, mtkTimings](const std::string& devicePath, Session& session) {
                                return DownloadMtkTracks(devicePath, session, ui_, mtkTimings);
                            }};
    runInBackground(
        over, ui_, texts::kDownloading, true,
        [&] {
            transfer(choice, devices);
            // Cancellation is sampled right after the transfer, inside the background work.
            cancelled = ui_.cancelRequested();
        },
        true);
    return !cancelled;
}

void PortDialogRunner::openMtkSetUp(const PortChoice& choice, QWidget* parent) {
    MtkSetupDialog dialog(ui_, access_.mtkTimings, parent);
    // The settings dialog is shown only if it connects to the chosen device path; a failed
    // connection shows nothing.
    if (dialog.Connect(choice.devicePath())) dialog.exec();
}

}  // namespace velarun::ui
