#pragma once
// The live NMEA logger without its window: the link to the receiver, what the stream shows,
// the recording, and the dialog's buttons and choices. The window shows view() and passes each
// sentence that the link hands over to HandleSentence on its own thread.

#include <array>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "libs/serial/PortList.h"
#include "velarun/devices/nmealog/NmeaLiveView.h"
#include "velarun/devices/nmealog/NmeaLogLink.h"
#include "velarun/devices/nmealog/NmeaRecorder.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

inline constexpr std::array<unsigned, 7> kNmeaLogBauds = {4800, 9600, 14400, 19200, 38400, 57600, 115200};

struct NmeaLoggerView {
    std::string startCaption = "Start";
    std::string recordCaption = "Record";
    bool recordEnabled = false;
    bool startEnabled = true;
    std::array<bool, 4> recordFlags{true, true, true, true};        // RMC, GGA, GSA, GSV
    std::array<bool, 4> recordFlagEnabled{false, false, false, false};
    std::string fileName;  // without folder
    std::string recordedCount;
};

class NmeaLogger {
public:
    // `comPort` is the program's port setting, shared with the download dialog: n from 1 is the
    // n-th listed port. `folder` is where recordings go.
    NmeaLogger(UserInterface& ui, std::vector<serial::PortEntry> ports, int& comPort, std::string folder);

    // "Start" (the first press opens the link) and "Reset" (every later press).
    void PressStartReset();
    // "Record" and "Stop".
    void PressRecord();
    void SetRecordFlag(NmeaKind kind, bool on);
    void SetKnots(bool knots);
    // A choice in the port or baud list (list positions); the link is opened again if started.
    void ChoosePort(int position);
    void ChooseBaud(int position);
    // Quit, the close box or Escape: the reader ends, the port closes, the recording is closed.
    void Shutdown();

    // One sentence from the link, on the thread that owns this object.
    void HandleSentence(const std::string& sentence);

    const NmeaLoggerView& view() const { return view_; }
    const NmeaLiveTexts& texts() const { return live_.texts(); }
    const NmeaLiveView& live() const { return live_; }
    bool started() const { return started_; }
    bool recording() const { return recorder_.isOpen(); }
    int baudIndex() const { return baudIndex_; }
    NmeaLogLink& link() { return link_; }
    // The clock that names recordings (local time); tests set their own.
    std::function<std::tm()> localNow;

private:
    bool OpenLink();
    void Reset();

    UserInterface& ui_;
    std::vector<serial::PortEntry> ports_;
    int& comPort_;
    std::string folder_;
    int baudIndex_ = 5;
    bool started_ = false;
    NmeaLogLink link_;
    NmeaLiveView live_;
    NmeaRecorder recorder_;
    NmeaLoggerView view_;
};

}  // namespace velarun
