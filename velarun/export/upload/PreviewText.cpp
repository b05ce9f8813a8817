/*
 * Assembles the readable summary shown before an upload from the format patterns in upload_texts.
 * It covers the target line, the speed method, the filter settings, the totals, up to five 10 s
 * runs with their average, the maximum speed, and lines for the other categories. The filter line
 * reads only the data flags of the first selected file. Which long-duration lines appear depends
 * on the target and on the request flags.
 */
#include "velarun/export/upload/PreviewText.h"

#include "velarun/analysis/Categories.h"
#include "velarun/export/upload/RunSpan.h"
#include "velarun/export/upload/UploadTexts.h"
#include "velarun/model/Format.h"

namespace velarun {

using namespace upload_texts;

namespace {

constexpr int kPreviewRanks = 5;
constexpr std::uint32_t kSatelliteCountBit = 0x10;

std::string filterLine(const Session& session, const AppSettings& app) {
    const AnalysisSettings& settings = session.analysis;
    // The flags stay default-constructed when no file is selected or the first selection's index
    // lies outside fileFlags.
    FileDataFlags flags;
    if (!session.selectedFiles.empty()) {
        const auto file = static_cast<std::size_t>(session.selectedFiles.front());
        if (file < session.fileFlags.size()) flags = session.fileFlags[file];
    }
    std::string line = format(kPreviewMinSpeed, app.minAnalysisSpeedKnots);
    // Settings held in tenths are scaled down, so a maxSpeedErrorTenths of 15 prints as 1.5.
    if (flags.hasSpeedAccuracy) line += format(kPreviewMaxSdop, settings.maxSpeedErrorTenths * 0.1);
    line += format(kPreviewMaxAccel, settings.maxAccelTenths * 0.1);
    if (flags.hasHdop) line += format(kPreviewMaxHdop, app.maxHdop);
    if (flags.ggaMask & kSatelliteCountBit) line += format(kPreviewMinSats, app.minSats);
    return line;
}

// The line of a long duration or alpha result, or nothing when it is not listed for the target.
const char* longRowFormat(int category, UploadTarget target) {
    switch (category) {
    case kCategory30min: return isLeague(target) ? nullptr : kPreview30min;
    // The 1 hour line is dropped only for LeagueNorth. The 30 min, 12 h and 24 h lines are dropped
    // for every league target.
    case kCategory1hour: return target == UploadTarget::LeagueNorth ? nullptr : kPreview1hour;
    case kCategory12hours: return isLeague(target) ? nullptr : kPreview12hours;
    case kCategory24hours: return isLeague(target) ? nullptr : kPreview24hours;
    default: return nullptr;
    }
}

std::string otherRuns(const Session& session, UploadTarget target) {
    const AnalysisSettings& settings = session.analysis;
    std::string text;
    // Walks every category number from kCategory100m through kCategoryAlpha500. Rows whose speed
    // is not above zero, NaN included, are skipped.
    for (int c = kCategory100m; c <= kCategoryAlpha500; ++c) {
        const BestRun& row = session.results.bestRuns.at(c, 0);
        if (!(row.speed > 0)) continue;
        const double window = settings.categoryWindow[static_cast<std::size_t>(c)];
        const bool requested = settings.categoryRequested[static_cast<std::size_t>(c)];
        if ((c >= kCategory100m && c <= kCategory1852m) || c == kCategory2s) {
            text += format(kPreviewWindowRow, window, c == kCategory2s ? kPreviewSeconds : kPreviewMetres,
                           knots(row.speed), row.speed, rowLengthMetres(row), rowSeconds(row));
        } else if (c == kCategoryAlpha500) {
            text += format(kPreviewAlpha, window, knots(row.speed), row.speed, rowLengthMetres(row), rowSeconds(row));
        } else if (const char* pattern = longRowFormat(c, target); pattern != nullptr && requested) {
            text += format(pattern, knots(row.speed), row.speed, rowLengthMetres(row), rowSeconds(row));
        }
    }
    return text;
}

}  // namespace

std::string UploadPreviewText(const Session& session, const AppSettings& app, UploadTarget target,
                              const std::string& address, bool twoDevices) {
    const AnalysisSettings& settings = session.analysis;
    const AnalysisExtent& extent = session.results.extent;
    std::string text = format(target == UploadTarget::CustomWebsite ? kPreviewCustomTarget : kPreviewTarget,
                              address.c_str());
    if (settings.useDopplerSpeeds)
        text += format(kPreviewSpeeds, kPreviewDoppler, kPreviewSpline);
    else
        text += format(kPreviewSpeeds, kPreviewPositional, "");
    text += filterLine(session, app);
    const double lengthKm = twoDevices ? extent.totalLengthKm / 2 : extent.totalLengthKm;
    // Counts whole minutes, truncated, and halves the time for two devices, so 7200 s gives 60
    // rather than 120.
    const long long minutes = static_cast<long long>(extent.totalTimeSec / (twoDevices ? 120 : 60));
    text += format(kPreviewTotals, lengthKm, minutes);

    text += kPreviewBest10s;
    const BestRun* runs = session.results.bestRuns.category(kCategory10s);
    const int listed = rowsWithSpeed(session, kCategory10s, kPreviewRanks);
    double sum = 0.0;
    for (int r = 0; r < listed; ++r) {
        const BestRun& row = runs[r];
        text += format(kPreview10sRow, r + 1, knots(row.speed), row.speed, rowLengthMetres(row), rowSeconds(row));
        sum += row.speed;
    }
    // Divides by five whatever the number listed, so three runs at 30, 31 and 32 give 93 / 5 =
    // 18.6.
    const double average = sum / kPreviewRanks;
    text += format(kPreviewAverage, knots(average), average);
    const double maxSpeed = session.results.bestRuns.at(kCategoryMaximum, 0).speed;
    text += format(kPreviewMaxSpeed, knots(maxSpeed), maxSpeed);
    text += otherRuns(session, target);
    return text;
}

}  // namespace velarun
