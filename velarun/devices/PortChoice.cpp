/*
 * Applies the dialog's rules to the chosen port and device type, which the object keeps between
 * calls. The constructor checks the remembered port, and choosePort and chooseDeviceType then move
 * only into combinations the enabled checks allow, falling back to DeviceType::Garmin otherwise.
 * Port index 0 is USB and n is the n-th serial entry, and portNames and devicePath both follow
 * this numbering.
 */
#include "velarun/devices/PortChoice.h"

#include "velarun/devices/DownloadTexts.h"

namespace velarun {

namespace texts = download_texts;

PortChoice::PortChoice(std::vector<serial::PortEntry> ports, int comPort, DownloadMode mode,
                       std::function<bool(bool tell)> toolPresent, UserInterface& ui)
    : ports_(std::move(ports)), mode_(mode), toolPresent_(std::move(toolPresent)) {
    // An empty list is only reported; the choice then goes on with USB alone.
    if (ports_.empty()) ui.showMessage(texts::kNoSerialPorts);
    // A remembered port that is gone now falls back to USB.
    chosenPort_ = comPort >= 0 && comPort <= static_cast<int>(ports_.size()) ? comPort : 0;
    // The tool is looked for without a message here. Since type_ starts as ConsoleTool, only a
    // missing tool moves it off, and USB on the next line overrides either result.
    if (type_ == DeviceType::ConsoleTool && !toolPresent_(false)) type_ = DeviceType::Garmin;
    if (chosenPort_ == 0) type_ = DeviceType::Garmin;
}

std::vector<std::string> PortChoice::portNames() const {
    // Name 0 is USB, so name i+1 belongs to ports_[i], matching chosenPort_.
    std::vector<std::string> names{texts::kUsbPort};
    for (const serial::PortEntry& port : ports_) names.push_back(port.name);
    return names;
}

std::string PortChoice::linkSettings() const {
    if (chosenPort_ == 0) return texts::kUsbPort;
    switch (type_) {
    case DeviceType::ConsoleTool: return texts::kConsoleToolLink;
    case DeviceType::Garmin: return texts::kGarminLink;
    case DeviceType::Mtk: return texts::kMtkLink;
    }
    return texts::kOtherLink;
}

std::string PortChoice::buttonCaption() const {
    return mode_ == DownloadMode::Trackpoints ? texts::kReadTrackpoints : texts::kReadWaypoints;
}

void PortChoice::choosePort(int index) {
    // A negative index or one past the list leaves the choice as it was; with two serial ports, 0
    // to 2 are accepted.
    if (index < 0 || index > static_cast<int>(ports_.size())) return;
    chosenPort_ = index;
    if (chosenPort_ == 0)
        type_ = DeviceType::Garmin;
    else if (type_ == DeviceType::ConsoleTool && !toolPresent_(true))
        type_ = DeviceType::Garmin;
    // MTK is not open in every mode on every port.
    if (type_ == DeviceType::Mtk && !mtkEnabled()) type_ = DeviceType::Garmin;
}

void PortChoice::chooseDeviceType(DeviceType type) {
    switch (type) {
    case DeviceType::ConsoleTool:
        // On USB the request is ignored; on a serial port a missing tool, which is reported, sets
        // DeviceType::Garmin instead.
        if (consoleToolEnabled()) type_ = toolPresent_(true) ? DeviceType::ConsoleTool : DeviceType::Garmin;
        break;
    case DeviceType::Garmin: type_ = DeviceType::Garmin; break;
    case DeviceType::Mtk:
        if (mtkEnabled()) type_ = DeviceType::Mtk;
        break;
    }
}

std::string PortChoice::devicePath() const {
    // Index 0 is USB, hence the shift: chosenPort_ 2 reads ports_[1].
    return chosenPort_ == 0 ? std::string() : ports_[static_cast<std::size_t>(chosenPort_ - 1)].devicePath;
}

}  // namespace velarun
