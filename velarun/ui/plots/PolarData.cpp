/*
 * Builds what the speed polar diagram shows. preparePolarData walks each selected segment and
 * turns every usable point into a plane velocity: the device course with Doppler speeds, otherwise
 * the step from the previous point. It keeps the highest speed per 2-degree bearing bin for each
 * segment and pools all velocities to estimate the wind from their principal axis.
 * courseAgainstWind then reads a finished PolarData to give the course, its component along the
 * wind and the angle to it.
 */
#include "velarun/ui/plots/PolarData.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "velarun/ui/plots/PlotPoints.h"

namespace velarun {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 180.0 / kPi;

// Direction of travel at point i: the device course, or the step from the point before.
std::optional<PlaneVelocity> velocityAt(const Session& session, std::size_t i) {
    const TrackPoint& p = session.points[i];
    if (session.analysis.useDopplerSpeeds) {
        // Dividing by kDegrees turns degrees into radians; with a compass course, sin gives the
        // east part and cos the north part, so course 90 gives (speed, 0).
        const double c = p.course / kDegrees;
        return PlaneVelocity{std::sin(c) * p.speed, std::cos(c) * p.speed};
    }
    if (i == 0) return std::nullopt;
    const TrackPoint& q = session.points[i - 1];
    // Longitude steps are scaled by the cosine of the mean latitude to match latitude degrees;
    // only the direction is kept, so the units cancel.
    const double east = (p.longitude - q.longitude) * std::cos((p.latitude + q.latitude) / 2 / kDegrees);
    const double north = p.latitude - q.latitude;
    const double length = std::hypot(east, north);
    // Written as a negation so that a zero length (two equal positions) and NaN both give no
    // direction.
    if (!(length > 0.0)) return std::nullopt;
    return PlaneVelocity{east / length * p.speed, north / length * p.speed};
}

double compassBearing(const PlaneVelocity& v) {
    // Clockwise from north: (1, 0) gives 90, and (-1, 0) gives -90, folded to 270.
    double b = std::atan2(v.east, v.north) * kDegrees;
    return b < 0 ? b + 360 : b;
}

}  // namespace

double directionAngle(const PlaneVelocity& v) { return std::atan2(v.north, v.east) * kDegrees; }

AxisFrame principalAxes(const std::vector<PlaneVelocity>& velocities) {
    AxisFrame frame;
    if (velocities.empty()) return frame;
    const double first = velocities.front().east;
    // True only when every east and north value equals the first east value, for example all zero;
    // no axis can be chosen then.
    const bool allEqual = std::all_of(velocities.begin(), velocities.end(),
                                      [&](const PlaneVelocity& v) { return v.east == first && v.north == first; });
    if (allEqual) return frame;
    // The right singular vectors of A are the eigenvectors of the symmetric AᵀA.
    double a = 0, b = 0, c = 0;
    for (const PlaneVelocity& v : velocities) {
        a += v.east * v.east;
        b += v.east * v.north;
        c += v.north * v.north;
    }
    // All motion east gives b = c = 0 and theta 0, so row 0 is (1, 0); all motion north gives
    // atan2(0, -c) = 180 degrees, theta 90, so row 0 is (0, 1).
    const double theta = 0.5 * std::atan2(2 * b, a - c);  // axis of the larger eigenvalue
    frame.v[0][0] = std::cos(theta);
    frame.v[0][1] = std::sin(theta);
    frame.v[1][0] = -std::sin(theta);
    frame.v[1][1] = std::cos(theta);
    return frame;
}

int estimateWind(const AxisFrame& axes, const PlaneVelocity& fastest) {
    const double g = std::atan2(axes.v[0][1], axes.v[0][0]) * kDegrees;
    const double e = directionAngle(fastest);
    // Axis g = 0 with the fastest velocity east (e = 0) gives 180; the same axis with e = -90
    // gives 360.
    const double wind = std::round((g - e > 0 ? 180 - g : -g) + 180);
    return ((static_cast<int>(wind) % 360) + 360) % 360;
}

PolarData preparePolarData(const Session& session) {
    PolarData data;
    const bool doppler = session.analysis.useDopplerSpeeds;
    // The time limits apply only when both are non-zero.
    const bool limits = session.startLimit != 0 && session.stopLimit != 0;
    std::vector<PlaneVelocity> velocities;
    for (const PlotSegment& r : selectedRanges(session)) {
        std::array<double, kPolarBins> bins{};
        int count = 0;
        // Skips a segment's first point with Doppler speeds and its first two otherwise, so a
        // step-based velocity never reaches back before the segment.
        for (std::size_t i = r.first + (doppler ? 1 : 2); i < r.end; ++i) {
            const TrackPoint& p = session.points[i];
            if (p.status == 0 || (limits && !session.insideTimeLimits(p.timeMs))) continue;
            const std::optional<PlaneVelocity> v = velocityAt(session, i);
            if (!v) continue;
            // Half the bearing, rounded, is the bin: 90 gives bin 45, and 359.5 rounds to 180 and
            // wraps to bin 0.
            const auto bin = static_cast<std::size_t>(static_cast<int>(std::lround(compassBearing(*v) / 2)) % kPolarBins);
            bins[bin] = std::max(bins[bin], p.speed);
            velocities.push_back(*v);
            ++count;
            // Strictly greater keeps the first of equal maxima; with no positive speed, fastest
            // stays the zero vector.
            if (p.speed > data.maximumSpeed) {
                data.maximumSpeed = p.speed;
                data.fastest = *v;
            }
        }
        // One entry per selected segment, even an empty one, so indices follow selectedRanges.
        data.bins.push_back(bins);
        data.pointsPerSegment.push_back(count);
    }
    // With no velocities, the identity frame and a zero fastest velocity give a wind of 180.
    data.windDirection = estimateWind(principalAxes(velocities), data.fastest);
    const int marked = highlightedPoint(session);
    if (marked >= 0) {
        data.currentSpeed = session.points[static_cast<std::size_t>(marked)].speed;
        if (const std::optional<PlaneVelocity> v = velocityAt(session, static_cast<std::size_t>(marked))) {
            data.current = *v;
            data.hasCurrent = true;
        }
    }
    return data;
}

CourseAgainstWind courseAgainstWind(const PolarData& data) {
    CourseAgainstWind result;
    // 90 minus the math angle is the compass course: north (90) gives 0, and west (180) gives -90,
    // then 270.
    double course = 90 - directionAngle(data.hasCurrent ? data.current : data.fastest);
    if (course < 0) course += 360;
    result.course = course;
    result.speed = data.hasCurrent ? data.currentSpeed : data.maximumSpeed;
    // A course equal to the wind direction gives -speed, and the opposite course gives +speed.
    result.upDown = -std::cos((course - data.windDirection) / kDegrees) * result.speed;
    double angle = std::fmod(std::fabs(course - data.windDirection), 360.0);
    // Course 350 and wind 10 differ by 340, which is folded to 20.
    if (angle > 180) angle = 360 - angle;
    result.angleToWind = static_cast<int>(std::lround(angle));
    return result;
}

}  // namespace velarun
