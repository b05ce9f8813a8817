/*
 * Finds the file a segment's points came from and copies that file's flags pointer, sample
 * interval and format from the session's per-file arrays. An out-of-range segment or file index
 * leaves the defaults, and the flags pointer points into session.fileFlags.
 */
#include "velarun/analysis/FileProperties.h"

namespace velarun {

FileProperties filePropertiesOfSegment(const Session& session, std::size_t segment) {
    FileProperties properties;
    if (segment >= session.segments.size()) return properties;
    const auto file = static_cast<std::size_t>(session.segments[segment].sourceFile);
    if (file < session.fileFlags.size()) properties.flags = &session.fileFlags[file];
    if (file < session.sampleIntervalMs.size()) properties.sampleIntervalMs = session.sampleIntervalMs[file];
    if (file < session.fileFormats.size()) properties.format = session.fileFormats[file];
    return properties;
}

}  // namespace velarun
