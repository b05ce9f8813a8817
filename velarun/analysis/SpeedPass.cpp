// The speed pass: one walk over the selected segments that gives every point its status bits,
// position, time step, speed and step distance, and collects the extent and the totals.
#include <algorithm>
#include <cmath>
#include <utility>

#include "velarun/analysis/AnalysisConstants.h"
#include "velarun/analysis/CCruncher.h"
#include "velarun/analysis/FileProperties.h"
#include "velarun/analysis/gates/GateFrame.h"
#include "velarun/model/AutomaticLimits.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/model/SegmentStarts.h"

namespace velarun {

using namespace analysis_constants;

namespace {

// The speed a point starts with: the chosen device speed, or 0 for positional speeds.
double deviceSpeed(const TrackPoint& point, const AnalysisSettings& settings) {
    // Positional speeds start at 0 and are computed from ECEF distances in processPoint.
    if (!settings.useDopplerSpeeds) return 0.0;
    switch (settings.dopplerVariant) {
        case 1:
            return point.speed3dSolution;
        case 2:
            return point.speed3dEcef;
        default:
            // The ground and vertical speeds combine as the sides of a right triangle; for example
            // 3 and 4 give 5.
            return settings.useAltitude
                       ? std::sqrt(point.groundSpeed * point.groundSpeed + point.verticalSpeed * point.verticalSpeed)
                       : point.groundSpeed;
    }
}

class SpeedPass {
public:
    // Two devices are averaged only when exactly two segments are selected.
    SpeedPass(Session& session, const AppSettings& app, const CCruncher& cruncher)
        : session_(session),
          settings_(session.analysis),
          app_(app),
          cruncher_(cruncher),
          points_(session.points.all()),
          segmentStarts_(segmentStarts(session)),
          extent_(session.results.extent),
          fitSession_(session.format == SourceFormat::Fit),
          singleFile_(session.selectedFiles.size() == 1),
          twoDevices_(session.averageTwoUnits && session.selectedSegments.size() == 2) {}

    void run() {
        // A corridor needs at least two gate points; without it no point is marked.
        if (settings_.constrainToGates && session_.gates.gatePointCount >= 2) {
            const GateFrame frame(session_.gates, cruncher_);
            corridor_.emplace(frame.plane(), frame.constrainCorridor());
        }
        // Every point and the extent are cleared first, so points of unselected or skipped
        // segments keep status 0.
        resetPoints();
        for (const int segment : session_.selectedSegments) {
            if (segment < 0 || static_cast<std::size_t>(segment) >= session_.segments.size()) continue;
            // With two devices, each segment's time span is measured on its own, while the
            // latitude and longitude bounds keep accumulating.
            if (twoDevices_) extent_.firstTimeMs = extent_.lastTimeMs = 0;
            processSegment(static_cast<std::size_t>(segment));
            if (twoDevices_) deviceSpans_.push_back({extent_.firstTimeMs, extent_.lastTimeMs});
        }
        if (twoDevices_ && deviceSpans_.size() == 2) {
            // Both devices are analysed over the period they have in common.
            extent_.firstTimeMs = std::max(deviceSpans_[0].first, deviceSpans_[1].first);
            // The spans intersect; for example [100, 900] and [200, 1000] ms give [200, 900].
            extent_.lastTimeMs = std::min(deviceSpans_[0].last, deviceSpans_[1].last);
        }
        // Integer division truncates; for example 1999 ms counts as 1 s.
        extent_.totalTimeSec = totalMs_ / 1000;
        extent_.totalLengthKm = totalMetres_ * 0.001;
    }

private:
    struct Span {
        std::int64_t first;
        std::int64_t last;
    };

    void resetPoints() {
        for (TrackPoint& point : points_) {
            point.status = 0;
            point.mark = 0;
            point.stepDistance = 0.0;
            point.stepSeconds = 0.0;
            point.speed = deviceSpeed(point, settings_);
        }
        extent_ = AnalysisExtent{};
    }

