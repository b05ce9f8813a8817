/*
 * Turns a planned trajectory into fixes one at a time. next() steps a sample counter over the
 * scenario's time grid, finds the leg that holds each sample time and takes the ideal motion from
 * it. A position error carried from fix to fix moves the ideal place, speed gets its own noise,
 * and spikes due by then push the place and may replace the speed. Noise, time jitter and spike
 * bearings each draw from their own random stream, all derived from the scenario seed. The leg and
 * spike cursors only move forward between calls.
 */
#include "sessiongen/FixStream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velarun::sessiongen {
// Only references to the scenario and trajectory are kept, so both must outlive the stream.
FixStream::FixStream(const Scenario& scenario, const Trajectory& trajectory)
    : scenario_(scenario),
      trajectory_(trajectory),
      frame_(scenario.originLatitudeDeg, scenario.originLongitudeDeg),
      noise_(Random::stream(scenario.seed, RandomPurpose::kNoise)),
      jitter_(Random::stream(scenario.seed, RandomPurpose::kJitter)),
      spikeBearings_(Random::stream(scenario.seed, RandomPurpose::kSpikeBearings)) {}

double FixStream::sampleTimeMs(std::int64_t sample) {
    // Whole milliseconds, as the NMEA time field carries them: the ideal state is computed
    // for exactly the time that is written.
    double timeMs = std::round(static_cast<double>(sample) * scenario_.periodMs);
    // Sample 0 is never jittered, so the first fix lies exactly at startTimeMs. With periodMs 100
    // and jitterMs 5, sample 3 lands anywhere from 295 to 305 ms.
    if (scenario_.jitterMs > 0 && sample > 0) {
        timeMs += jitter_.integer(-scenario_.jitterMs, scenario_.jitterMs);
    }
    return timeMs;
}

void FixStream::applySpikes(double timeS, double& eastM, double& northM, Fix& fix) {
    const auto& spikes = trajectory_.spikes();
    // Spikes are consumed in order. Each one goes to the first fix at or after its time, and
    // several that fall due together add up. A spike inside a gap lands on the first fix after the
    // gap.
    while (spike_ < spikes.size() && spikes[spike_].timeS <= timeS) {
        const SpikeEvent& spike = spikes[spike_++];
        const double bearing = spike.bearingDeg ? *spike.bearingDeg * kRadiansPerDegree
                                                : spikeBearings_.uniform(0.0, 2.0 * std::numbers::pi);
        eastM += spike.offsetM * std::sin(bearing);
        northM += spike.offsetM * std::cos(bearing);
        if (spike.speedMs) fix.speedMs = *spike.speedMs;
        fix.isSpike = true;
    }
}

// Independent errors per fix, or with a correlation time a first-order Gauss-Markov process
// with the same spread: receivers' position errors wander slowly, so positions a fraction of
// a second apart share most of their error.
void FixStream::updatePositionError(const FixQuality& quality, double timeS) {
    const double sigma = quality.positionNoiseM;
    // Without noise the state is reset, so a later noisy leg starts with a fresh, independent
    // error.
    if (sigma <= 0.0) {
        errorEastM_ = errorNorthM_ = 0.0;
        errorTimeS_ = -1.0;
        return;
    }
    double keep = 0.0;
    // With noiseTimeS 1 and fixes 0.1 s apart, keep ≈ 0.905 and fresh ≈ 0.425 sigma. Because keep²
    // + (fresh/sigma)² = 1, the spread stays sigma. With no correlation time, keep is 0 and every
    // error is independent.
    if (quality.noiseTimeS > 0.0 && errorTimeS_ >= 0.0) keep = std::exp(-(timeS - errorTimeS_) / quality.noiseTimeS);
    const double fresh = sigma * std::sqrt(1.0 - keep * keep);
    errorEastM_ = keep * errorEastM_ + noise_.normal(fresh);
    errorNorthM_ = keep * errorNorthM_ + noise_.normal(fresh);
    errorTimeS_ = timeS;
}

bool FixStream::next(Fix& fix) {
    const auto& legs = trajectory_.legs();
    const double endMs = trajectory_.endS() * 1000.0;
    for (;;) {
        const std::int64_t sample = sample_++;
        const double timeMs = sampleTimeMs(sample);
        // sample_ has already advanced, so the next call tests a later time.
        if (legs.empty() || timeMs >= endMs) return false;
        const double timeS = timeMs / 1000.0;
        while (leg_ + 1 < legs.size() && timeS >= legs[leg_].endS()) ++leg_;
        const PlannedLeg& leg = legs[leg_];
        // Gap samples give no fix but flag a break for the next valid one.
        if (leg.kind == LegKind::Gap) {
            breakPending_ = true;
            continue;
        }
        const Motion ideal = leg.at(timeS - leg.startS);
        const FixQuality& quality = leg.quality;

        // The fix is reset so nothing from the previous call survives.
        fix = Fix();
        fix.index = sample;
        fix.timeMs = scenario_.startTimeMs + static_cast<std::int64_t>(timeMs);
        fix.altitudeM = scenario_.altitudeM;
        fix.valid = quality.valid;
        fix.hdop = quality.hdop;
        fix.sdopMs = quality.sdopMs;
        fix.satsInView = quality.satsInView;
        fix.satsUsed = std::min(quality.satsUsed, quality.satsInView);
        fix.idealSpeedMs = ideal.speedMs;
        fix.idealPathM = ideal.pathM;
        // The written course comes from the ideal heading, untouched by position noise or spikes.
        const PlaceAndCourse idealPlace =
            frame_.placeAndCourse(ideal.eastM, ideal.northM, ideal.headingDeg * kRadiansPerDegree);
        fix.idealLatitudeDeg = idealPlace.place.latitudeDeg;
        fix.idealLongitudeDeg = idealPlace.place.longitudeDeg;
        fix.courseDeg = idealPlace.courseDeg;

        double eastM = ideal.eastM;
        double northM = ideal.northM;
        updatePositionError(quality, timeS);
        eastM += errorEastM_;
        northM += errorNorthM_;
        fix.speedMs = ideal.speedMs;
        if (quality.speedNoiseMs > 0.0) {
            // Speed noise is clamped at 0, so a slow fix never reports a negative speed.
            fix.speedMs = std::max(0.0, fix.speedMs + noise_.normal(quality.speedNoiseMs));
        }
        applySpikes(timeS, eastM, northM, fix);
        // When neither error nor spike moved the place, the ideal coordinates are copied as they
        // are, so the written place equals the ideal one exactly instead of taking a round trip
        // through toGeodetic.
        if (eastM == ideal.eastM && northM == ideal.northM) {
            fix.latitudeDeg = fix.idealLatitudeDeg;
            fix.longitudeDeg = fix.idealLongitudeDeg;
        } else {
            const Geodetic written = frame_.toGeodetic(eastM, northM);
            fix.latitudeDeg = written.latitudeDeg;
            fix.longitudeDeg = written.longitudeDeg;
        }

        // Void fixes are still returned, but they keep the break pending; the next valid fix gets
        // followsBreak and clears it.
        if (fix.valid) {
            fix.followsBreak = breakPending_;
            breakPending_ = false;
        } else {
            breakPending_ = true;
        }
        return true;
    }
}

}  // namespace velarun::sessiongen
