/*
 * Builds the GET address that sends a session's five best 10 s runs to one of two speed leagues.
 * Each run's point span comes from runSpanOf under the 10 s integration mode. A Query then appends
 * key='value' pairs in a fixed order: the date and time of the fifth run's end, the login and
 * password, and the totals. The start and end coordinates, speeds and end times of all five runs
 * follow, then the best of six other categories, plus the 1 hour best for the island league.
 */
#include "velarun/export/upload/LeagueQuery.h"

#include "velarun/analysis/Categories.h"
#include "velarun/export/upload/PercentEncoding.h"
#include "velarun/export/upload/RunSpan.h"
#include "velarun/export/upload/UploadTexts.h"
#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

using namespace upload_texts;

namespace {

constexpr int kLeagueRuns = 5;

// Accumulates the address. The first key gets "?" and every later key "&", so keys appear in the
// order they are added.
class Query {
public:
    explicit Query(std::string address) : text_(std::move(address)) {}

    // The key goes in as written. The value is wrapped in single quotes and percent-encoded unless
    // encode is false, so a first add("name", "a b") appends ?name='a%20b'.
    void add(const std::string& key, const std::string& value, bool encode = true) {
        text_ += separator_;
        separator_ = "&";
        text_ += key + "='" + (encode ? percentEncodeValue(value) : value) + "'";
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    const char* separator_ = "?";
};

// Packs a time as HHMMSS, so 14:07:09 gives 140709. dateNumber packs DDMMYY the same way: 5 March
// 2023 gives 50323, which prints with %06d as "050323".
int clockNumber(const CalendarTime& t) { return t.hour * 10000 + t.minute * 100 + t.second; }
int dateNumber(const CalendarTime& t) { return t.day * 10000 + t.month * 100 + t.year - 2000; }

}  // namespace

std::string LeagueQueryAddress(const Session& session, UploadTarget league, const std::string& baseAddress,
                               const std::string& login, const std::string& password, bool twoDevices,
                               bool encodePassword) {
    const AnalysisExtent& extent = session.results.extent;
    const BestRunTable& table = session.results.bestRuns;
    const int mode = IntegrationModeFor(session.analysis, kCategory10s);
    RunSpan spans[kLeagueRuns];
    for (int r = 0; r < kLeagueRuns; ++r) spans[r] = runSpanOf(session, table.at(kCategory10s, r), mode);
    const auto points = session.points.all();
    // An index past the point list yields a default TrackPoint instead of reading out of range.
    auto point = [&](std::size_t index) { return index < points.size() ? points[index] : TrackPoint{}; };
    // The date and time keys come from the end point of the fifth-ranked run, not the first.
    const CalendarTime lastEnd = calendarFromMs(point(spans[kLeagueRuns - 1].end).timeMs);

    Query query(baseAddress + (league == UploadTarget::LeagueIsland ? kLeagueIslandPath : kLeagueNorthPath));
    query.add("date", format("%06d", dateNumber(lastEnd)));
    query.add("time", format("%06d", clockNumber(lastEnd)));
    query.add("name", login);
    query.add("pass", password, encodePassword);
    // Metres are kilometres times 1000, or times 500 with two devices, which halves the combined
    // track. The total seconds are halved the same way and truncated to int.
    query.add("length", format("%.1f", extent.totalLengthKm * (twoDevices ? 500 : 1000)));
    query.add("total", format("%d", static_cast<int>(twoDevices ? extent.totalTimeSec / 2 : extent.totalTimeSec)));
    const struct {
        const char* key;
        bool atEnd;
        bool latitude;
    } corners[] = {{"lats", false, true}, {"late", true, true}, {"lngs", false, false}, {"lnge", true, false}};
    for (const auto& corner : corners) {
        for (int r = 0; r < kLeagueRuns; ++r) {
            const TrackPoint p = point(corner.atEnd ? spans[r].end : spans[r].start);
            query.add(format("%s%d", corner.key, r + 1), format("%.7f", corner.latitude ? p.latitude : p.longitude));
        }
    }
    for (int r = 0; r < kLeagueRuns; ++r)
        query.add(format("s10%d", r + 1), format("%.3f", table.at(kCategory10s, r).speed));
    for (int r = 0; r < kLeagueRuns; ++r)
        query.add(format("t10%d", r + 1), format("%06d", clockNumber(calendarFromMs(point(spans[r].end).timeMs))));
    const struct {
        const char* key;
        int category;
    } bests[] = {{"s2", kCategory2s},       {"m100", kCategory100m},   {"m250", kCategory250m},
                 {"m500", kCategory500m},   {"m1852", kCategory1852m}, {"a500", kCategoryAlpha500}};
    for (const auto& best : bests) query.add(best.key, format("%.3f", table.at(best.category, 0).speed));
    if (league == UploadTarget::LeagueIsland) query.add("hour", format("%.3f", table.at(kCategory1hour, 0).speed));
    return query.text();
}

std::string LeagueConfirmationAddress(const std::string& baseAddress, const std::string& login) {
    return format(kLeagueConfirmation, baseAddress.c_str(), percentEncodeValue(login).c_str());
}

}  // namespace velarun
