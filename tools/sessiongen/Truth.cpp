/*
 * Generates the truth for a scenario and prints it as a table of best runs per category.
 * TruthSampler is passed to generateSession like any other fix writer. It keeps only valid fixes,
 * with their ideal position and speed, and a path built by adding the ideal-path difference
 * between consecutive samples. computeTruth runs the generator into such a sampler and passes the
 * samples to bestRuns. truthTable then prints each row with its category label, both speed units
 * and both timestamps.
 */
#include "sessiongen/Truth.h"

#include "sessiongen/Categories.h"
#include "sessiongen/CivilTime.h"
#include "sessiongen/GenMessages.h"
#include "sessiongen/SessionGenerator.h"
#include "sessiongen/TextFormat.h"

namespace velarun::sessiongen {

void TruthSampler::write(const Fix& fix) {
    if (!fix.valid) return;
    TruthSample sample;
    sample.timeMs = fix.timeMs;
    sample.speedMs = fix.idealSpeedMs;
    sample.position = geodeticToEcef({fix.idealLatitudeDeg, fix.idealLongitudeDeg, 0.0});
    // The first sample never counts as following a break, since there is no earlier sample for it
    // to be cut off from.
    sample.followsBreak = fix.followsBreak && !samples.empty();
    sample.pathM = samples.empty() ? 0.0 : samples.back().pathM;
    // What happened while no valid fix was logged cannot be measured: it adds no path.
    if (!samples.empty() && !fix.followsBreak) sample.pathM += fix.idealPathM - lastIdealPathM_;
    // The last ideal path is stored even after a break, so the next difference starts from this
    // fix. For ideal paths 100, 250 (after a break) and 260, the samples get 0, 0 and 10.
    lastIdealPathM_ = fix.idealPathM;
    samples.push_back(sample);
}

bool computeTruth(const Scenario& scenario, const TruthSettings& settings, std::vector<TruthRow>& rows,
                  std::string& error) {
    TruthSampler sampler;
    std::int64_t fixCount = 0;
    if (!generateSession(scenario, sampler, fixCount, error)) return false;
    rows = bestRuns(sampler.samples, settings);
    return true;
}

namespace {

std::string timestamp(std::int64_t timeMs) {
    const CivilTime t = CivilTime::fromMs(timeMs);
    return textf(messages::kTimestamp, t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
}

std::string label(const CategoryInfo& category, const TruthSettings& settings) {
    // The two user categories print the configured length or duration in their label instead of
    // the fixed label.
    if (category.number == kUserLengthCategory) return textf(messages::kUserLengthLabel, settings.userLengthM);
    if (category.number == kUserDurationCategory) return textf(messages::kUserDurationLabel, settings.userDurationS);
    return category.label;
}

}  // namespace

std::string truthTable(const std::vector<TruthRow>& rows, const TruthSettings& settings) {
    std::string table =
        textf(messages::kTruthHeader, settings.alphaRadiusM, settings.userLengthM, settings.userDurationS);
    for (const TruthRow& row : rows) {
        const CategoryInfo& category = categoryInfo(row.category);
        const std::string name = label(category, settings);
        // A category with no run keeps its number and label, and every other column gets the empty
        // marker.
        if (!row.found) {
            table += textf(messages::kTruthNone, row.category, name.c_str(), messages::kTruthEmpty,
                           messages::kTruthEmpty, messages::kTruthEmpty, messages::kTruthEmpty);
            continue;
        }
        // Knots are km/h divided by 1.852, since one knot is 1.852 km/h; the duration is printed
        // in seconds.
        table += textf(messages::kTruthRow, row.category, name.c_str(), row.speedKmh, row.speedKmh / 1.852,
                       static_cast<double>(row.durationMs) / 1000.0, row.lengthM, timestamp(row.startTimeMs).c_str(),
                       timestamp(row.endTimeMs).c_str());
    }
    return table;
}

}  // namespace velarun::sessiongen