    void processSegment(std::size_t segment) {
        // A negative count is treated as 0, and segments with two points or fewer, or that run
        // past the data, are skipped.
        const auto count = static_cast<std::size_t>(std::max(session_.segments[segment].pointCount, 0));
        const std::size_t first = segmentStarts_[segment];
        if (count <= 2 || first + count > points_.size()) return;
        const FileProperties file = filePropertiesOfSegment(session_, segment);
        havePreviousPosition_ = false;
        // Each segment's first point is never processed and keeps status 0.
        for (std::size_t j = first + 1; j < first + count; ++j) processPoint(j, first, file);
    }

    void processPoint(std::size_t j, std::size_t first, const FileProperties& file) {
        TrackPoint& point = points_[j];
        if (!fitSession_ && file.flags != nullptr && cruncher_.IsFixRejected(*file.flags, point)) return;
        if (!session_.insideTimeLimits(point.timeMs)) return;
        // Status bit 1 marks a point as accepted, bit 2 marks a failed filter or acceleration
        // test, and bit 4 marks a gap or the start of a stretch.
        point.status |= 1;
        if (file.flags != nullptr && failsQualityFilters(point, *file.flags, file.sampleIntervalMs)) point.status |= 3;
        setTimeStep(j, first, file);
        if (settings_.constrainToGates && corridor_ &&
            insideCorridor(corridor_->second, corridor_->first.at(point.latitude, point.longitude)))
            point.mark = 1;
        widenExtent(point);
        // UBX files with the pdop flag keep the ECEF fields the point already holds instead of
        // converting its coordinates.
        if (!(file.format == SourceFormat::Ubx && file.flags != nullptr && (file.flags->gsaMask & gsa::pdop) != 0)) {
            const EcefPosition position =
                cruncher_.GeodeticToEcef(point.latitude, point.longitude, point.altitude, settings_.useAltitude);
            point.ecefX = position.x;
            point.ecefY = position.y;
            point.ecefZ = position.z;
        }
        if (!settings_.useDopplerSpeeds) {
            // The first accepted point of a segment has no previous position, so with positional
            // speeds it gets no speed, acceleration test or totals.
            if (!havePreviousPosition_) {
                rememberPosition(point);
                return;
            }
            // The distance is measured from the last processed point, which may lie behind skipped
            // points.
            const double distance = ecefDistance(ecefOf(point), previousPosition_);
            // With a zero step, the speed stays at the 0 it was reset to.
            if (point.stepSeconds > 0) point.speed = distance / point.stepSeconds * kKmhPerMetrePerSecond;
        }
        point.speed = std::min(point.speed, kMaxPointSpeed);
        // This converts back from km/h to metres over the step.
        point.stepDistance = point.speed * point.stepSeconds / kKmhPerMetrePerSecond;
        testAcceleration(j, first, file.sampleIntervalMs);
        addToTotals(point);
        rememberPosition(point);
    }

    bool failsQualityFilters(const TrackPoint& point, const FileDataFlags& flags, std::int32_t intervalMs) const {
        const bool reportsSatellites = (flags.ggaMask & gga::satellites) != 0 || (flags.gsaMask & gsa::usedList) != 0;
        // The satellite limit applies only when the file reports satellites.
        if (reportsSatellites && point.satsUsed < app_.minSats) return true;
        if (flags.hasHdop && point.hdop > app_.maxHdop) return true;
        const int limit = singleFile_ ? settings_.maxSpeedErrorTenths : automaticSpeedErrorTenths(intervalMs);
        // The limit is in tenths of a knot, and one tenth is 0.1852 km/h; for example 20 allows
        // 3.704 km/h.
        return flags.hasSpeedAccuracy && point.speedAccuracy > limit * 0.1852;
    }

    void setTimeStep(std::size_t j, std::size_t first, const FileProperties& file) {
        TrackPoint& point = points_[j];
        const bool deviceSpeeds = settings_.useDopplerSpeeds;
        // The step is measured from the raw previous point, even when that point was rejected.
        std::int32_t stepMs = j > first + 1 ? static_cast<std::int32_t>(point.timeMs - points_[j - 1].timeMs) : 0;
        if (deviceSpeeds && (j == first + 1 || (points_[j - 1].status & 1) == 0)) point.status |= 4;
        const std::int32_t interval = file.sampleIntervalMs;
        if (interval > 0) {
            // Steps more than 10 ms off the nominal interval are flagged; for example 215 ms at a
            // 200 ms interval.
            if (j > first + 1 && !fitSession_ && (stepMs > interval + 10 || stepMs < interval - 10)) point.status |= 4;
            // Device speeds are integrated over the nominal interval; the gap is marked instead.
            if (deviceSpeeds) stepMs = interval;
        }
        point.stepSeconds = stepMs * 0.001;
    }

