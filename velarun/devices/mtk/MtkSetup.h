#pragma once
// What the "MTK Set-Up" dialog shows and does, without the dialog: the logger's settings read
// into display values, and every change sent to the logger and read back.

#include <array>
#include <string>

#include "velarun/devices/mtk/MtkLink.h"

namespace velarun {

// The entries of a settings list and the logger's value of each.
struct MtkChoice {
    const char* text;
    int value;
};
inline constexpr std::array<MtkChoice, 11> kMtkLogTimes = {{{"disable", 0}, {"0.2s", 2}, {"0.3s", 3}, {"0.4s", 4},
                                                            {"0.5s", 5}, {"1s", 10}, {"2s", 20}, {"5s", 50},
                                                            {"10s", 100}, {"20s", 200}, {"60s", 600}}};
inline constexpr std::array<MtkChoice, 5> kMtkLogSpeeds = {
    {{"disable", 0}, {"10km/h", 100}, {"20km/h", 200}, {"50km/h", 500}, {"100km/h", 1000}}};
inline constexpr std::array<MtkChoice, 5> kMtkLogRanges = {
    {{"disable", 0}, {"10m", 100}, {"20m", 200}, {"50m", 500}, {"100m", 1000}}};
inline constexpr std::array<MtkChoice, 2> kMtkLogModes = {{{"overwrite", 1}, {"stop", 2}}};

enum class MtkRate { Rmc = 0, Gga = 1, Gsa = 2, Gsv = 3 };

struct MtkSetupView {
    std::string bytesUsed = "na";
    std::string records = "na";
    std::string item9 = "na";
    std::string firmware = "na";
    int logTime = 0;  // list positions
    int logSpeed = 0;
    int logRange = 0;
    int logMode = 0;
    bool logEnabled = false;
    bool waasEnabled = false;
    std::array<int, 4> rates{};  // RMC, GGA, GSA, GSV sentences per fix, 0 to 5
};

class MtkSetup {
public:
    explicit MtkSetup(MtkLink& link) : link_(link) {}

    // Connects and reads every setting; false (port closed) when no logger answers: the
    // dialog then closes at once.
    bool Open(const std::string& devicePath);
    const MtkSetupView& view() const { return view_; }

    void ChooseLogTime(int position);
    void ChooseLogSpeed(int position);
    void ChooseLogRange(int position);
    void ChooseLogMode(int position);
    // An arrow beside a rate: +1 or -1, kept within 0 to 5, then all four rates are sent.
    void StepRate(MtkRate rate, int step);
    void SetLogging(bool on);
    void SetWaas(bool on);
    // The erase sequence, then the memory figures read again.
    void Erase();
    void Close();

private:
    void readMemoryFigures();
    void readLogTime();
    void readLogSpeed();
    void readLogRange();
    void readLogMode();
    bool readLogStatus();
    void readWaas();
    void readRates();
    void chooseSetting(int item, int value, const char* failure, void (MtkSetup::*readBack)());

    MtkLink& link_;
    MtkSetupView view_;
};

}  // namespace velarun
