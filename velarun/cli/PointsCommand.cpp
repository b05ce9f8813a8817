/*
 * Adds the points subcommand. It loads and analyses the named files through loadAndAnalyse, then
 * prints every track point of the session as CSV on stdout. The options sit in a shared_ptr so the
 * callback, which runs after parsing, still owns them. When the load fails, the exit code becomes
 * 1 and nothing is printed.
 */
#include <cstdio>
#include <memory>

#include "velarun/cli/Commands.h"
#include "velarun/cli/Loading.h"

namespace velarun::cli {

namespace {

void printPoints(const Session& session) {
    std::printf("index,timeMs,lat,lon,alt,groundSpeed,course,fixScore,satsUsed,hdop,speedAccuracy,status,speed,"
                "stepSeconds,stepDistance\n");
    const auto points = session.points.all();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TrackPoint& p = points[i];
        // %.17g prints each double with enough digits to read back the same value. The index is
        // the point's position in session.points.all(), counting from 0.
        std::printf("%zu,%lld,%.17g,%.17g,%.17g,%.17g,%.17g,%d,%d,%.17g,%.17g,%u,%.17g,%.17g,%.17g\n", i,
                    static_cast<long long>(p.timeMs), p.latitude, p.longitude, p.altitude, p.groundSpeed, p.course,
                    p.fixScore, p.satsUsed, p.hdop, p.speedAccuracy, p.status, p.speed, p.stepSeconds,
                    p.stepDistance);
    }
}

}  // namespace

void addPointsCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<AnalysedLoadOptions>();
    CLI::App* command = app.add_subcommand("points", "load and analyse files and list every point as CSV");
    options->addTo(*command);
    command->callback([options, &exitCode] {
        TerminalUserInterface ui;
        Session session;
        if (!loadAndAnalyse(*options, session, ui)) {
            exitCode = 1;
            return;
        }
        printPoints(session);
    });
}

}  // namespace velarun::cli
