#pragma once

#include "velarun/analysis/gates/GatePlane.h"

namespace velarun {

// A gate line on the plane, from its first to its second end.
struct GateLine {
    PlaneVector from;
    PlaneVector to;
};

// The area a rider must stay in: a rectangle `length` by `width` around `centre` along the axis
// u, widened in angle mode by two sectors of radius `radius` that open outward from the corners
// at the start end.
struct Corridor {
    PlaneVector centre;
    PlaneVector u;
    PlaneVector q;
    double width = 0.0;
    double length = 0.0;
    bool angleMode = false;
    double radius = 0.0;
    double halfAngle = 0.0;  // radians
};

bool insideCorridor(const Corridor& corridor, PlaneVector position);

// The frame of a start and finish pair (gate points 0 and 1): axis u from point 0 to point 1
// (zero for a zero-length axis), q across it, the lines and the corridors.
class GateFrame {
public:
    GateFrame(const GateSetup& gates, const CCruncher& cruncher);

    const GatePlane& plane() const { return plane_; }
    PlaneVector axis() const { return u_; }
    PlaneVector across() const { return q_; }
    PlaneVector centre() const { return centre_; }
    double trackLength() const { return length_; }  // |track length|
    double lineWidth() const { return width_; }     // 40 m in angle mode
    bool angleMode() const { return angleMode_; }

    GateLine startLine() const { return lineAt(centre_ - (length_ / 2) * u_); }
    GateLine finishLine() const { return lineAt(centre_ + (length_ / 2) * u_); }
    // The corridor of a pass: the track length between the lines.
    Corridor passCorridor() const { return corridor(centre_, length_); }
    // The corridor of the constrained speed analysis: the axis between the two gate points.
    Corridor constrainCorridor() const { return corridor({0.0, 0.0}, axisLength_); }

private:
    GateLine lineAt(PlaneVector middle) const { return {middle - (width_ / 2) * q_, middle + (width_ / 2) * q_}; }
    Corridor corridor(PlaneVector centre, double length) const;

    GatePlane plane_;
    PlaneVector u_;
    PlaneVector q_;
    double axisLength_ = 0.0;
    PlaneVector centre_;
    double length_ = 0.0;
    double width_ = 0.0;
    double openingAngle_ = 0.0;  // degrees, angle mode
    bool angleMode_ = false;
};

}  // namespace velarun
