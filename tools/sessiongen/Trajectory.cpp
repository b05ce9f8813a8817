/*
 * Lays a scenario's legs end to end and evaluates the motion along each. Trajectory::plan walks
 * the legs with a Cursor holding the previous leg's end state, turns each run, pause, gap or turn
 * into a PlannedLeg with constant acceleration, and records spikes as events at the current time
 * without advancing it. PlannedLeg::at gives the motion a given time into a leg: straight legs
 * follow their start heading, turns follow a circle whose centre is fixed at planning time. The
 * session's end time is capped by the scenario's duration and by a bound on the fix count.
 */
#include "sessiongen/Trajectory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sessiongen/Geodesy.h"
#include "sessiongen/GenMessages.h"
#include "sessiongen/TextFormat.h"

namespace velarun::sessiongen {
namespace {

// Ten days at 10 Hz (about 4 GB of NMEA): a bound that keeps a typing error from filling the disk.
constexpr long long kMaxFixes = 10LL * 86400 * 10;

// Takes radians and returns degrees in [0, 360): -pi/2 gives 270, and a rounded result of exactly
// 360 becomes 0.
double normalisedDegrees(double radians) {
    double degrees = std::fmod(radians / kRadiansPerDegree, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    return degrees >= 360.0 ? 0.0 : degrees;
}

// Where the rider is after a leg: the state the next leg starts from.
struct Cursor {
    double timeS = 0.0;
    double eastM = 0.0;
    double northM = 0.0;
    double headingRad = 0.0;
    double speedMs = 0.0;
    double pathM = 0.0;
};

// At constant acceleration the path is covered at the mean speed: 100 m from 4 to 6 m/s takes
// 2*100/10 = 20 s. Callers make sure the speed sum is positive.
double durationFor(double pathM, double fromSpeedMs, double toSpeedMs) {
    return 2.0 * pathM / (fromSpeedMs + toSpeedMs);
}

}  // namespace

// Distance under constant acceleration, s = v0*t + a*t^2/2; a leg of zero duration covers nothing.
double PlannedLeg::pathAfter(double elapsedS) const {
    if (durationS <= 0.0) return 0.0;
    const double acceleration = (endSpeedMs - startSpeedMs) / durationS;
    return startSpeedMs * elapsedS + 0.5 * acceleration * elapsedS * elapsedS;
}

Motion PlannedLeg::at(double elapsedS) const {
    Motion m;
    const double travelled = pathAfter(elapsedS);
    m.speedMs = durationS > 0.0 ? startSpeedMs + (endSpeedMs - startSpeedMs) * elapsedS / durationS : startSpeedMs;
    m.pathM = startPathM + travelled;
    double heading = startHeadingRad;
    if (kind == LegKind::Turn) {
        // Each metre of arc turns the heading by 1/radius radians; side is +1 for right turns and
        // -1 for left.
        heading += side * travelled / radiusM;
        // Bearing of the rider seen from the centre: a quarter turn back from the heading.
        const double fromCentre = heading - side * std::numbers::pi / 2.0;
        // Heading north turning right, the centre lies east and fromCentre is -90 degrees, so the
        // rider starts due west of the centre, at the start point.
        m.eastM = centreEastM + radiusM * std::sin(fromCentre);
        m.northM = centreNorthM + radiusM * std::cos(fromCentre);
    } else {
        // Headings run clockwise from north, so sin gives the east part and cos the north part.
        m.eastM = startEastM + travelled * std::sin(heading);
        m.northM = startNorthM + travelled * std::cos(heading);
    }
    m.headingDeg = normalisedDegrees(heading);
    return m;
}

bool Trajectory::plan(const Scenario& scenario, Trajectory& trajectory, std::string& error) {
    trajectory = Trajectory();
    Cursor cursor;
    for (std::size_t i = 0; i < scenario.legs.size(); ++i) {
        const Leg& leg = scenario.legs[i];
        auto fail = [&](const char* problem) {
            error = legProblem(leg, i, problem);
            return false;
        };
        if (leg.kind == LegKind::Spike) {
            // A spike is stamped with the time reached so far and leaves the cursor untouched.
            trajectory.spikes_.push_back({cursor.timeS, leg.spikeOffsetM, leg.spikeBearingDeg, leg.spikeSpeedMs});
            continue;
        }
        PlannedLeg planned;
        planned.kind = leg.kind;
        planned.startS = cursor.timeS;
        planned.startEastM = cursor.eastM;
        planned.startNorthM = cursor.northM;
        planned.startPathM = cursor.pathM;
        // Without its own heading a leg continues in the direction the previous leg ended with.
        planned.startHeadingRad = leg.headingDeg ? *leg.headingDeg * kRadiansPerDegree : cursor.headingRad;
        planned.quality = leg.quality.appliedTo(scenario.quality);
        // Only a turn inherits the previous end speed; runs always have a speed, and pauses and
        // gaps without one stand at 0.
        const double defaultSpeed = leg.kind == LegKind::Turn ? cursor.speedMs : 0.0;
        planned.startSpeedMs = leg.speedMs.value_or(defaultSpeed);
        planned.endSpeedMs = leg.endSpeedMs.value_or(planned.startSpeedMs);
        const double speedSum = planned.startSpeedMs + planned.endSpeedMs;
        if (leg.kind == LegKind::Turn) {
            // A turn entered at a stop with no speed of its own has no way to finish.
            if (!(speedSum > 0.0)) return fail(messages::kTurnNeedsSpeed);
            planned.radiusM = leg.radiusM;
            planned.side = leg.angleDeg > 0.0 ? 1.0 : -1.0;
            // Arc length is radius times the angle in radians: 20 m through 90 degrees is about
            // 31.4 m, or about 6.3 s at 5 m/s.
            planned.durationS = durationFor(leg.radiusM * std::fabs(leg.angleDeg) * kRadiansPerDegree,
                                            planned.startSpeedMs, planned.endSpeedMs);
            // The centre lies a quarter turn from the heading, toward the turning side.
            const double towardCentre = planned.startHeadingRad + planned.side * std::numbers::pi / 2.0;
            planned.centreEastM = cursor.eastM + leg.radiusM * std::sin(towardCentre);
            planned.centreNorthM = cursor.northM + leg.radiusM * std::cos(towardCentre);
        } else if (leg.distanceM) {
            if (!(speedSum > 0.0)) return fail(messages::kDistanceNeedsSpeed);
            planned.durationS = durationFor(*leg.distanceM, planned.startSpeedMs, planned.endSpeedMs);
        } else {
            // Pauses, gaps and runs given by duration use it directly.
            planned.durationS = leg.durationS.value_or(0.0);
        }
        // The end state comes from at(), so the next leg starts exactly where this one ends.
        const Motion end = planned.at(planned.durationS);
        cursor.timeS = planned.endS();
        cursor.eastM = end.eastM;
        cursor.northM = end.northM;
        cursor.pathM = end.pathM;
        cursor.speedMs = planned.endSpeedMs;
        // The turn's end heading is built from the given angle and left unwrapped in radians; only
        // at() brings it into [0, 360) degrees.
        cursor.headingRad = planned.kind == LegKind::Turn ? planned.startHeadingRad + leg.angleDeg * kRadiansPerDegree
                                                          : planned.startHeadingRad;
        trajectory.legs_.push_back(planned);
    }
    // A session duration can only shorten the planned legs, never lengthen them.
    trajectory.endS_ = scenario.durationS ? std::min(*scenario.durationS, cursor.timeS) : cursor.timeS;
    // kMaxFixes is 8,640,000, so a 100 ms period allows at most 864,000 s of session.
    if (trajectory.endS_ * 1000.0 / scenario.periodMs > static_cast<double>(kMaxFixes)) {
        error = textf(messages::kTooManyFixes, kMaxFixes);
        return false;
    }
    return true;
}

}  // namespace velarun::sessiongen
