/*
 * Reads .rnx lines into points written straight into the current record, without going through the
 * fix workspace. Each line gives seconds from baseTimeMs, a satellite count, position and three
 * DOP values. Each accepted line also sets the file's flags to say HDOP and fix status are
 * present, while the GGA and GSV masks are cleared and device speed is marked absent.
 */
#include "velarun/readers/text/RnxReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "velarun/load/TextLines.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/text/ScanCursor.h"

namespace velarun {

namespace {

// Beyond this the seconds of a line are no time at all (and would not fit the point's time).
constexpr double kLargestSeconds = 1e12;

}  // namespace

std::int64_t RnxReader::baseTimeMs() { return localSeconds(2009, 3, 3, 0, 0, 0) * 1000; }

void RnxReader::readLine(const char* line, std::int64_t baseMs, LoadContext& ctx) {
    // Some logs write decimal commas.
    char text[kLineBufferSize];
    // Copying into a local buffer lets commas be replaced without changing the caller's line;
    // anything beyond kLineBufferSize - 1 characters is dropped.
    std::strncpy(text, line, sizeof text - 1);
    text[sizeof text - 1] = '\0';
    std::replace(text, text + std::strlen(text), ',', '.');

    double seconds = 0.0;
    int satellites = 0;
    double latitude = 0.0, longitude = 0.0, altitude = 0.0, pdop = 0.0, hdop = 0.0, vdop = 0.0;
    ScanCursor scan(text);
    scan.real(seconds).integer(satellites);
    for (double* value : {&latitude, &longitude, &altitude, &pdop, &hdop, &vdop}) scan.real(*value);
    // The negated comparison also rejects NaN seconds, because every comparison with NaN is false.
    if (!scan.ok() || !(std::fabs(seconds) < kLargestSeconds)) return;

    TrackPoint& point = ctx.currentRecord();
    point = TrackPoint{};
    point.latitude = latitude;
    point.longitude = longitude;
    point.altitude = altitude;
    point.pdop = pdop;
    point.hdop = hdop;
    point.vdop = vdop;
    point.satsUsed = satellites;
    // Every point from this format gets the same fixed score of 30.
    point.fixScore = 30;
    // Seconds become milliseconds by adding 0.5 and truncating. Example: 12.3456 s gives 12346 ms,
    // and baseMs is then added.
    point.timeMs = static_cast<std::int64_t>(seconds * 1000.0 + 0.5) + baseMs;

    FileDataFlags& flags = ctx.fileFlags();
    flags.ggaMask = 0;
    flags.gsvMask = 0;
    flags.hasHdop = true;
    flags.hasFixStatus = true;
    flags.hasDeviceSpeed = false;
    ctx.commitDirectRecord();
}

void RnxReader::read(InputFile& file, LoadContext& ctx) {
    const std::int64_t baseMs = baseTimeMs();
    forEachTextLine(file, ctx, [&ctx, baseMs](const char* line) { readLine(line, baseMs, ctx); });
}

}  // namespace velarun
