#pragma once

#include <cstdint>

#include "velarun/model/FileDataFlags.h"
#include "velarun/model/Session.h"
#include "velarun/model/SourceFormat.h"

namespace velarun {

// What the analysis needs to know of the file a point was read from.
struct FileProperties {
    const FileDataFlags* flags = nullptr;  // nothing when the file has no flags
    std::int32_t sampleIntervalMs = 0;
    SourceFormat format = SourceFormat::Gpx;
};

// Properties of the file the points of a segment were read from (also after concatenation).
FileProperties filePropertiesOfSegment(const Session& session, std::size_t segment);

}  // namespace velarun
