/*
 * Implements the scenario model's logic: merging and applying receiver quality changes, building
 * legs in code, and refusing scenarios before their trajectory is laid out. forEachQualityField
 * names each pair of FixQuality and QualityChanges members once, so appliedTo, mergedWith and
 * asChanges stay in step when an option is added. validate checks the session-wide values first,
 * then each leg through checkLeg, and stops at the first problem, naming the leg through
 * legProblem. Checks that depend on earlier legs, such as a turn that inherits its speed, are left
 * to trajectory planning.
 */
#include "sessiongen/Scenario.h"

#include <cmath>

#include "sessiongen/GenMessages.h"
#include "sessiongen/TextFormat.h"

namespace velarun::sessiongen {

namespace {

// Calls f(member of FixQuality, member of QualityChanges) for every receiver option: the one
// list of them.
template <typename F>
void forEachQualityField(F&& f) {
    f(&FixQuality::positionNoiseM, &QualityChanges::positionNoiseM);
    f(&FixQuality::noiseTimeS, &QualityChanges::noiseTimeS);
    f(&FixQuality::speedNoiseMs, &QualityChanges::speedNoiseMs);
    f(&FixQuality::sdopMs, &QualityChanges::sdopMs);
    f(&FixQuality::hdop, &QualityChanges::hdop);
    f(&FixQuality::satsUsed, &QualityChanges::satsUsed);
    f(&FixQuality::satsInView, &QualityChanges::satsInView);
    f(&FixQuality::valid, &QualityChanges::valid);
}

}  // namespace

// base arrives by value and only the members set in this change set overwrite it, so an empty
// QualityChanges returns base unchanged.
FixQuality QualityChanges::appliedTo(FixQuality base) const {
    forEachQualityField([&](auto value, auto change) {
        // this->*change is the optional member of this object; when it holds a value, that value
        // goes into the matching FixQuality member.
        if (this->*change) base.*value = *(this->*change);
    });
    return base;
}

// Starts from a copy of these changes and lets each member set in later replace its counterpart;
// for example {hdop 2} merged with {sats 5, hdop 3} gives hdop 3 and sats 5.
QualityChanges QualityChanges::mergedWith(const QualityChanges& later) const {
    QualityChanges merged = *this;
    forEachQualityField([&](auto, auto change) {
        if (later.*change) merged.*change = later.*change;
    });
    return merged;
}

Leg runLeg(double speedMs, double headingDeg, double durationS) {
    Leg leg;
    leg.speedMs = speedMs;
    leg.headingDeg = headingDeg;
    leg.durationS = durationS;
    return leg;
}

Leg rampLeg(double fromSpeedMs, double toSpeedMs, double headingDeg, double durationS) {
    // A ramp is a run with endSpeedMs set; the planner varies the speed linearly from the first
    // value to the second over durationS.
    Leg leg = runLeg(fromSpeedMs, headingDeg, durationS);
    leg.endSpeedMs = toSpeedMs;
    return leg;
}

Leg turnLeg(double radiusM, double angleDeg, double speedMs) {
    Leg leg;
    leg.kind = LegKind::Turn;
    leg.radiusM = radiusM;
    leg.angleDeg = angleDeg;
    leg.speedMs = speedMs;
    return leg;
}

Leg pauseLeg(double durationS) {
    Leg leg;
    leg.kind = LegKind::Pause;
    leg.durationS = durationS;
    return leg;
}

Leg gapLeg(double durationS) {
    // The builders make a gap exactly like a pause; only the kind differs.
    Leg leg = pauseLeg(durationS);
    leg.kind = LegKind::Gap;
    return leg;
}

// A spike carries no duration: the planner records it at the current time and does not advance the
// session.
Leg spikeLeg(double offsetM, double bearingDeg, std::optional<double> speedMs) {
    Leg leg;
    leg.kind = LegKind::Spike;
    leg.spikeOffsetM = offsetM;
    leg.spikeBearingDeg = bearingDeg;
    leg.spikeSpeedMs = speedMs;
    return leg;
}

namespace {

// Upper bounds for the plausibility checks below; values outside them are refused, not clipped.
constexpr double kMaxQualityValue = 10000.0;
constexpr double kMaxSpeedMs = 1000.0;
constexpr double kMaxLengthM = 100000.0;
constexpr double kMaxAltitudeM = 100000.0;

bool isWithin(const std::optional<double>& value, double highest) {
    // An unset value passes; a set one must lie in [0, highest], so negative values fail too.
    return !value || (*value >= 0.0 && *value <= highest);  // false for NaN
}

bool isFinite(const std::optional<double>& value) { return !value || std::isfinite(*value); }

// 0 to 12 is the same range as the twelve satellites of Sky.
bool isSatelliteCount(const std::optional<int>& value) { return !value || (*value >= 0 && *value <= 12); }

bool qualityIsSound(const QualityChanges& q) {
    // valid is not checked, since any bool is acceptable.
    for (const auto& value : {q.positionNoiseM, q.noiseTimeS, q.speedNoiseMs, q.sdopMs, q.hdop}) {
        if (!isWithin(value, kMaxQualityValue)) return false;
    }
    return isSatelliteCount(q.satsUsed) && isSatelliteCount(q.satsInView);
}

// Turns a complete FixQuality into a change set with every member set, so the session's base
// quality goes through the same qualityIsSound check as a leg's changes.
QualityChanges asChanges(const FixQuality& quality) {
    QualityChanges changes;
    forEachQualityField([&](auto value, auto change) { changes.*change = quality.*value; });
    return changes;
}

// Unlike isWithin, an unset value fails here, and zero fails as well.
bool isPositive(const std::optional<double>& value) { return value && std::isfinite(*value) && *value > 0.0; }

}  // namespace

// Checks shared by all kinds come first (quality, speeds, directions), then the rules of the leg's
// kind; the first problem found is returned.
std::string checkLeg(const Leg& leg) {
    if (!qualityIsSound(leg.quality)) return messages::kBadQuality;
    if (!isWithin(leg.speedMs, kMaxSpeedMs) || !isWithin(leg.endSpeedMs, kMaxSpeedMs) ||
        !isWithin(leg.spikeSpeedMs, kMaxSpeedMs)) {
        return messages::kBadSpeed;
    }
    if (!isFinite(leg.headingDeg) || !isFinite(leg.spikeBearingDeg)) return messages::kBadDirection;
    switch (leg.kind) {
    case LegKind::Run:
        if (!leg.speedMs) return messages::kRunNeedsSpeed;
        // A run needs exactly one of duration and distance: giving both, or neither, is refused.
        if (leg.durationS.has_value() == leg.distanceM.has_value()) return messages::kDurationOrDistance;
        if (leg.durationS && !isPositive(leg.durationS)) return messages::kNeedsDuration;
        // A distance is covered at the mean of start and end speed, so their sum must be positive;
        // speed 5 to 0 sums to 5 and passes, speed 0 with no end speed sums to 0 and fails.
        if (leg.distanceM && (!isPositive(leg.distanceM) || *leg.speedMs + leg.endSpeedMs.value_or(*leg.speedMs) <= 0.0)) {
            return messages::kDistanceNeedsSpeed;
        }
        break;
    case LegKind::Pause:
    case LegKind::Gap:
        if (!isPositive(leg.durationS)) return messages::kNeedsDuration;
        break;
    case LegKind::Turn:
        // Written with a negation so that a NaN radius also fails; an angle of 0 would not turn at
        // all.
        if (!(leg.radiusM > 0.0 && leg.radiusM <= kMaxLengthM) || leg.angleDeg == 0.0 || !std::isfinite(leg.angleDeg)) {
            return messages::kBadTurn;
        }
        break;
    case LegKind::Spike:
        // Refuses negative or oversized offsets, and a spike that neither moves the fix nor sets a
        // speed.
        if (!isWithin(leg.spikeOffsetM, kMaxLengthM) || (leg.spikeOffsetM == 0.0 && !leg.spikeSpeedMs)) {
            return messages::kBadSpike;
        }
        break;
    }
    return {};
}

// sourceLine 0 marks a leg built in code, so the 0-based index plus one names it instead.
std::string legProblem(const Leg& leg, std::size_t index, const std::string& problem) {
    return leg.sourceLine > 0 ? textf(messages::kAtLine, leg.sourceLine, problem.c_str())
                              : textf(messages::kAtLeg, index + 1, problem.c_str());
}

bool validate(const Scenario& scenario, std::string& error) {
    if (scenario.legs.empty()) {
        error = messages::kNoLegs;
        return false;
    }
    // The negated comparison also refuses a NaN period.
    if (!(scenario.periodMs > 0.0) || !std::isfinite(scenario.periodMs)) {
        error = messages::kBadPeriod;
        return false;
    }
    // Jitter must stay under half the period, so neighbouring fix times, each moved by up to
    // jitterMs, keep apart; with a period of 1000 ms, 499 passes and 500 fails.
    if (scenario.jitterMs < 0 || 2.0 * scenario.jitterMs >= scenario.periodMs) {
        error = messages::kBadJitter;
        return false;
    }
    // Negated comparisons so NaN coordinates fail; latitudes beyond 85 degrees are refused.
    if (!(std::fabs(scenario.originLatitudeDeg) <= 85.0) || !(std::fabs(scenario.originLongitudeDeg) <= 180.0)) {
        error = messages::kBadOrigin;
        return false;
    }
    if (!(std::fabs(scenario.altitudeM) <= kMaxAltitudeM)) {
        error = messages::kBadAltitude;
        return false;
    }
    if (scenario.durationS && !isPositive(scenario.durationS)) {
        error = messages::kBadDuration;
        return false;
    }
    if (!qualityIsSound(asChanges(scenario.quality))) {
        error = messages::kBadQuality;
        return false;
    }
    // Legs are checked in order and the first faulty one is reported.
    for (std::size_t i = 0; i < scenario.legs.size(); ++i) {
        const std::string problem = checkLeg(scenario.legs[i]);
        if (!problem.empty()) {
            error = legProblem(scenario.legs[i], i, problem);
            return false;
        }
    }
    return true;
}

}  // namespace velarun::sessiongen
