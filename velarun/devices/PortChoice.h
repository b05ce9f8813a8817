#pragma once

#include <functional>
#include <string>
#include <vector>

#include "libs/serial/PortList.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// The kinds of logger the port dialog downloads from; the numbers are the dialog's own.
enum class DeviceType { ConsoleTool = 0, Garmin = 1, Mtk = 2 };
enum class DownloadMode { Trackpoints, Waypoints };

// The rules of the "Select COM/USB-Port" dialog without the window: which port and device type
// are chosen, which choices are open, and the texts that follow from them. The window shows
// this state and passes the person's clicks in.
class PortChoice {
public:
    // `comPort` is the remembered port (0 USB, n the n-th serial port); `toolPresent(tell)`
    // looks for the console tool, showing the not-found message when `tell`.
    PortChoice(std::vector<serial::PortEntry> ports, int comPort, DownloadMode mode,
               std::function<bool(bool tell)> toolPresent, UserInterface& ui);

    // "USB", then the serial ports.
    std::vector<std::string> portNames() const;
    int chosenPort() const { return chosenPort_; }
    DeviceType deviceType() const { return type_; }
    DownloadMode mode() const { return mode_; }

    bool consoleToolEnabled() const { return chosenPort_ != 0; }
    bool mtkEnabled() const { return chosenPort_ != 0 && mode_ == DownloadMode::Trackpoints; }
    bool setUpEnabled() const { return type_ == DeviceType::Mtk; }
    std::string linkSettings() const;
    std::string buttonCaption() const;

    void choosePort(int index);
    void chooseDeviceType(DeviceType type);
    // A console tool download that failed leaves the dialog on Garmin.
    void consoleDownloadFailed() { type_ = DeviceType::Garmin; }

    // The chosen serial device; empty for USB.
    std::string devicePath() const;

private:
    std::vector<serial::PortEntry> ports_;
    int chosenPort_ = 0;
    DeviceType type_ = DeviceType::ConsoleTool;
    DownloadMode mode_;
    std::function<bool(bool)> toolPresent_;
};

}  // namespace velarun
