#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/SessionBuilder.h"
#include "velarun/analysis/Categories.h"
#include "velarun/model/PresenceMasks.h"

namespace velarun::testing {

// Small random sessions for comparing two ways of analysing the same data: riders who reach,
// jibe, slow down and stop, loggers with jitter, gaps, repeated and reversed times, position and
// speed spikes, bad fixes and poor accuracy, one or two files (two devices logging the same ride,
// or files ranked against each other), and random analysis settings with windows scaled to the
// session so that every category finds runs.
class RandomSessions {
public:
    explicit RandomSessions(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

    // A session and the program settings to analyse it with.
    struct Drawn {
        Session session;
        AppSettings app;
        int rows = 10;
    };

    enum class Files { One, TwoDevices, Ranked };

    // What a test fixes of a session; everything left open is drawn.
    struct Shape {
        std::optional<Files> files;
        std::optional<bool> deviceSpeeds;  // the files carry device speeds and the analysis uses them
        std::optional<bool> filtersOn;
        std::optional<bool> projected;
        std::optional<bool> interpolate;
        std::optional<int> integrationMode;
        std::optional<bool> oneRunPerLeg;
        std::optional<bool> gate;    // constrained to a gate corridor
        std::optional<bool> limits;  // time limits
        std::optional<bool> fit;     // the last file read is a FIT file
        std::size_t maxPoints = 160;
    };

    Drawn next(std::size_t maxPoints = 160) {
        Shape shape;
        shape.maxPoints = maxPoints;
        return next(shape);
    }

    Drawn next(const Shape& shape) {
        Drawn drawn;
        const Files files = shape.files ? *shape.files
                            : chance(0.7) ? Files::One
                            : chance(0.6) ? Files::TwoDevices
                                          : Files::Ranked;
        const std::int32_t interval = pick<std::int32_t>({1000, 1000, 500, 200, 100});
        const bool deviceSpeeds = shape.deviceSpeeds.value_or(chance(0.75));
        const std::size_t points = 20 + below(shape.maxPoints - 19);
        SessionBuilder builder;
        Ride ride = newRide(interval, points);
        const int fileCount = files == Files::One ? 1 : files == Files::Ranked && chance(0.3) ? 3 : 2;
        for (int f = 0; f < fileCount; ++f) {
            const bool fit = f + 1 == fileCount ? shape.fit.value_or(chance(0.05)) : chance(0.05);
            builder.file(interval, fileFlags(deviceSpeeds), fit ? SourceFormat::Fit : SourceFormat::Nmea);
            if (files == Files::TwoDevices) {
                // The second device logs the same ride with its own errors, mostly at the same times.
                builder.preparedSegment(logged(ride, f == 1 && chance(0.2) ? below(3) : 0));
            } else {
                const int segments = chance(0.25) ? 2 : 1;
                for (int k = 0; k < segments; ++k) builder.preparedSegment(logged(newRide(interval, points), 0));
            }
        }
        drawn.session = builder.take();
        Session& session = drawn.session;
        session.averageTwoUnits = files == Files::TwoDevices || (files == Files::Ranked && chance(0.05));
        if (files == Files::Ranked) session.analysis.currentCategory = static_cast<int>(below(kCategoryCount));
        if (chance(0.2)) session.hasSpeedAccuracy = true;
        drawSettings(session, drawn, deviceSpeeds, shape);
        scaleWindows(session.analysis, interval);
        if (shape.limits.value_or(chance(0.12))) setTimeLimits(session);
        if (shape.gate.value_or(chance(0.1))) setGate(session);
        return drawn;
    }

private:
    struct State {
        double speed = 30.0;   // km/h
        double course = 90.0;  // degrees
    };
    // The true path: times and the speed and course of each point.
    struct Ride {
        std::vector<std::int64_t> stepsMs;
        std::vector<State> states;
    };

    std::uint64_t next64() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    double uniform() { return static_cast<double>(next64() >> 11) * 0x1p-53; }
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next64() % n); }
    bool chance(double p) { return uniform() < p; }
    template <typename T>
    T pick(std::initializer_list<T> values) {
        return *(values.begin() + static_cast<std::ptrdiff_t>(below(values.size())));
    }

