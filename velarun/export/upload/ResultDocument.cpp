/*
 * Builds the speedResults XML document with pugixml and prints it as a form-encoded request body.
 * The constructor writes the head and the 2 s best speeds. addLinearItems and addProjectedItems
 * then append resultItem elements for up to five ranks per category. setGatePart builds gate items
 * in a separate document, which finish copies into the root after the items already present,
 * followed by the AllPoints list. Point lists index the session's points directly, so spans and
 * ranges must lie within them.
 */
#include "velarun/export/upload/ResultDocument.h"

#include <algorithm>
#include <cmath>

#include "velarun/analysis/AnalysisTexts.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/RunSpeedError.h"
#include "velarun/export/upload/PercentEncoding.h"
#include "velarun/export/upload/RunSpan.h"
#include "velarun/export/upload/UploadFacts.h"
#include "velarun/export/upload/UploadTexts.h"
#include "velarun/export/upload/XmlPrinter.h"
#include "velarun/model/Format.h"
#include "velarun/model/SpeedUnits.h"

namespace velarun {

using namespace upload_texts;

namespace {

constexpr int kItemRanks = 5;
constexpr double kCrossPointMinKmh = 3.704;  // 2 knots

// These categories are always listed in the linear pass. Those of kLinearRequested are added only
// when requested, and kProjected fixes the projected pass and its order.
constexpr int kLinearFirst[] = {kCategory100m, kCategory250m, kCategory500m, kCategory1852m, kCategory2s, kCategory10s};
constexpr int kLinearRequested[] = {kCategory30min, kCategory1hour, kCategory12hours, kCategory24hours,
                                    kCategoryAlpha500};
constexpr int kProjected[] = {kCategory100m, kCategory250m, kCategory500m, kCategory1852m,
                              kCategory2s,   kCategory10s,  kCategory30min};

void addText(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(text.c_str());
}

// Modes outside 0 to 3 are clamped, so 5 selects entry 3 and -1 selects entry 0.
const char* integrationName(int mode) { return kIntegrationNames[std::clamp(mode, 0, 3)]; }

const char* itemType(int category) {
    if (isAlphaCategory(category)) return "alpha";
    return isTimeCategory(category) ? "time" : "distance";
}

const char* linearIntegration(const AnalysisSettings& settings, int category) {
    // Distance categories always use entry 0. Mode 3 applies only to the 10 s category, and every
    // other time category falls back to 0.
    if (!isTimeCategory(category)) return integrationName(0);
    if (settings.integrationMode == 3) return integrationName(category == kCategory10s ? 3 : 0);
    return integrationName(settings.integrationMode);
}

void addPosition(pugi::xml_node parent, const char* name, const TrackPoint& point) {
    pugi::xml_node position = parent.append_child(name).append_child("position");
    position.append_attribute("lat").set_value(format("%.8f", point.latitude).c_str());
    position.append_attribute("lon").set_value(format("%.8f", point.longitude).c_str());
    addText(position, "ele", format("%.1f", point.altitude));
}

// A list of points as the services draw them: "lon lat,%0A" per point, the last without "%0A".
void addPointList(pugi::xml_node parent, const char* name, const Session& session,
                  const std::vector<std::size_t>& indices) {
    // An empty index list still appends the element, with no text.
    pugi::xml_node list = parent.append_child(name);
    const auto points = session.points.all();
    for (std::size_t k = 0; k < indices.size(); ++k) {
        const TrackPoint& p = points[indices[k]];
        const char* pattern = k + 1 < indices.size() ? kPointText : kLastPointText;
        list.append_child(pugi::node_pcdata).set_value(format(pattern, p.longitude, p.latitude).c_str());
    }
}

std::vector<std::size_t> spanIndices(const RunSpan& span) {
    std::vector<std::size_t> indices;
    // Both ends are included. A span whose end lies before its start gives no indices.
    for (std::size_t i = span.start; i <= span.end; ++i) indices.push_back(i);
    return indices;
}

// Error of the mean of two loggers' speeds: each logger's error counts half.
double meanError(const BestRun& row) { return std::sqrt(row.error * row.error + row.error2 * row.error2) * 0.5; }

// Holds references to the session and its row, so it is only valid during one add callback. The
// rank is 1-based.
struct ItemContext {
    const Session& session;
    int category;
    int rank;
    const BestRun& row;
    RunSpan span;
};

void addRunFacts(pugi::xml_node item, const ItemContext& c) {
    addText(item, "rank", format("%d", c.rank));
    addText(item, "speed", format("%.3f", knots(c.row.speed)));
    addText(item, "length", format("%.3f", rowLengthMetres(c.row)));
    addText(item, "time", format("%.3f", rowSeconds(c.row)));
    // The item date is the UTC time of the run's last point.
    addText(item, "date", utcDateTimeText(pointTimeMs(c.session, c.span.end)));
}

void addPositions(pugi::xml_node item, const ItemContext& c, bool withPoints) {
    const auto points = c.session.points.all();
    // span.start and span.end must be valid indices into the point list.
    addPosition(item, "initialPos", points[c.span.start]);
    addPosition(item, "finalPos", points[c.span.end]);
    if (withPoints) addPointList(item, "Points", c.session, spanIndices(c.span));
}

pugi::xml_node newItem(pugi::xml_node root, int category, const AnalysisSettings& settings, const char* mode) {
    pugi::xml_node item = root.append_child("resultItem");
    item.append_attribute("type").set_value(itemType(category));
    // The value attribute carries the category's window with one decimal, so a window of 10 prints
    // as 10.0.
    item.append_attribute("value").set_value(
        format("%.1f", settings.categoryWindow[static_cast<std::size_t>(category)]).c_str());
    item.append_attribute("mode").set_value(mode);
    return item;
}

bool hasPointList(int category) {
    // The 1, 12 and 24 hour items omit their Points list.
    return category != kCategory1hour && category != kCategory12hours && category != kCategory24hours;
}

// Calls `add` for each row of the category with a speed, ranks 1 to 5.
template <typename Add>
void forRankedRows(const Session& session, int category, Add add) {
    // A session without points yields no items at all.
    if (session.pointCount() == 0) return;
    const int mode = IntegrationModeFor(session.analysis, category);
    // Takes at most kItemRanks rows, as many as rowsWithSpeed reports. Each row gets its own run
    // span under the category's integration mode.
    const int rows = rowsWithSpeed(session, category, kItemRanks);
    for (int r = 0; r < rows; ++r) {
        const BestRun& row = session.results.bestRuns.at(category, r);
        add(ItemContext{session, category, r + 1, row, runSpanOf(session, row, mode)});
    }
}

}  // namespace

ResultDocument::ResultDocument(const Session& session, const DocumentFacts& facts) : twoDevices_(facts.twoDevices) {
    const AnalysisSettings& settings = session.analysis;
    const AnalysisExtent& extent = session.results.extent;
    // The head text goes in as a text node before the root element.
    document_.append_child(pugi::node_pcdata).set_value(kDocumentHead);
    root_ = document_.append_child("speedResults");
    root_.append_attribute("version").set_value(kDocumentVersion);
    root_.append_attribute("creator").set_value(
        format(kCreator, analysis_texts::kProduct, escapePercent(facts.homePage).c_str()).c_str());
    root_.append_attribute("integration").set_value(integrationName(settings.integrationMode));
    root_.append_attribute("computation").set_value(settings.useDopplerSpeeds ? kDoppler : kPositional);

    pugi::xml_node software = root_.append_child("software");
    addText(software, "name", kSoftwareName);
    const std::string product = analysis_texts::kProduct;
    // The version is the product text after its last 'V'. Without any 'V', rfind gives npos, and
    // npos + 1 wraps to 0, which keeps the whole text.
    addText(software, "version", product.substr(product.rfind('V') + 1));
    // escapePercent runs first so that the %27, %40 and %5F added by PercentEncodeLogin are not
    // escaped again: a%_b becomes a%25%5Fb.
    addText(root_, "userLogin", PercentEncodeLogin(escapePercent(facts.login)));
    addText(root_, "userPass",
            facts.hidePassword ? std::string(kHiddenPassword) : PercentEncodeLogin(escapePercent(facts.password)));
    addText(root_, "date", utcDateTimeText(facts.startTimeMs));
    pugi::xml_node location = root_.append_child("location");
    location.append_attribute("latitude")
        .set_value(format("%.8f", (extent.minLatitude + extent.maxLatitude) / 2).c_str());
    location.append_attribute("longitude")
        .set_value(format("%.8f", (extent.minLongitude + extent.maxLongitude) / 2).c_str());
    addText(root_, "windDirection", kWindDirection);
    addText(root_, "totalLength", format("%.3f", extent.totalLengthKm * (twoDevices_ ? 500 : 1000)));
    // Uses the unhalved length and time, so the two-device halving would cancel out anyway. For
    // example, 36 km in 3600 s is 36 km/h before the knot conversion. Zero seconds give 0.
    const double averageKnots =
        extent.totalTimeSec == 0 ? 0.0
                                 : extent.totalLengthKm * 3600 / (static_cast<double>(extent.totalTimeSec) * kKmhPerKnot);
    addText(root_, "averageSpeed", format("%.3f", averageKnots));
    const double seconds = static_cast<double>(extent.totalTimeSec);
    addText(root_, "duration", format("%.1f", twoDevices_ ? seconds / 2 : seconds));
    addText(root_, "username", escapePercent(session.identity.userName));
    addText(root_, "device", escapePercent(session.identity.deviceName));
    addText(root_, "numberOfGps", format("%d", twoDevices_ ? 2 : 1));
    addText(root_, "inclTracks", format("%d", twoDevices_ ? 2 : 1));
    addText(root_, "firmware", escapePercent(session.identity.firmware[0]));
    addText(root_, "localTimeSetting", format("%d", session.timezoneHours));

    // best5Average divides by five however many 2 s rows have a speed, so four runs summing to 100
    // give 20 before the conversion to knots.
    const int best = rowsWithSpeed(session, kCategory2s, kItemRanks);
    double sum = 0.0;
    for (int r = 0; r < best; ++r) sum += session.results.bestRuns.at(kCategory2s, r).speed;
    addText(root_, "best5Average", format("%.3f", knots(sum / kItemRanks)));
    // All bestSpeed elements come before all bestSpeedTime elements, and each carries its rank as
    // an attribute.
    for (int r = 0; r < best; ++r) {
        pugi::xml_node speed = root_.append_child("bestSpeed");
        speed.append_attribute("rank").set_value(format("%d", r + 1).c_str());
        speed.append_child(pugi::node_pcdata)
            .set_value(format("%.3f", knots(session.results.bestRuns.at(kCategory2s, r).speed)).c_str());
    }
    for (int r = 0; r < best; ++r) {
        pugi::xml_node time = root_.append_child("bestSpeedTime");
        time.append_attribute("rank").set_value(format("%d", r + 1).c_str());
        // A negative endIndex is clamped to point 0.
        const int end = session.results.bestRuns.at(kCategory2s, r).endIndex;
        time.append_child(pugi::node_pcdata)
            .set_value(utcClockText(pointTimeMs(session, static_cast<std::size_t>(std::max(end, 0)))).c_str());
    }
}

void ResultDocument::addLinearItems(const Session& session) {
    const AnalysisSettings& settings = session.analysis;
    std::vector<int> categories(std::begin(kLinearFirst), std::end(kLinearFirst));
    for (int c : kLinearRequested)
        if (settings.categoryRequested[static_cast<std::size_t>(c)]) categories.push_back(c);
    for (int category : categories) {
        forRankedRows(session, category, [&](const ItemContext& c) {
            pugi::xml_node item = newItem(root_, category, settings, "linear");
            item.append_attribute("integration").set_value(linearIntegration(settings, category));
            addRunFacts(item, c);
            addPositions(item, c, hasPointList(category));
            if (twoDevices_) {
                addText(item, "speed1", format("%.3f", knots(c.row.speed1)));
                addText(item, "speed2", format("%.3f", knots(c.row.speed2)));
            }
            // Error elements appear only when the session has speed errors. A single device gets
            // one error. Two devices get the combined meanError plus each device's own, so errors
            // of 0.3 and 0.4 combine to sqrt(0.25) * 0.5 = 0.25.
            if (!hasSpeedErrors(session)) return;
            if (!twoDevices_) {
                addText(item, "error", format("%.3f", knots(c.row.error)));
                return;
            }
            addText(item, "error", format("%.3f", knots(meanError(c.row))));
            addText(item, "error1", format("%.3f", knots(c.row.error)));
            addText(item, "error2", format("%.3f", knots(c.row.error2)));
        });
    }
}

void ResultDocument::addProjectedItems(const Session& session) {
    for (int category : kProjected) {
        forRankedRows(session, category, [&](const ItemContext& c) {
            // Projected items carry no integration attribute and no per-device speeds. The 30 min
            // item omits its Points list.
            pugi::xml_node item = newItem(root_, category, session.analysis, "projected");
            addRunFacts(item, c);
            if (hasSpeedErrors(session))
                addText(item, "error", format("%.3f", knots(twoDevices_ ? meanError(c.row) : c.row.error)));
            addPositions(item, c, category != kCategory30min);
        });
    }
}

void ResultDocument::setGatePart(const Session& session, const GatePasses& passes) {
    // Resetting drops any gate part from an earlier call, so finish copies only the latest passes.
    gatePart_.reset();
    const auto range = analysedRange(session);
    const auto points = session.points.all();
    const int n = session.gates.gatePointCount;
    // Each gate line has two gate points, so 6 gate points give 3 gates.
    const int gateCount = n / 2;
    auto instant = [&](int i) {
        return i >= 0 && static_cast<std::size_t>(i) < passes.crossingTimesMs.size()
                   ? passes.crossingTimesMs[static_cast<std::size_t>(i)]
                   : std::int64_t{0};
    };
    if (!passes.crossingId.empty()) addText(gatePart_, "crossing_id", escapePercent(passes.crossingId));
    addText(gatePart_, "averageGateSpeed", format("%.3f", knots(passes.averageSpeedKmh)));
    addText(gatePart_, "maxGateSpeed", format("%.3f", knots(passes.maxSpeedKmh)));
    // Adds one resultItem per gate. The first gate has no earlier crossing, and crossing instants
    // outside crossingTimesMs read as 0, so its average and maximum stay 0.
    for (int i = 0; 2 * i < n; ++i) {
        pugi::xml_node item = gatePart_.append_child("resultItem");
        item.append_attribute("type").set_value("gates");
        item.append_attribute("value").set_value(format("%d", gateCount).c_str());
        item.append_attribute("mode").set_value("linear");
        item.append_attribute("integration").set_value(integrationName(0));
        addText(item, "gate", format("%d", i + 1));
        const int id = static_cast<std::size_t>(i) < passes.gateIds.size() ? passes.gateIds[static_cast<std::size_t>(i)] : 0;
        addText(item, "gateId", format("%d", id));
        addText(item, "time", utcDateTimeText(instant(i)));
        double distance = 0.0;
        double highest = 0.0;
        bool anyPoint = false;
        // A point counts when its time lies between the previous crossing and this one, both ends
        // included. highest starts from the first such point.
        if (i >= 1 && range) {
            for (std::size_t k = range->first; k < range->end; ++k) {
                if (points[k].timeMs < instant(i - 1) || points[k].timeMs > instant(i)) continue;
                distance += points[k].stepDistance;
                highest = anyPoint ? std::max(highest, points[k].speed) : points[k].speed;
                anyPoint = true;
            }
        }
        const std::int64_t span = instant(i) - instant(i - 1);
        // Takes the stepDistance sum times 3600 over the span in ms, so 100 over 10000 ms gives
        // 36, which is then divided by kKmhPerKnot. No points or a non-positive span give 0.
        const double average =
            i >= 1 && distance > 0 && span > 0 ? distance * 3600 / (static_cast<double>(span) * kKmhPerKnot) : 0.0;
        addText(item, "avgSpeed", format("%.3f", average));
        addText(item, "maxSpeed", format("%.3f", knots(highest)));
    }
    std::vector<std::size_t> crossPoints;
    // Cross points are the points faster than 2 knots between the first and the last gate
    // crossing. The list element is added even when empty.
    if (range && gateCount > 0) {
        const std::int64_t first = instant(0);
        const std::int64_t last = instant(gateCount - 1);
        for (std::size_t k = range->first; k < range->end; ++k)
            if (points[k].speed > kCrossPointMinKmh && points[k].timeMs >= first && points[k].timeMs <= last)
                crossPoints.push_back(k);
    }
    addPointList(gatePart_, "AllCrossPoints", session, crossPoints);
}

std::string ResultDocument::finish(const Session& session, const AppSettings& app) {
    // append_copy leaves gatePart_ intact. The gate items land after all result items added so far
    // and before AllPoints.
    for (const pugi::xml_node& node : gatePart_.children()) root_.append_copy(node);
    std::vector<std::size_t> listed;
    if (const auto range = analysedRange(session)) {
        // Thins the list to about one point per second, so a 100 ms interval gives a step of 10.
        // Intervals over 1000 ms give 0, which is raised to 1.
        const std::size_t step = static_cast<std::size_t>(std::max(1, 1000 / firstFileIntervalMs(session)));
        // The minimum analysis speed in knots is scaled by kKmhPerKnot before it is compared with
        // point speeds. A point must exceed it strictly.
        const double minimum = app.minAnalysisSpeedKnots * kKmhPerKnot;
        // The time window applies only when both limits are nonzero. The limits are in seconds and
        // are compared against millisecond times.
        const bool limited = session.startLimit != 0 && session.stopLimit != 0;
        const auto points = session.points.all();
        for (std::size_t k = range->first; k < range->end; k += step) {
            const TrackPoint& p = points[k];
            if (!(p.speed > minimum)) continue;
            if (limited && (p.timeMs < session.startLimit * 1000 || p.timeMs > session.stopLimit * 1000)) continue;
            listed.push_back(k);
        }
    }
    addPointList(root_, "AllPoints", session, listed);
    // Escapes & and + in the printed text so the whole document travels as one form field value.
    return formEncodeDocument(printXml(document_));
}

double gateRunMaxSpeed(const Session& session, int endIndex, std::uint32_t durationMs) {
    const auto points = session.points.all();
    // Starts at the point before endIndex, capped at the last point. An endIndex of 0, or no
    // points at all, gives 0.
    const long long last = std::min<long long>(endIndex - 1, static_cast<long long>(points.size()) - 1);
    if (last < 0) return 0.0;
    // Walks backwards while points are strictly later than the last point's time minus durationMs.
    // For example, endIndex 10, a duration of 2000 and point 9 at 50000 ms take every earlier
    // point after 48000 ms.
    const std::int64_t after = points[static_cast<std::size_t>(last)].timeMs - static_cast<std::int64_t>(durationMs);
    double highest = points[static_cast<std::size_t>(last)].speed;
    for (long long k = last - 1; k >= 0 && points[static_cast<std::size_t>(k)].timeMs > after; --k)
        highest = std::max(highest, points[static_cast<std::size_t>(k)].speed);
    return highest;
}

}  // namespace velarun
