#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "support/SessionBuilder.h"
#include "velarun/model/Session.h"

namespace velarun::testing {

// A small hand-made session for the writers: file 1 with every kind of data (two points, the
// first with satellites, the second an invalid fix), file 2 with device speeds only (one point
// south-west of Greenwich, just after midnight).
inline Session exportSession() {
    FileDataFlags full;
    full.ggaMask = 0x7F;
    full.gsaMask = 0x3F;
    full.gsvMask = 0x1F;
    full.hasHdop = true;
    full.hasSpeedAccuracy = true;
    full.hasDeviceSpeed = true;
    full.hasFixStatus = true;

    TrackPoint p0{};
    p0.timeMs = kTestStart + 250;  // 2023-11-14 22:13:20.250
    p0.latitude = 52.5;
    p0.longitude = 5.25;
    p0.altitude = 1.5;
    p0.groundSpeed = 36.0;
    p0.course = 90.5;
    p0.hdop = 0.9;
    p0.vdop = 1.2;
    p0.pdop = 1.5;
    p0.speedAccuracy = 0.72;
    p0.verticalSpeedAccuracy = 0.36;
    p0.courseAccuracy = 2.5;
    p0.fixScore = 43;
    p0.satsUsed = 3;
    p0.satsInView = 5;
    p0.speed = 35.5;

    TrackPoint p1{};
    p1.timeMs = kTestStart + 1250;
    p1.latitude = 52.5001;
    p1.longitude = 5.2502;
    p1.altitude = 2.0;
    p1.groundSpeed = 18.51;
    p1.course = 91.0;
    p1.hdop = 1.0;
    p1.vdop = 1.3;
    p1.pdop = 1.6;
    p1.speedAccuracy = 0.5;
    p1.fixScore = 20;
    p1.satsUsed = 4;
    p1.speed = 37.0;

    TrackPoint p2{};
    p2.timeMs = 1700006405000;  // 2023-11-15 00:00:05
    p2.latitude = -33.5;
    p2.longitude = -70.25;
    p2.altitude = -3.4;
    p2.groundSpeed = 18.52;
    p2.course = 359.99;
    p2.hdop = 2.5;
    p2.vdop = 2.2;
    p2.pdop = 2.0;
    p2.fixScore = 33;
    p2.satsUsed = 7;
    p2.speed = 5.1;

    Session session = SessionBuilder()
                          .file(1000, full)
                          .preparedSegment({p0, p1})
                          .file(1000, deviceSpeedFlags())
                          .preparedSegment({p2})
                          .take();
    const std::uint32_t ref = session.satellites.allocate();
    SatelliteSlots& slots = session.satellites.at(ref);
    slots.usedPrn = {5, 12, 30};
    slots.viewPrn = {5, 12, 30, 2, 7};
    slots.viewElevation = {45, 30, 60, 10, 5};
    slots.viewAzimuth = {90, 180, 270, 45, 315};
    slots.viewSnr = {40, 35, 38, 20, 0};
    session.points[0].satelliteRef = ref;

    session.hasVdop = true;
    session.hasPdop = true;
    session.hasSpeedAccuracy = true;
    session.hasVerticalSpeedAccuracy = true;
    session.hasCourseAccuracy = true;
    session.identity.userName = "Tom & Jerry <crew>";
    session.identity.deviceName = "GT-31";
    session.identity.firmware[0] = "1.4B";
    session.identity.serialNo[0] = "0042";
    return session;
}

// The first lines of every GPX file the program writes, up to its link.
inline const std::string kGpxHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
    "<gpx xmlns=\"https://velarun.org\" creator=\"Velarun V6.197\">\n"
    "\n"
    "  <metadata>\n"
    "    <link href=\"https://velarun.org\">\n"
    "      <text>Velarun</text>\n"
    "    </link>\n";

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with every "\n" written as CR LF, as the program writes its text files.
inline std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

}  // namespace velarun::testing