    FileDataFlags fileFlags(bool deviceSpeeds) {
        FileDataFlags flags;
        flags.hasDeviceSpeed = deviceSpeeds;
        if (chance(0.5)) flags.ggaMask = gga::satellites;
        if (chance(0.3)) flags.gsaMask = gsa::mode | gsa::fixType;
        flags.hasHdop = chance(0.5);
        flags.hasSpeedAccuracy = chance(0.3);
        flags.hasFixStatus = chance(0.1);
        return flags;
    }

    // Legs of steady speed, ramps, turns, jibes and stops.
    Ride newRide(std::int32_t interval, std::size_t points) {
        Ride ride;
        State state{uniform(15, 60), uniform(0, 360)};
        while (ride.states.size() < points) {
            const std::size_t leg = 3 + below(40);
            const int kind = static_cast<int>(below(6));
            const double target = kind == 4 ? uniform(0, 8) : uniform(10, 75);
            const double turnRate = kind == 2 ? uniform(-30, 30) : kind == 3 ? uniform(-180, 180) / leg : 0.0;
            const bool steady = kind == 0 && chance(0.5);
            for (std::size_t k = 0; k < leg && ride.states.size() < points; ++k) {
                if (!steady && kind != 2 && kind != 3) state.speed += (target - state.speed) / 6;
                state.course = std::fmod(state.course + turnRate * interval / 1000 + 360, 360);
                ride.states.push_back(state);
                ride.stepsMs.push_back(stepMs(interval));
            }
        }
        return ride;
    }

    std::int64_t stepMs(std::int32_t interval) {
        const double roll = uniform();
        if (roll < 0.004) return 0;                               // repeated time
        if (roll < 0.006) return -interval;                        // time runs back
        if (roll < 0.015) return interval * (3 + static_cast<std::int64_t>(below(20)));  // gap
        if (roll < 0.017) return 3600000 + static_cast<std::int64_t>(below(3600000));     // a long break
        if (roll < 0.08) return interval + static_cast<std::int64_t>(below(61)) - 30;      // jitter
        return interval;
    }

    // The points a logger writes of a ride: positions dead-reckoned from the true path with small
    // errors, reported speeds with noise, and now and then a spike or a poor fix.
    std::vector<TrackPoint> logged(const Ride& ride, std::size_t skip) {
        std::vector<TrackPoint> points;
        TrackPoint point{};
        point.timeMs = kTestStart;
        point.latitude = 50.0;
        point.longitude = 8.0;
        const CCruncher cruncher;
        const double positionNoise = chance(0.5) ? 0.0 : uniform(0, 2);
        const double speedNoise = chance(0.4) ? 0.0 : uniform(0, 1.5);
        for (std::size_t k = 0; k < ride.states.size(); ++k) {
            const State& state = ride.states[k];
            const DegreeLengths scale = cruncher.MetersPerDegree(point.latitude);
            const double metres = state.speed / 3.6 * static_cast<double>(std::max<std::int64_t>(ride.stepsMs[k], 0)) / 1000;
            const double c = state.course * 3.14159265358979323846 / 180;
            point.latitude += metres * std::cos(c) / scale.latitude;
            point.longitude += metres * std::sin(c) / scale.longitude;
            point.timeMs += ride.stepsMs[k];
            TrackPoint written = point;
            const double spike = chance(0.01) ? uniform(20, 300) : 0.0;
            written.latitude += (uniform(-1, 1) * positionNoise + spike) / scale.latitude;
            written.longitude += uniform(-1, 1) * positionNoise / scale.longitude;
            written.altitude = uniform(-2, 2);
            written.groundSpeed = std::max(0.0, state.speed + uniform(-1, 1) * speedNoise + (chance(0.01) ? 40 : 0));
            written.verticalSpeed = uniform(-1, 1);
            written.speed3dSolution = written.groundSpeed + uniform(0, 0.5);
            written.speed3dEcef = written.groundSpeed + uniform(0, 0.5);
            written.course = std::fmod(state.course + uniform(-3, 3) + 360, 360);
            written.fixScore = chance(0.02) ? 31 : 43;
            written.satsUsed = chance(0.03) ? 3 : 9;
            written.hdop = chance(0.03) ? 8.0 : 0.9;
            written.speedAccuracy = chance(0.03) ? 5.0 : uniform(0.1, 1.0);
            written.speedAccuracy3d = uniform(0.1, 1.0);
            written.speedAccuracyEcef = uniform(0.1, 1.0);
            if (k >= skip) points.push_back(written);
        }
        return points;
    }

