#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sessiongen/NmeaWriter.h"
#include "sessiongen/Scenario.h"
#include "sessiongen/SessionGenerator.h"
#include "sessiongen/Sky.h"
#include "sessiongen/TextSink.h"
#include "sessiongen/Truth.h"
#include "support/Analysis.h"
#include "support/TempDir.h"
#include "velarun/load/LoadFiles.h"

namespace velarun::testing {

namespace sg = velarun::sessiongen;

// A session written by the generator as an NMEA file, with its true best runs.
struct GeneratedSession {
    std::string path;
    std::vector<sg::TruthRow> truth;  // truth[c - 1] is category c

    const sg::TruthRow& of(int category) const { return truth.at(static_cast<std::size_t>(category - 1)); }
};

inline GeneratedSession generateSession(const sg::Scenario& scenario, const TempDir& dir, const std::string& name,
                                        const sg::TruthSettings& settings = {}) {
    sg::StringSink sink;
    sg::NmeaWriter nmea(sink, scenario.sentences, sg::Sky::fromSeed(scenario.seed));
    std::int64_t fixes = 0;
    std::string error;
    GeneratedSession session;
    if (!sg::generateSession(scenario, nmea, fixes, error) ||
        !sg::computeTruth(scenario, settings, session.truth, error))
        return session;
    session.path = dir.write(name, sink.text());
    return session;
}

// Loads files as the program's open command does; `adjust` changes settings (as the person
// would on the view) before the analysis runs.
inline bool loadAndAnalyse(Session& session, const std::vector<std::string>& paths, ScriptedUserInterface& ui,
                           const std::function<void(Session&)>& adjust = {}, const AppSettings& app = {}) {
    FakeClock clock;
    AnalysisServices analysis{ui, clock, nullptr};
    LoadServices services{ui,
                          app,
                          [&](Session& loaded) {
                              if (adjust) adjust(loaded);
                              DetermineMaxSpeed(loaded, app, app.maxRows, analysis);
                          },
                          {}};
    return LoadFiles(session, paths, services);
}

// The speed of the first row of a report section, as printed (0 when the section has none).
inline double reportedSpeed(const std::string& report, const std::string& heading) {
    const std::size_t section = report.find("\n" + heading + ":\n");
    if (section == std::string::npos) return -1.0;
    const std::size_t columns = report.find('\n', section + heading.size() + 3);
    const std::size_t row = columns + 1;
    if (report.compare(row, 8, "average[") == 0) return 0.0;
    double length = 0.0;
    double speed = 0.0;
    int h = 0, m = 0, s = 0;
    std::sscanf(report.c_str() + row, "%d:%d:%d %lf %lf", &h, &m, &s, &length, &speed);
    return speed;
}

}  // namespace velarun::testing
