/*
 * Reads files through ReadGPSFiles into a fresh session for one test, then offers points, their
 * satellite slots and the point count of each segment. The read settings and scripted answers are
 * set before the read because the read uses them.
 */
#pragma once

#include <string>
#include <vector>

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/load/ReadGPSFiles.h"
#include "velarun/model/Session.h"

namespace velarun::testing {

// Reads files through the whole reading core into a fresh session.
struct LoadedSession {
    Session session;
    ScriptedUserInterface ui;
    bool ok = false;

    explicit LoadedSession(const std::vector<std::string>& paths, int minReadKnots = 0, int splitHours = 0,
                           std::deque<bool> answers = {}) {
        session.minSpeedKnots = minReadKnots;
        session.splitHours = splitHours;
        ui.answers = std::move(answers);
        ok = ReadGPSFiles(session, paths, ui);
    }
    const TrackPoint& point(std::size_t i) const { return session.points[i]; }
    // at() throws on a satelliteRef outside the slot table; point(i) itself does not check i.
    const SatelliteSlots& satellites(std::size_t i) const { return session.satellites.at(point(i).satelliteRef); }
    std::vector<int> segmentCounts() const {
        std::vector<int> counts;
        for (const auto& segment : session.segments) counts.push_back(segment.pointCount);
        return counts;
    }
};

}  // namespace velarun::testing
