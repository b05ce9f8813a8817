/*
 * Turns the frame of gate points 0 and 1 into the latitude and longitude of the four start and
 * finish line ends. It also writes them, then any further gate points, as degrees-minutes-seconds
 * text. The corners are built on the frame's local plane and converted back through that same
 * plane.
 */
#include "velarun/analysis/gates/GateCorners.h"

#include <cmath>
#include <cstdlib>

#include "velarun/analysis/gates/GateFrame.h"
#include "velarun/analysis/gates/GateTexts.h"
#include "velarun/model/Format.h"
#include "velarun/model/Sexagesimal.h"

namespace velarun {

using namespace gate_texts;

namespace {

// Writes one position in degrees, minutes and seconds; a latitude or longitude of exactly 0 takes
// N or E.
std::string positionLine(const GatePosition& p) {
    const Sexagesimal lat = sexagesimalOf(p.latitude);
    const Sexagesimal lon = sexagesimalOf(p.longitude);
    return format(kPositionLine, lat.degrees, lat.minutes, lat.seconds, p.latitude >= 0 ? 'N' : 'S', lon.degrees,
                  lon.minutes, lon.seconds, p.longitude >= 0 ? 'E' : 'W');
}

}  // namespace

std::array<GatePosition, 4> gateCorners(const GateSetup& gates, const CCruncher& cruncher) {
    const GateFrame frame(gates, cruncher);
    const double L = frame.trackLength();
    const double W = frame.lineWidth();
    const PlaneVector u = frame.axis();
    const PlaneVector q = frame.across();
    const PlaneVector C = frame.centre();
    // C ± sum and C ± difference are the line ends C ± (L/2)u ± (W/2)q: with L 100, W 20, u (1, 0)
    // and q (0, -1), sum is (50, -10) and difference (50, 10), so c0 is C + (-50, 10) and c1 is C
    // + (-50, -10).
    const PlaneVector sum{(L * u.east + W * q.east) / 2, (L * u.north + W * q.north) / 2};
    const PlaneVector difference{(L * u.east - W * q.east) / 2, (L * u.north - W * q.north) / 2};
    const std::array<PlaneVector, 4> corners{C - sum, C - difference, C + difference, C + sum};
    std::array<GatePosition, 4> positions;
    for (std::size_t k = 0; k < corners.size(); ++k)
        positions[k] = {frame.plane().latitudeOf(corners[k]), frame.plane().longitudeOf(corners[k])};
    return positions;
}

std::string buoyPositionsText(const GateSetup& gates, const CCruncher& cruncher) {
    if (gates.gatePointCount < 2) return {};
    const std::array<GatePosition, 4> corners = gateCorners(gates, cruncher);
    std::string text = kStartHeading + positionLine(corners[0]) + positionLine(corners[1]);
    text += kFinishHeading + positionLine(corners[2]) + positionLine(corners[3]);
    if (gates.gatePointCount > 2) {
        text += kEntryGateHeading;
        // Further points are listed as set, up to kMaxGatePoints.
        for (int k = 2; k < gates.gatePointCount && k < kMaxGatePoints; ++k)
            text += positionLine(
                {gates.latitude[static_cast<std::size_t>(k)], gates.longitude[static_cast<std::size_t>(k)]});
    }
    return text;
}

}  // namespace velarun
