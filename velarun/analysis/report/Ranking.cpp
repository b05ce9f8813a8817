/*
 * Keeps a cross-file ranking in the session: each added value goes into its file's sorted slots,
 * and the whole ranking text is rebuilt after every add. Whether a session ranks by time or by
 * speed comes from its category and gate point count. Entries are ordered by their average over n
 * slots, titled by category and time limits, and printed with names fitted to a fixed width.
 */
#include "velarun/analysis/report/Ranking.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "velarun/analysis/AnalysisTexts.h"
#include "velarun/analysis/CCruncher.h"
#include "velarun/analysis/Categories.h"
#include "velarun/model/Format.h"
#include "velarun/model/SpeedUnits.h"

namespace velarun {

using namespace analysis_texts;

namespace {

// File names longer than this many bytes are cut, and entries are then matched by the cut name.
constexpr std::size_t kMaxRankingName = 259;

// Four gate points without an entry gate are ranked by speed but skip the minimum speed filter in
// AddToRanking.
bool isBuoyCourse(const Session& session) {
    return session.analysis.currentCategory == kCategoryGates && session.gates.gatePointCount == 4 &&
           !session.gates.entryGate;
}

}  // namespace

bool isTimeRanking(const Session& session) {
    const int points = session.gates.gatePointCount;
    // Two points (one gate) and four points rank by speed; three, five, six and more rank by time,
    // e.g. six points give a three-gate course.
    return session.analysis.currentCategory == kCategoryGates && points >= 3 && points != 4;
}

double averageOf(const RankingEntry& entry, int n, bool timeRanking) {
    double sum = 0.0;
    int filled = 0;
    for (int k = 0; k < n; ++k) {
        const float value = entry.values[static_cast<std::size_t>(k)];
        sum += static_cast<double>(value);
        // A zero slot counts as empty, which only changes the divisor for times: {12, 0} averages
        // 12 s by time, while speeds {30, 0} average 15 km/h.
        if (value != 0.0f) ++filled;
    }
    if (timeRanking) return filled > 0 ? sum / filled : 0.0;
    return sum / n;
}

std::vector<std::size_t> rankingOrder(const Session& session, int n) {
    const bool timeRanking = isTimeRanking(session);
    const std::vector<RankingEntry>& entries = session.results.ranking.entries;
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Averages are recomputed on every comparison; stable_sort keeps files with equal averages in
    // the order they were first added.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const double left = averageOf(entries[a], n, timeRanking);
        const double right = averageOf(entries[b], n, timeRanking);
        return timeRanking ? left < right : left > right;
    });
    return order;
}

namespace {

// Cuts or pads a text to a number of characters (UTF-8 sequences count as one).
std::string fitToWidth(const std::string& text, int width) {
    std::string out;
    int characters = 0;
    for (std::size_t k = 0; k < text.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[k]);
        // Lead bytes from 0xC0, 0xE0 and 0xF0 start sequences of 2, 3 and 4 bytes; any other byte
        // counts as one character.
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // Checked before appending, so exactly width characters are kept and the padding below is
        // never negative.
        if (characters == width) break;
        out.append(text, k, length);
        ++characters;
        k += length;
    }
    out.append(static_cast<std::size_t>(width - characters), ' ');
    return out;
}

std::string withoutExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    // Only the last dot is dropped: "a.b.gpx" becomes "a.b"; a name without a dot is kept whole.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string limitsPrefix(const Session& session) {
    // Both limits must be set; either one at 0 gives no prefix.
    if (session.startLimit == 0 || session.stopLimit == 0) return {};
    const CCruncher cruncher;
    // The limits are multiplied by 1000 because SplitTime takes milliseconds.
    const CalendarTime start = cruncher.SplitTime(session.startLimit * 1000);
    const CalendarTime stop = cruncher.SplitTime(session.stopLimit * 1000);
    const std::string text = format(kRankingLimitsStart, start.hour, start.minute);
    // The stop format takes the already formatted start text as its first argument.
    return format(kRankingLimitsStop, text.c_str(), stop.hour, stop.minute);
}

std::string title(const Session& session, int n) {
    const std::string prefix = limitsPrefix(session);
    const char* p = prefix.c_str();
    const int category = session.analysis.currentCategory;
    const GateSetup& gates = session.gates;
    if (category == kCategoryMaximum) return n == 1 ? format(kTitleFastestSpeed, p) : format(kTitleFastestSpeeds, p, n);
    if (category == kCategory10s) return n == 1 ? format(kTitleFastest10s, p) : format(kTitleFastest10sRuns, p, n);
    if (category != kCategoryGates || gates.gatePointCount < 2) {
        // A category outside the table prints a window of 0.
        const double window = category >= 0 && category < kCategoryCount
                                  ? session.analysis.categoryWindow[static_cast<std::size_t>(category)]
                                  : 0.0;
        return format(kTitleWindow, p, window);
    }
    // A single gate, or four points with an entry gate, is titled by its track length; the sign of
    // the length is dropped.
    if (gates.gatePointCount == 2 || (gates.gatePointCount == 4 && gates.entryGate))
        return format(kTitleGates, p, std::fabs(gates.trackLength));
    if (gates.gatePointCount == 4) return format(kTitleBuoyGates, p, std::fabs(gates.trackLength));
    // Each gate has two points, so six points give a title of 3 gates.
    return format(kTitleGateCount, p, gates.gatePointCount / 2);
}

