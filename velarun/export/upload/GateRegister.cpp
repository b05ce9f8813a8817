/*
 * Registers a saved gate file with the home page by one HTTP GET whose query carries the date, the
 * file's name, the track length and four corner positions. GateQueryAddress builds that address
 * using the session's rank-1 10 s run, and gateRegisterHook wraps UploadGate in a GateSavedHook.
 */
#include "velarun/export/upload/GateRegister.h"

#include <algorithm>
#include <cmath>

#include "velarun/analysis/Categories.h"
#include "velarun/export/upload/PercentEncoding.h"
#include "velarun/export/upload/UploadTexts.h"
#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

namespace {

constexpr double kDegreeScale = 10000000.0;

// Half away from zero, then the fraction dropped.
long long roundedHalfAway(double value) {
    // For example, 2.5 gives 3 and -2.5 gives -3.
    return static_cast<long long>(value >= 0 ? value + 0.5 : value - 0.5);
}

// The file's name without its folder, up to its last dot.
std::string gateName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last dot counts: "a.b.gate" gives "a.b".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

}  // namespace

std::string GateQueryAddress(const Session& session, const std::string& homePage, const std::string& gateFilePath,
                             double trackLength, const std::array<GatePosition, 4>& corners) {
    const CalendarTime date = calendarFromMs(session.results.bestRuns.at(kCategory10s, 0).endTimeMs);
    std::string query = format("?date='%02d%02d%02d'", date.day, date.month, date.year - 2000);
    query += "&name='" + percentEncodeValue(gateName(gateFilePath));
    // The sign of the length is dropped.
    query += format("'&length='%lld'", roundedHalfAway(std::fabs(trackLength)));
    for (std::size_t k = 0; k < corners.size(); ++k) {
        query += format("&lat%zu='%lld'&lng%zu='%lld'", k, roundedHalfAway(corners[k].latitude * kDegreeScale), k,
                        roundedHalfAway(corners[k].longitude * kDegreeScale));
    }
    // Every '-' in the query as built becomes 'm', so a latitude of -33.5 is sent as m335000000.
    std::replace(query.begin(), query.end(), '-', 'm');
    return homePage + upload_texts::kGateRegisterPath + query;
}

void UploadGate(const Session& session, const UploadConfig& config, HttpClient& http, const std::string& gateFilePath,
                const GateSetup& gates) {
    // Fewer than two gate points make no gate, so nothing is sent; the answer to the request is
    // never read.
    if (!config.gateRegister || config.homePage.empty() || gates.gatePointCount < 2) return;
    const std::unique_ptr<HttpRequest> request = http.newRequest();
    if (!request) return;
    const std::array<GatePosition, 4> corners = gateCorners(gates, CCruncher());
    request->get(GateQueryAddress(session, config.homePage, gateFilePath, gates.trackLength, corners));
}

GateSavedHook gateRegisterHook(const Session& session, const UploadConfig& config, HttpClient& http) {
    // The session and the client are captured by reference and must outlive the hook; the config
    // is copied.
    return [&session, config, &http](const std::string& path, const GateSetup& gates) {
        UploadGate(session, config, http, path, gates);
    };
}

}  // namespace velarun