    void drawSettings(Session& session, Drawn& drawn, bool deviceSpeeds, const Shape& shape) {
        AnalysisSettings& a = session.analysis;
        a.useDopplerSpeeds = shape.deviceSpeeds.value_or(deviceSpeeds && chance(0.9));
        a.dopplerVariant = chance(0.85) ? 0 : static_cast<int>(below(3));
        a.useAltitude = chance(0.15);
        a.filtersOn = shape.filtersOn.value_or(chance(0.8));
        a.projectedSpeeds = shape.projected.value_or(chance(0.25));
        a.interpolate = shape.interpolate.value_or(chance(0.35));
        a.oneRunPerLeg = shape.oneRunPerLeg.value_or(chance(0.6));
        a.integrationMode = shape.integrationMode.value_or(static_cast<int>(below(4)));
        a.gaussianErrors = chance(0.5);
        a.alphaRadius = uniform(10, 100);
        a.rankingAverages = 1 + static_cast<int>(below(5));
        a.unitFactor = pick<double>({1.0, 1.852, 1.609344});
        a.categoryRequested.fill(true);
        drawn.app.minAnalysisSpeedKnots = static_cast<int>(below(11));
        drawn.app.minSats = 4 + static_cast<int>(below(3));
        drawn.app.maxHdop = 2 + static_cast<int>(below(6));
        drawn.rows = 1 + static_cast<int>(below(15));
    }

    // Windows that a session of a few hundred metres and a few minutes can fill.
    void scaleWindows(AnalysisSettings& a, std::int32_t interval) {
        const double metresPerPoint = 10.0 * interval / 1000;
        const double secondsPerPoint = interval / 1000.0;
        for (int c = kCategory100m; c <= kCategoryUserDistance; ++c)
            a.categoryWindow[static_cast<std::size_t>(c)] = std::round(uniform(2, 25) * metresPerPoint);
        a.categoryWindow[kCategory2s] = chance(0.5) ? 2 : std::round(uniform(2, 6) * secondsPerPoint);
        for (int c = kCategory10s; c <= kCategoryUserDuration; ++c)
            a.categoryWindow[static_cast<std::size_t>(c)] = std::max(1.0, std::round(uniform(3, 40) * secondsPerPoint));
        if (chance(0.2)) a.categoryWindow[kCategory24hours] = 86400;
        for (int c = kCategoryAlpha250; c <= kCategoryAlpha1000; ++c)
            a.categoryWindow[static_cast<std::size_t>(c)] = std::round(uniform(8, 40) * metresPerPoint);
    }

    void setTimeLimits(Session& session) {
        const auto points = session.points.all();
        const std::int64_t first = points.front().timeMs / 1000;
        const std::int64_t last = points.back().timeMs / 1000;
        const std::int64_t span = std::max<std::int64_t>(last - first, 1);
        session.startLimit = chance(0.8) ? first + static_cast<std::int64_t>(below(static_cast<std::size_t>(span))) / 3 : 0;
        session.stopLimit = last - static_cast<std::int64_t>(below(static_cast<std::size_t>(span))) / 3;
    }

    // A gate across the session's first stretch, so that only part of the track lies in its corridor.
    void setGate(Session& session) {
        const auto points = session.points.all();
        const TrackPoint& a = points[points.size() / 4];
        session.gates.gatePointCount = 2;
        session.gates.latitude[0] = a.latitude + 0.0005;
        session.gates.longitude[0] = a.longitude;
        session.gates.latitude[1] = a.latitude - 0.0005;
        session.gates.longitude[1] = a.longitude;
        session.gates.gateWidth = uniform(50, 500);
        session.analysis.constrainToGates = true;
    }

    std::uint64_t state_;
};

}  // namespace velarun::testing