    void widenExtent(const TrackPoint& point) {
        if (!boundsStarted_) {
            extent_.minLongitude = extent_.maxLongitude = point.longitude;
            extent_.minLatitude = extent_.maxLatitude = point.latitude;
            boundsStarted_ = true;
        }
        // Zero first and last times mean that no time has been recorded yet; run() resets them for
        // each device.
        if (extent_.firstTimeMs == 0 && extent_.lastTimeMs == 0)
            extent_.firstTimeMs = extent_.lastTimeMs = point.timeMs;
        extent_.minLongitude = std::min(extent_.minLongitude, point.longitude);
        extent_.maxLongitude = std::max(extent_.maxLongitude, point.longitude);
        extent_.minLatitude = std::min(extent_.minLatitude, point.latitude);
        extent_.maxLatitude = std::max(extent_.maxLatitude, point.latitude);
        extent_.firstTimeMs = std::min(extent_.firstTimeMs, point.timeMs);
        extent_.lastTimeMs = std::max(extent_.lastTimeMs, point.timeMs);
    }

    void testAcceleration(std::size_t j, std::size_t first, std::int32_t intervalMs) {
        TrackPoint& point = points_[j];
        const int limit = singleFile_ ? settings_.maxAccelTenths : automaticAccelTenths(intervalMs);
        const std::optional<double> acceleration =
            cruncher_.StepAcceleration(points_, j, first, settings_.useDopplerSpeeds, settings_.filtersOn);
        // Braking may be twice as hard as speeding up.
        if (!acceleration || *acceleration > limit * 0.1 || -*acceleration > limit * 0.2) point.status |= 2;
    }

    void addToTotals(const TrackPoint& point) {
        // With filters on, a point counts when it is accepted, has not failed a test, and is
        // faster than the minimum speed in knots converted to km/h. With filters off, any status
        // bit counts.
        bool counts = settings_.filtersOn
                          ? (point.status & 3) == 1 && point.speed > app_.minAnalysisSpeedKnots * kKmhPerKnot
                          : point.status != 0;
        counts = counts && session_.insideTimeLimits(point.timeMs) && (!settings_.constrainToGates || point.mark == 1);
        if (!counts) return;
        totalMetres_ += point.stepDistance;
        // Each step is rounded to the nearest millisecond before it is added.
        totalMs_ += static_cast<std::int64_t>(point.stepSeconds * 1000 + 0.5);
        extent_.maxSpeed = std::max(extent_.maxSpeed, point.speed);
    }

    void rememberPosition(const TrackPoint& point) {
        previousPosition_ = ecefOf(point);
        havePreviousPosition_ = true;
    }

    Session& session_;
    const AnalysisSettings& settings_;
    const AppSettings& app_;
    const CCruncher& cruncher_;
    std::span<TrackPoint> points_;
    const std::vector<std::size_t> segmentStarts_;
    AnalysisExtent& extent_;
    const bool fitSession_;
    const bool singleFile_;
    const bool twoDevices_;
    std::optional<std::pair<GatePlane, Corridor>> corridor_;
    bool boundsStarted_ = false;
    bool havePreviousPosition_ = false;
    EcefPosition previousPosition_;
    double totalMetres_ = 0.0;
    std::int64_t totalMs_ = 0;
    std::vector<Span> deviceSpans_;
};

}  // namespace

bool CCruncher::ComputePosXYZSpeed(Session& session, const AppSettings& app) const {
    // False only for fewer than two points or missing data; the pass itself reports no failure.
    if (session.pointCount() < 2 || session.points.data() == nullptr) return false;
    SpeedPass(session, app, *this).run();
    return true;
}

}  // namespace velarun