std::string columnHeads(bool timeRanking, int n) {
    std::string heads;
    // One or two values have their own combined heads; more values repeat a per-value head n times
    // and add an average head.
    if (n == 1) return timeRanking ? kTimeHeadOne : kSpeedHeadOne;
    if (n == 2) return timeRanking ? kTimeHeadTwo : kSpeedHeadTwo;
    for (int k = 0; k < n; ++k) heads += timeRanking ? kTimeHeadEach : kSpeedHeadEach;
    return heads + (timeRanking ? kTimeHeadAverage : kSpeedHeadAverage);
}

std::string rowValues(const RankingEntry& entry, bool timeRanking, int n) {
    const double average = averageOf(entry, n, timeRanking);
    const auto value = [&](int k) { return static_cast<double>(entry.values[static_cast<std::size_t>(k)]); };
    if (timeRanking) {
        if (n == 1) return format(kTimeRowOne, average);
        if (n == 2) return format(kTimeRowTwo, value(0), value(1), average);
    } else {
        if (n == 1) return format(kSpeedRowOne, average, average / kKmhPerKnot);
        if (n == 2)
            return format(kSpeedRowTwo, value(0), value(0) / kKmhPerKnot, value(1), value(1) / kKmhPerKnot, average,
                          average / kKmhPerKnot);
    }
    std::string text;
    // With more than two values, each speed column and the average show only the knots figure;
    // times print as they are.
    for (int k = 0; k < n; ++k) text += format(kRowEach, timeRanking ? value(k) : value(k) / kKmhPerKnot);
    return text + format(kRowAverage, timeRanking ? average : average / kKmhPerKnot);
}

std::string rankingText(const Session& session, int n) {
    const bool timeRanking = isTimeRanking(session);
    const std::vector<RankingEntry>& entries = session.results.ranking.entries;
    std::string text = title(session, n) + kRankHead + columnHeads(timeRanking, n);
    int rank = 1;
    for (const std::size_t k : rankingOrder(session, n)) {
        // Ranks count from 1 in sorted order; names lose their extension and are padded or cut to
        // kRankNameWidth.
        text += format(kRankStart, rank++, fitToWidth(withoutExtension(entries[k].fileName), kRankNameWidth).c_str());
        text += rowValues(entries[k], timeRanking, n);
    }
    return text;
}

// Inserts the value into the sorted slots: speeds before the first smaller one, times before
// the first larger one or the first empty slot. The value pushed off the end is lost.
void insertValue(RankingEntry& entry, float value, bool timeRanking, int n) {
    const auto begin = entry.values.begin();
    const auto end = begin + n;
    const auto at = std::find_if(
        begin, end, [&](float slot) { return timeRanking ? (slot > value || slot == 0.0f) : slot < value; });
    // A value that beats no slot is dropped; otherwise the last slot falls off, e.g. speeds {30,
    // 25, 0} plus 27 give {30, 27, 25}.
    if (at == end) return;
    std::move_backward(at, end - 1, end);
    *at = value;
}

}  // namespace

std::string fileNameOfPath(const std::string& path) {
    // Both "/" and "\" count as separators, whatever the platform.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ResetRanking(Session& session) {
    session.results.ranking.entries.clear();
    session.results.rankingText.clear();
}

void AddToRanking(Session& session, const AppSettings& app, const std::string& fileName, double value,
                  int valuesPerFile) {
    // valuesPerFile is clamped to 1..kMaxRankingValues, so the slot range in insertValue stays
    // inside values.
    const int n = std::clamp(valuesPerFile, 1, kMaxRankingValues);
    const bool timeRanking = isTimeRanking(session);
    // The minimum is set in knots and compared in km/h; time rankings and buoy courses keep every
    // value.
    if (!timeRanking && !isBuoyCourse(session) && value < app.minAnalysisSpeedKnots * kKmhPerKnot) return;
    const std::string name = fileName.substr(0, kMaxRankingName);
    std::vector<RankingEntry>& entries = session.results.ranking.entries;
    auto entry =
        std::find_if(entries.begin(), entries.end(), [&](const RankingEntry& e) { return e.fileName == name; });
    if (entry == entries.end()) {
        // Once kMaxRankingFiles entries exist, new files are ignored while known files still take
        // values.
        if (entries.size() >= static_cast<std::size_t>(kMaxRankingFiles)) return;
        entries.push_back({name, {}});
        // The iterator is taken again after push_back, since growing the vector can invalidate the
        // old one.
        entry = entries.end() - 1;
    }
    insertValue(*entry, static_cast<float>(value), timeRanking, n);
    // The whole text is rebuilt after every add, so it always matches the current slots.
    session.results.rankingText = rankingText(session, n);
}

}  // namespace velarun
