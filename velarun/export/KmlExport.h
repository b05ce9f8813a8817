#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "velarun/model/Session.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// Which points the overlay shows: every step-th point of a segment, within the bounds (ms; 0 is
// no bound).
struct KmlPointChoice {
    int step = 1;
    std::int64_t lowerMs = 0;
    std::int64_t upperMs = 0;
};

// About one point a second of the first file, within the session's time limits.
KmlPointChoice overlayPointChoice(const Session& session);

// Writes the analysed points (status not 0) of the selected segments as one KML line. Asks
// whether the speed in knots is to stand for the elevation. False when an argument is missing
// or the file cannot be opened (reported).
bool WriteKml(const std::string& path, std::span<const int> selectedSegments, std::span<const int> pointCounts,
              std::span<const TrackPoint> points, const KmlPointChoice& choice, UserInterface& ui);

// The overlay command: writes "VelarunExport.kml" into the per-user data folder (nothing when
// it is unknown) and opens it with the system's viewer.
bool ShowKmlOverlay(const Session& session, const std::optional<std::string>& dataFolder, UserInterface& ui);

}  // namespace velarun
