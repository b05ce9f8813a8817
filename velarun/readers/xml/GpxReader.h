#pragma once

#include <string>

#include "libs/input/InputFile.h"
#include "velarun/load/LoadContext.h"

namespace velarun {

// GPX files: one track info per "trk", one segment per "trkseg" with points, one point per
// "trkpt" with the values of its child elements and extensions. The document is read as a
// stream, so it costs no memory beyond its own bytes and the points. False (after a message)
// when the file cannot be parsed or its root is not "gpx".
bool readGpxFile(InputFile& file, const std::string& path, LoadContext& ctx);

}  // namespace velarun
