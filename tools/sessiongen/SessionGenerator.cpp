/*
 * Runs one session: validates and plans the scenario, then passes each fix the stream yields to
 * the writer and finishes it, counting fixes as they go.
 */
#include "sessiongen/SessionGenerator.h"

#include "sessiongen/FixStream.h"
#include "sessiongen/Trajectory.h"

namespace velarun::sessiongen {

bool generateSession(const Scenario& scenario, FixWriter& writer, std::int64_t& fixCount, std::string& error) {
    fixCount = 0;
    Trajectory trajectory;
    if (!validate(scenario, error) || !Trajectory::plan(scenario, trajectory, error)) return false;
    FixStream stream(scenario, trajectory);
    Fix fix;
    while (stream.next(fix)) {
        writer.write(fix);
        ++fixCount;
    }
    writer.finish();
    return true;
}

}  // namespace velarun::sessiongen
