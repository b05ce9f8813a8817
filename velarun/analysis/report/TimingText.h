#pragma once

#include <string>

namespace velarun {

// Status bar text of how long a step took: the step's name, wall-clock time and processor
// time, each in the largest fitting unit.
std::string TimingText(const char* stepName, double wallSeconds, double cpuSeconds);

}  // namespace velarun
