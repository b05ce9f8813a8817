#pragma once

#include <string>

#include "libs/input/InputFile.h"
#include "velarun/load/LoadContext.h"

namespace velarun {

// SML device logs: the device identity and one point per "gps-tiny" sample, which also takes
// the speed, altitude and satellite count of the "periodic" and "gps-base" samples before it.
// The loader closes the file's segment. False (after a message) when the file cannot be
// parsed or lacks the "sml", "DeviceLog" or "Samples" element.
bool readSmlFile(InputFile& file, const std::string& path, LoadContext& ctx);

}  // namespace velarun
