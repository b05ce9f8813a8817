#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "libs/serial/PortList.h"
#include "velarun/devices/DownloadCommands.h"
#include "velarun/devices/mtk/MtkTimings.h"

class QWidget;

namespace velarun {
struct AppSettings;
}

namespace velarun::ui {

class QtUserInterface;

// A port and device chosen without showing the dialog (unattended runs and tests): as if the
// person had picked them and pressed the read button.
struct PortPick {
    int port = 0;  // 0 USB, n the n-th serial port of the list
    DeviceType type = DeviceType::Garmin;
};

// How the download commands reach the loggers.
struct DeviceAccess {
    std::function<std::vector<serial::PortEntry>()> listPorts;  // the system's serial ports when not set
    garmin::LinkTiming garminTiming{};
    MtkTimings mtkTimings{};
    std::function<std::unique_ptr<garmin::UsbTransport>()> openGarminUsb;  // libusb when not set
    std::optional<PortPick> pick;  // the dialog is shown when not set
};

// The "Select COM/USB-Port" dialog as the download commands run it: the remembered port, the
// read button's transfer on a worker thread behind a cancellable progress dialog, "Set-Up"
// opening the MTK logger's settings on the chosen port. A transfer the person cancelled counts
// as a cancelled dialog, so that nothing of it is kept.
class PortDialogRunner {
public:
    PortDialogRunner(QWidget* window, QtUserInterface& ui, AppSettings& app);

    DeviceAccess& access() { return access_; }

    TrackPortDialog trackDialog();
    WaypointPortDialog waypointDialog();

private:
    using Transfer = std::function<void(PortChoice&, DeviceDownloads&)>;

    // Runs the dialog (or the pick) in the mode; true when it ended with OK after a transfer
    // that was not cancelled.
    bool run(DownloadMode mode, const Transfer& transfer);
    // The read button: the transfer on a worker thread; false when the person cancelled it.
    bool transferOnWorker(PortChoice& choice, const Transfer& transfer, QWidget* over);
    void openMtkSetUp(const PortChoice& choice, QWidget* parent);

    QWidget* window_;
    QtUserInterface& ui_;
    AppSettings& app_;
    DeviceAccess access_;
};

}  // namespace velarun::ui
