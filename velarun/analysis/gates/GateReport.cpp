/*
 * Builds the gate report text piece by piece. startFile opens each file and resets its pass
 * numbers, addPass adds one row per pass, addSummary adds the file's best rows and the closing
 * line, and finish appends the ranking. Speeds are shown in km/h and knots, and each is also
 * rescaled to the path travelled.
 */
#include "velarun/analysis/gates/GateReport.h"

#include <algorithm>
#include <cmath>

#include "velarun/analysis/AnalysisConstants.h"
#include "velarun/analysis/gates/GateTexts.h"
#include "velarun/model/Format.h"
#include "velarun/model/SpeedUnits.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

using namespace gate_texts;

// width_ keeps its sign, a negative value marking angle mode, and gates_ counts point pairs.
GateReport::GateReport(GateMode mode, const GateSetup& gates, int maxRows, int rankingAverages)
    : mode_(mode),
      trackLength_(std::fabs(gates.trackLength)),
      width_(gates.gateWidth),
      gates_(gates.gatePointCount / 2),
      maxRows_(maxRows),
      rankingAverages_(rankingAverages) {}

void GateReport::startFile(const std::string& path) {
    text_ += format(kFileHeading, path.c_str());
    passNumber_ = 0;
}

void GateReport::addPass(const GatePass& pass) {
    // The column heading comes only before a file's first pass.
    if (passNumber_ == 0) text_ += kPassHead;
    const CalendarTime finish = calendarFromMs(pass.finishMs);
    // The speed rescaled to the path actually travelled: 90 km/h over a 510 m path on a 500 m
    // track gives 91.8.
    const double pathSpeed = pass.speed * pass.path / trackLength_;
    text_ += format(kPassRow, ++passNumber_, finish.hour, finish.minute, finish.second,
                    static_cast<double>(pass.timeMs) / 1000, pass.speed, pass.speed / kKmhPerKnot, pass.path, pathSpeed,
                    pathSpeed / kKmhPerKnot, pass.heading);
}

double GateReport::rowSeconds(const BestRun& row) const {
    // A course row holds its time in length; otherwise metres times 3.6 over km/h gives seconds,
    // so 500 m at 90 km/h is 20 s.
    return isCourseMode(mode_) ? row.length : trackLength_ * 3.6 / row.speed;
}

void GateReport::addSummary(std::span<const BestRun> rows, std::span<const double> paths, bool withErrors) {
    if (isCourseMode(mode_))
        text_ += format(kCourseSummary, gates_, maxRows_);
    else if (width_ < 0)
        text_ += format(kAngleSummary, trackLength_, std::fabs(width_), maxRows_);
    else
        text_ += format(kSingleSummary, trackLength_, std::fabs(width_), maxRows_);
    text_ += withErrors ? kRowHeadWithErrors : kRowHead;
    // Rows are listed up to the first empty one; paths runs parallel to rows.
    for (std::size_t k = 0; k < rows.size() && !rows[k].empty(); ++k) {
        const BestRun& row = rows[k];
        const CalendarTime finish = calendarFromMs(row.endTimeMs);
        const double pathSpeed = row.speed * paths[k] / trackLength_;
        const int number = static_cast<int>(k) + 1;
        if (withErrors)
            text_ += format(kRowWithErrors, number, finish.hour, finish.minute, finish.second, rowSeconds(row),
                            row.speed, row.error, row.speed / kKmhPerKnot, row.error / kKmhPerKnot, paths[k], pathSpeed,
                            pathSpeed / kKmhPerKnot);
        else
            text_ += format(kRow, number, finish.hour, finish.minute, finish.second, rowSeconds(row), row.speed,
                            row.speed / kKmhPerKnot, paths[k], pathSpeed, pathSpeed / kKmhPerKnot);
    }
    addClosingLines(rows);
}

void GateReport::addClosingLines(std::span<const BestRun> rows) {
    const int n = rankingAverages_;
    const auto filled = [&](int k) {
        return static_cast<std::size_t>(k) < rows.size() && !rows[static_cast<std::size_t>(k)].empty();
    };
    // With one ranked run, only the first row is shown, as the fastest.
    if (n == 1) {
        const BestRun& best = rows.front();
        text_ += format(kFastestRun, rowSeconds(best), best.speed, best.speed / kKmhPerKnot);
    } else if (isCourseMode(mode_)) {
        // The mean of the times that exist: a missing pass is no time of 0 s.
        double sum = 0.0;
        int count = 0;
        for (int k = 0; k < n && filled(k); ++k, ++count) sum += rows[static_cast<std::size_t>(k)].length;
        text_ += format(kCourseAverage, n, count > 0 ? sum / count : 0.0);
    } else {
        double sum = 0.0;
        // The filled rows' speeds are summed and divided by n however many are filled; the time
        // shown is the track length at that average.
        for (int k = 0; k < n && filled(k); ++k) sum += rows[static_cast<std::size_t>(k)].speed;
        const double average = sum / n;
        text_ += format(kSingleAverage, n, trackLength_ * 3.6 / average, average, average / kKmhPerKnot);
    }
    text_ += kFileEnd;
}

void GateReport::finish(const std::string& rankingText) { text_ += format(kRankingAtEnd, rankingText.c_str()); }

}  // namespace velarun
