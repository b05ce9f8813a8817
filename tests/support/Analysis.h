#pragma once

#include <vector>

#include "support/ScriptedUserInterface.h"
#include "velarun/analysis/DetermineMaxSpeed.h"
#include "velarun/platform/Clock.h"

namespace velarun::testing {

// A clock that says what the test tells it.
class FakeClock : public Clock {
public:
    std::vector<double> wall{0.0};
    std::vector<double> cpu{0.0};

    double wallSeconds() override { return next(wall, wallRead_); }
    double processSeconds() override { return next(cpu, cpuRead_); }

private:
    static double next(const std::vector<double>& values, std::size_t& read) {
        const double value = values[std::min(read, values.size() - 1)];
        ++read;
        return value;
    }
    std::size_t wallRead_ = 0;
    std::size_t cpuRead_ = 0;
};

// Runs the whole analysis of a session with a scripted person; returns what the person saw.
inline ScriptedUserInterface analyse(Session& session, const AppSettings& app = {}, int rows = 10,
                                     RunSearch* search = nullptr) {
    ScriptedUserInterface ui;
    FakeClock clock;
    AnalysisServices services{ui, clock, search};
    DetermineMaxSpeed(session, app, rows, services);
    return ui;
}

// The filled rows of a category.
inline std::vector<BestRun> rowsOf(const Session& session, int category) {
    std::vector<BestRun> rows;
    const BestRun* table = session.results.bestRuns.category(category);
    for (int k = 0; k < kBestRunRows && !table[k].empty(); ++k) rows.push_back(table[k]);
    return rows;
}

}  // namespace velarun::testing
