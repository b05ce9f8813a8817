#include "velarun/analysis/report/TimingText.h"

#include "velarun/analysis/AnalysisTexts.h"
#include "velarun/model/Format.h"

namespace velarun {

using namespace analysis_texts;

namespace {

// A process clock that wrapped around its 32-bit millisecond counter.
constexpr double kProcessClockWrap = 4294967.296;

// Seconds from one minute on, as hours, minutes and the rest, in the given formats.
std::string longDuration(double seconds, const char* minutesFormat, const char* hoursFormat) {
    const int hours = static_cast<int>(seconds / 3600);
    const int minutes = static_cast<int>((seconds - hours * 3600.0) / 60);
    const double rest = seconds - hours * 3600.0 - minutes * 60.0;
    if (seconds < 3600.0) return format(minutesFormat, minutes, rest);
    return format(hoursFormat, hours, minutes, rest);
}

std::string wallText(double seconds) {
    if (seconds < 0.001) return format(kWallMicroseconds, seconds * 1e6);
    if (seconds < 1.0) return format(kWallMilliseconds, seconds * 1e3);
    if (seconds < 60.0) return format(kWallSeconds, seconds);
    return longDuration(seconds, kWallMinutes, kWallHours);
}

std::string cpuText(double seconds) {
    if (seconds < 0.0) seconds += kProcessClockWrap;
    if (seconds < 60.0) return format(kCpuSeconds, seconds);
    return longDuration(seconds, kCpuMinutes, kCpuHours);
}

}  // namespace

std::string TimingText(const char* stepName, double wallSeconds, double cpuSeconds) {
    return format(kTimingStep, stepName) + wallText(wallSeconds) + cpuText(cpuSeconds);
}

}  // namespace velarun
