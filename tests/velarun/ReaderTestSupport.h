#pragma once

#include <string>
#include <vector>

#include "tests/support/ScriptedUserInterface.h"
#include "velarun/load/ReadGPSFiles.h"
#include "velarun/model/Session.h"

namespace velarun::testing {

// A load through the whole reading pipeline, with the messages it showed.
struct Loaded {
    Session session;
    ScriptedUserInterface ui;
    bool ok = false;

    const TrackPoint& point(std::size_t i) const { return session.points[i]; }
    const SatelliteSlots& satellites(std::size_t i) const { return session.satellites.at(point(i).satelliteRef); }
};

// Reads the files with no minimum read speed (unless given), so every fix becomes a point.
inline Loaded loadFiles(const std::vector<std::string>& paths, int minSpeedKnots = 0) {
    Loaded loaded;
    loaded.session.minSpeedKnots = minSpeedKnots;
    loaded.ok = ReadGPSFiles(loaded.session, paths, loaded.ui);
    return loaded;
}

}  // namespace velarun::testing
