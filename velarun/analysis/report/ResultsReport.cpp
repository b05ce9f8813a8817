/*
 * Builds the results report from a session's analysis: a header of product, files, settings, time
 * limits and totals, then one section per searched category. Each section has a heading chosen by
 * category type and window, a column line in the display unit, the filled best rows and the means
 * of the best 2, 3 and 5 speeds. Speeds are divided by the session's unit factor on output, and
 * with two devices the rows show both devices' speeds.
 */
#include "velarun/analysis/report/ResultsReport.h"

#include <cmath>

#include "velarun/analysis/AnalysisTexts.h"
#include "velarun/analysis/CCruncher.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/RunSpeedError.h"
#include "velarun/model/Format.h"
#include "velarun/model/OneDataSet.h"
#include "velarun/model/SpeedUnits.h"

namespace velarun {

using namespace analysis_texts;

namespace {

// A position past the selection, or a segment whose file index lies outside filePaths, prints
// kNoFileName instead of failing.
std::string pathOfSelectedSegment(const Session& session, std::size_t position) {
    if (position >= session.selectedSegments.size()) return kNoFileName;
    const int file = session.fileOfSegment(static_cast<std::size_t>(session.selectedSegments[position]));
    if (file < 0 || static_cast<std::size_t>(file) >= session.filePaths.size()) return kNoFileName;
    return session.filePaths[static_cast<std::size_t>(file)];
}

std::string fileLines(const Session& session) {
    if (!isOneDataSet(session)) return {};
    std::string lines = format(kFileName, pathOfSelectedSegment(session, 0).c_str());
    // A second file line appears only when two devices are combined.
    if (session.results.twoDevices) lines += format(kFileName, pathOfSelectedSegment(session, 1).c_str());
    return lines;
}

std::string heading(const Session& session, int category) {
    // The window is read before the checks below, so category must be a valid index into
    // categoryWindow.
    const double window = session.analysis.categoryWindow[static_cast<std::size_t>(category)];
    if (category == kCategoryMaximum) return kMaximumHeading;
    if (isDistanceCategory(category)) return format(kWindowHeading, window, kMetres);
    if (isAlphaCategory(category)) return format(kAlphaHeading, window, session.analysis.alphaRadius);
    // Time windows use the largest fitting unit: 30 s in seconds, 300 s as 5 minutes, exactly 3600
    // s as 1 hour, 7200 s as 2 hours.
    if (window < 60) return format(kWindowHeading, window, kSeconds);
    if (window < 3600) return format(kWindowHeading, window / 60, kMinutes);
    if (window == 3600) return format(kWindowHeading, 1.0, kHour);
    return format(kWindowHeading, window / 3600, kHours);
}

std::string row(const Session& session, const BestRun& run) {
    const CalendarTime end = CCruncher().SplitTime(run.endTimeMs);
    const double unit = session.analysis.unitFactor;
    const bool twoDevices = session.results.twoDevices;
    if (hasSpeedErrors(session)) {
        if (twoDevices) {
            // The combined error is half the root of the summed squares: errors 0.3 and 0.4 give
            // 0.25.
            const double combined = std::sqrt(run.error * run.error + run.error2 * run.error2) * 0.5;
            return format(kRowTwoDevicesWithErrors, end.hour, end.minute, end.second, run.length, run.speed / unit,
                          combined / unit, run.speed1 / unit, run.error / unit, run.speed2 / unit, run.error2 / unit);
        }
        return format(kRowWithError, end.hour, end.minute, end.second, run.length, run.speed / unit, run.error / unit);
    }
    if (twoDevices)
        return format(kRowTwoDevices, end.hour, end.minute, end.second, run.length, run.speed / unit, run.speed1 / unit,
                      run.speed2 / unit);
    return format(kRow, end.hour, end.minute, end.second, run.length, run.speed / unit);
}

std::string averages(const BestRun* rows, int maxRows) {
    const BestRowAverages a = bestRowAverages(rows, maxRows);
    return format(kAverages, a.kmh2, a.knots2, a.kmh3, a.knots3, a.kmh5, a.knots5);
}

std::string section(const Session& session, int category, int maxRows) {
    // With interpolation, distance categories above the maximum category label their length column
    // in seconds instead of metres.
    const bool lengthInSeconds =
        session.analysis.interpolate && isDistanceCategory(category) && category > kCategoryMaximum;
    std::string text = heading(session, category);
    text += format(kColumns, lengthInSeconds ? kSeconds : kMetres, unitLabel(session.analysis.unitFactor));
    const BestRun* rows = session.results.bestRuns.category(category);
    // Rows stop at maxRows, at the table size or at the first empty row, whichever comes first.
    for (int k = 0; k < maxRows && k < kBestRunRows && !rows[k].empty(); ++k) text += row(session, rows[k]);
    text += averages(rows, maxRows);
    return text;
}

}  // namespace

BestRowAverages bestRowAverages(const BestRun* rows, int maxRows) {
    double best[5] = {0, 0, 0, 0, 0};
    // Slots past maxRows stay 0 and still divide: with maxRows 2, the mean of five is (b0 + b1) /
    // 5.
    for (int k = 0; k < 5 && k < maxRows && k < kBestRunRows; ++k) best[k] = rows[k].speed;
    const double a2 = (best[0] + best[1]) / 2;
    const double sum3 = best[0] + best[1] + best[2];
    const double a5 = (best[0] + best[1] + best[2] + best[3] + best[4]) / 5;
    // The three-row mean in km/h and in knots both come from sum3.
    return {a2, a2 / kKmhPerKnot, sum3 / 3, sum3 / 5.556, a5, a5 / kKmhPerKnot};
}

std::string categoryLabel(const Session& session, int category) {
    std::string text = heading(session, category);
    // Leading line breaks of the heading are dropped, and the text is cut at its last colon; with
    // no colon the whole text is kept.
    text.erase(0, text.find_first_not_of('\n'));
    return text.substr(0, text.rfind(':'));
}

const char* unitLabel(double unitFactor) {
    // Factors below 1.5 are km/h, from 1.5 up to below 1.8 mph, and anything larger knots.
    if (unitFactor < 1.5) return kUnitKmh;
    if (unitFactor < 1.8) return kUnitMph;
    return kUnitKnots;
}

std::string ResultsReportHeader(const Session& session) {
    const AnalysisSettings& settings = session.analysis;
    const bool twoDevices = session.results.twoDevices;
    // An integration mode outside 0..3 falls back to 0 so the kIntegrationNames index stays in
    // range.
    const int mode = settings.integrationMode >= 0 && settings.integrationMode <= 3 ? settings.integrationMode : 0;
    std::string text =
        format(kReportFirstBlock, kProduct, fileLines(session).c_str(),
               settings.useAltitude ? "" : kAltitudeNotConsidered, settings.projectedSpeeds ? kProjectedSpeeds : "",
               settings.useDopplerSpeeds ? kDopplerSpeeds : "", kIntegrationNames[mode],
               settings.interpolate ? kLinearInterpolation : "", settings.oneRunPerLeg ? kOneRunPerLeg : "");
    // Limits are printed only when both are set; each is converted from seconds to milliseconds
    // for SplitTime.
    if (session.startLimit != 0 && session.stopLimit != 0) {
        const CCruncher cruncher;
        const CalendarTime start = cruncher.SplitTime(session.startLimit * 1000);
        const CalendarTime stop = cruncher.SplitTime(session.stopLimit * 1000);
        text += format(kTimeLimitsStart, start.hour, start.minute);
        text += format(kTimeLimitsStop, stop.hour, stop.minute);
    }
    if (isOneDataSet(session)) {
        const AnalysisExtent& extent = session.results.extent;
        // With two devices, time is divided by 120 and length halved, so both totals are half of
        // the stored sums.
        const std::int64_t minutes = extent.totalTimeSec / (twoDevices ? 120 : 60);
        text +=
            format(kTotals, static_cast<int>(minutes), twoDevices ? extent.totalLengthKm * 0.5 : extent.totalLengthKm);
    }
    return text;
}

std::string ResultsReportSections(const Session& session, int maxRows) {
    std::string text;
    // Categories are visited in ascending order from kCategoryMaximum, and only those marked as
    // searched get a section.
    for (int category = kCategoryMaximum; category < kCategoryCount; ++category)
        if (session.results.searched[static_cast<std::size_t>(category)]) text += section(session, category, maxRows);
    return text;
}

}  // namespace velarun
