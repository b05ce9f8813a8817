/*
 * Turns the session's result tables into ordered JSON: files, unit, totals, one entry per searched
 * category with its best rows and averages, and the cross-file ranking. Each row gets point
 * statistics gathered by walking back from the run's end point to its start time. mergeRankingJson
 * reads the ranking part of such a document back and adds its values to another session through
 * AddToRanking. The `started` flag passed between calls makes the first ranking set the merged
 * settings, and each later ranking must match them.
 */
#include "velarun/export/ResultsJson.h"

#include <algorithm>
#include <cmath>

#include "velarun/analysis/AnalysisTexts.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/RunSpeedError.h"
#include "velarun/analysis/report/Ranking.h"
#include "velarun/analysis/report/ResultsReport.h"
#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

using json = nlohmann::ordered_json;

namespace {

// "2024-06-01T10:00:12.000Z"
std::string isoTime(std::int64_t timeMs) {
    const CalendarTime t = calendarFromMs(timeMs);
    return format("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day, t.hour, t.minute, t.second,
                  t.millisecond);
}

// "[knots]" -> "knots"
std::string unitName(double unitFactor) {
    const std::string label = unitLabel(unitFactor);
    // Strips the first and last character of the label, expecting it to be bracketed.
    return label.substr(1, label.size() - 2);
}

json timeLimits(const Session& session) {
    // A zero in either limit means no limits are set, written as null.
    if (session.startLimit == 0 || session.stopLimit == 0) return nullptr;
    return {{"start", session.startLimit}, {"stop", session.stopLimit}};
}

// What the points of a run were like: those from its start to its end point.
json pointFacts(const Session& session, int endIndex, std::int64_t startMs) {
    const auto points = session.points.all();
    if (endIndex < 0 || static_cast<std::size_t>(endIndex) >= points.size()) return nullptr;
    double sdop = 0, hdop = 0, satellites = 0;
    double lowest = points[static_cast<std::size_t>(endIndex)].speed, highest = lowest;
    int count = 0;
    // Walks backwards from the end point while points are not earlier than the start. The end
    // point always counts, so count is at least 1 and the means never divide by zero. For example,
    // 1 Hz points and a 2 s run starting exactly on a point give 3 points.
    for (int i = endIndex; i >= 0 && (i == endIndex || points[static_cast<std::size_t>(i)].timeMs >= startMs); --i) {
        const TrackPoint& p = points[static_cast<std::size_t>(i)];
        sdop += p.speedAccuracy;
        hdop += p.hdop;
        satellites += p.satsUsed;
        lowest = std::min(lowest, p.speed);
        highest = std::max(highest, p.speed);
        ++count;
    }
    return {{"points", count},
            {"sdopMeanKmh", sdop / count},
            {"speedMinKmh", lowest},
            {"speedMaxKmh", highest},
            {"satellitesMean", satellites / count},
            {"hdopMean", hdop / count}};
}

json rowJson(const Session& session, const BestRun& run, int rank, bool twoDevices, bool withErrors) {
    const double unit = session.analysis.unitFactor;
    // The start is derived from the end: an end at 12000 ms with a duration of 10000 ms gives a
    // start at 2000 ms.
    const std::int64_t startMs = run.endTimeMs - run.durationMs;
    json row = {{"rank", rank},
                {"start", isoTime(startMs)},
                {"end", isoTime(run.endTimeMs)},
                {"startMs", startMs},
                {"endMs", run.endTimeMs},
                {"durationS", run.durationMs / 1000.0},
                {"length", run.length},
                {"speedKmh", run.speed},
                {"speed", run.speed / unit}};
    // With two devices, the combined error is half the root of the summed squares: 0.3 and 0.4
    // give sqrt(0.25) × 0.5 = 0.25.
    const double error = twoDevices ? std::sqrt(run.error * run.error + run.error2 * run.error2) * 0.5 : run.error;
    row["errorKmh"] = withErrors ? json(error) : json(nullptr);
    row["error"] = withErrors ? json(error / unit) : json(nullptr);
    // The top-level statistics use device 1's end point, so they match device1's.
    row["pointFacts"] = pointFacts(session, run.endIndex, startMs);
    if (twoDevices) {
        row["device1"] = {{"speedKmh", run.speed1},
                          {"errorKmh", withErrors ? json(run.error) : json(nullptr)},
                          {"pointFacts", pointFacts(session, run.endIndex, startMs)}};
        row["device2"] = {{"speedKmh", run.speed2},
                          {"errorKmh", withErrors ? json(run.error2) : json(nullptr)},
                          {"pointFacts", pointFacts(session, run.endIndex2, startMs)}};
    }
    return row;
}

json categoryJson(const Session& session, int category) {
    const bool twoDevices = session.results.twoDevices;
    const bool withErrors = hasSpeedErrors(session);
    const bool lengthInSeconds =
        session.analysis.interpolate && isDistanceCategory(category) && category > kCategoryMaximum;
    const BestRun* rows = session.results.bestRuns.category(category);
    json list = json::array();
    // The rows end at the first empty one; the averages below are still taken from the whole
    // table.
    for (int k = 0; k < kBestRunRows && !rows[k].empty(); ++k)
        list.push_back(rowJson(session, rows[k], k + 1, twoDevices, withErrors));
    const BestRowAverages a = bestRowAverages(rows, kBestRunRows);
    return {{"category", category},
            {"name", categoryLabel(session, category)},
            {"window", session.analysis.categoryWindow[static_cast<std::size_t>(category)]},
            {"lengthUnit", lengthInSeconds ? "s" : "m"},
            {"rows", list},
            {"averages",
             {{"2", {{"kmh", a.kmh2}, {"knots", a.knots2}}},
              {"3", {{"kmh", a.kmh3}, {"knots", a.knots3}}},
              {"5", {{"kmh", a.kmh5}, {"knots", a.knots5}}}}}};
}

}  // namespace

