#include "sessiongen/SessionGenerator.h"

#include "sessiongen/FixStream.h"
#include "sessiongen/GenMessages.h"
#include "sessiongen/TextFormat.h"
#include "sessiongen/Trajectory.h"

namespace velarun::sessiongen {

namespace {
// Ten days at 100 Hz: a bound that keeps a typing error from filling the disk.
constexpr long long kMaxFixes = 100LL * 86400 * 10;
}  // namespace

bool generateSession(const Scenario& scenario, FixWriter& writer, std::int64_t& fixCount, std::string& error) {
    fixCount = 0;
    Trajectory trajectory;
    if (!validate(scenario, error) || !Trajectory::plan(scenario, trajectory, error)) return false;
    if (trajectory.endS() * 1000.0 / scenario.periodMs > static_cast<double>(kMaxFixes)) {
        error = textf(messages::kTooManyFixes, kMaxFixes);
        return false;
    }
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
