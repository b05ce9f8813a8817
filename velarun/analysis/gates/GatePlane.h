#pragma once

#include "velarun/analysis/CCruncher.h"
#include "velarun/analysis/gates/PlaneVector.h"
#include "velarun/model/GateSetup.h"

namespace velarun {

// The one local plane of every gate computation: anchored at the midpoint of gate points 0 and
// 1, scaled by the metres per degree at that latitude. It never moves; frames place their
// centres on it.
class GatePlane {
public:
    // The plane of the first two gate points (the set-up must hold at least two).
    GatePlane(const GateSetup& gates, const CCruncher& cruncher);

    PlaneVector at(double latitude, double longitude) const {
        return {(longitude - anchorLongitude_) * scale_.longitude, (latitude - anchorLatitude_) * scale_.latitude};
    }
    PlaneVector gatePoint(const GateSetup& gates, int k) const {
        return at(gates.latitude[static_cast<std::size_t>(k)], gates.longitude[static_cast<std::size_t>(k)]);
    }
    // The step from one gate point to another, scaled as a whole (not as the difference of the
    // two positions, which would round differently).
    PlaneVector between(const GateSetup& gates, int a, int b) const {
        const auto i = static_cast<std::size_t>(a);
        const auto k = static_cast<std::size_t>(b);
        return {(gates.longitude[k] - gates.longitude[i]) * scale_.longitude,
                (gates.latitude[k] - gates.latitude[i]) * scale_.latitude};
    }
    double latitudeOf(PlaneVector p) const { return anchorLatitude_ + p.north / scale_.latitude; }
    double longitudeOf(PlaneVector p) const { return anchorLongitude_ + p.east / scale_.longitude; }

private:
    double anchorLatitude_;
    double anchorLongitude_;
    DegreeLengths scale_;
};

}  // namespace velarun