json resultsJson(const Session& session) {
    const AnalysisResults& results = session.results;
    const bool twoDevices = results.twoDevices;
    json files = json::array();
    for (const std::string& path : session.filePaths) files.push_back(path);
    json categories = json::array();
    // After running out of memory no category is listed. Otherwise, only the categories from the
    // maximum up that were searched are listed.
    if (!results.outOfMemory)
        for (int c = kCategoryMaximum; c < kCategoryCount; ++c)
            if (results.searched[static_cast<std::size_t>(c)]) categories.push_back(categoryJson(session, c));
    const AnalysisExtent& extent = results.extent;
    return {{"program", analysis_texts::kProduct},
            {"files", files},
            {"unit", unitName(session.analysis.unitFactor)},
            {"unitFactor", session.analysis.unitFactor},
            {"twoDevices", twoDevices},
            {"timeLimits", timeLimits(session)},
            {"totals",
             {{"timeMinutes", extent.totalTimeSec / (twoDevices ? 120 : 60)},
              {"timeSeconds", twoDevices ? extent.totalTimeSec / 2.0 : static_cast<double>(extent.totalTimeSec)},
              {"lengthKm", twoDevices ? extent.totalLengthKm * 0.5 : extent.totalLengthKm}}},
            {"categories", categories},
            {"ranking", rankingJson(session)}};
}

json rankingJson(const Session& session) {
    const std::vector<RankingEntry>& entries = session.results.ranking.entries;
    if (entries.empty()) return nullptr;
    // Values per file are clamped to 1 up to kMaxRankingValues, so the value loop stays within
    // each entry's array.
    const int n = std::clamp(session.analysis.rankingAverages, 1, kMaxRankingValues);
    const int category = session.analysis.currentCategory;
    const std::vector<std::size_t> order = rankingOrder(session, n);
    json list = json::array();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const RankingEntry& entry = entries[k];
        json values = json::array();
        for (int v = 0; v < n; ++v) values.push_back(entry.values[static_cast<std::size_t>(v)]);
        // The place is the entry's position in the ranking order plus one, while the entries
        // themselves are listed in the order they were entered.
        const auto place = std::find(order.begin(), order.end(), k) - order.begin() + 1;
        list.push_back({{"rank", place}, {"file", entry.fileName}, {"values", values}, {"average", averageOf(entry, n, isTimeRanking(session))}});
    }
    // The current category may lie outside the table; its name is then null and its window 0.
    const bool validCategory = category >= 0 && category < kCategoryCount;
    return {{"category", category},
            {"name", validCategory ? json(categoryLabel(session, category)) : json(nullptr)},
            {"window", validCategory ? session.analysis.categoryWindow[static_cast<std::size_t>(category)] : 0.0},
            {"kind", isTimeRanking(session) ? "time" : "speed"},
            {"valuesPerFile", n},
            {"timeLimits", timeLimits(session)},
            {"entries", list}};
}

bool mergeRankingJson(const json& document, Session& merged, const AppSettings& app, bool& started,
                      std::string& error) {
    // A missing key or a wrong type raises a json exception, which is turned into the error text.
    try {
        const json& ranking = document.at("ranking");
        // A null ranking adds nothing and leaves `started` unchanged, so a later document can
        // still set the settings.
        if (ranking.is_null()) return true;
        const int category = ranking.at("category").get<int>();
        const int n = ranking.at("valuesPerFile").get<int>();
        // Only the categories resultsJson can list, and a value count the ranking can hold, are
        // accepted.
        if (category < kCategoryMaximum || category >= kCategoryCount || n < 1 || n > kMaxRankingValues) {
            error = "a ranking of a category or size this program does not merge";
            return false;
        }
        AnalysisSettings& settings = merged.analysis;
        // The first ranking sets the category, count, window and limits; every later one must
        // match the category and count.
        if (!started) {
            started = true;
            settings.currentCategory = category;
            settings.rankingAverages = n;
            settings.categoryWindow[static_cast<std::size_t>(category)] = ranking.at("window").get<double>();
            const json& limits = ranking.at("timeLimits");
            merged.startLimit = limits.is_null() ? 0 : limits.at("start").get<std::int64_t>();
            merged.stopLimit = limits.is_null() ? 0 : limits.at("stop").get<std::int64_t>();
        } else if (category != settings.currentCategory || n != settings.rankingAverages) {
            error = "a ranking of another category or number of values";
            return false;
        }
        for (const json& entry : ranking.at("entries")) {
            const std::string file = entry.at("file").get<std::string>();
            for (const json& value : entry.at("values")) {
                const double v = value.get<double>();
                // Zero values are skipped. Each remaining value is added under its file name as a
                // separate ranking entry, as the analysis does.
                if (v != 0.0) AddToRanking(merged, app, file, v, n);
            }
        }
        return true;
    } catch (const json::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace velarun
