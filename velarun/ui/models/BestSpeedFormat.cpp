/*
 * Turns a session's best runs of one category into table text. The constructor picks the category,
 * counts the filled rows and chooses the columns from the data and the display switches. header()
 * and cell() then format each column. Speeds are shown in the session's unit by dividing km/h by
 * unitFactor. runPointFigures works out each run's point statistics again every time a column
 * needs them.
 */
#include "velarun/ui/models/BestSpeedFormat.h"

#include <algorithm>
#include <cmath>

#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"
#include "velarun/ui/models/PointListFormat.h"

namespace velarun::ui {

namespace {

// Category 1 is the fallback, and the code treats it as the maximum list: it gets no min/max or
// mean SDoP columns.
constexpr int kCategoryMaximum = 1;

// In categories 2 to 6 the length column turns into seconds when interpolation is on.
bool distanceCategory(int category) { return category >= 2 && category <= 6; }

}  // namespace

RunPointFigures runPointFigures(const Session& session, const BestRun& run) {
    RunPointFigures figures;
    if (run.empty() || session.pointCount() == 0) return figures;
    // The end index is clamped into the point range, so a run's index cannot read past the points.
    const auto end = static_cast<std::size_t>(std::clamp(run.endIndex, 0, static_cast<int>(session.pointCount()) - 1));
    const std::int64_t startMs = run.endTimeMs - static_cast<std::int64_t>(run.durationMs);
    std::size_t first = end;
    while (first > 0 && session.points[first - 1].timeMs >= startMs) --first;

    double errors = 0.0, sats = 0.0, hdop = 0.0, acceleration = 0.0;
    int steps = 0;
    figures.minSpeed = session.points[first].speed;
    figures.maxSpeed = session.points[first].speed;
    for (std::size_t i = first; i <= end; ++i) {
        const TrackPoint& point = session.points[i];
        errors += point.speedAccuracy;
        sats += point.satsUsed;
        hdop += point.hdop;
        figures.minSpeed = std::min(figures.minSpeed, point.speed);
        figures.maxSpeed = std::max(figures.maxSpeed, point.speed);
        if (i > first) {
            const double seconds = static_cast<double>(point.timeMs - session.points[i - 1].timeMs) / 1000.0;
            if (seconds > 0.0) {
                // Speeds in km/h divided by 3.6 become m/s, so the mean is in m/s². A step with no
                // time between its points is left out.
                acceleration += std::fabs(point.speed - session.points[i - 1].speed) / 3.6 / seconds;
                ++steps;
            }
        }
    }
    // count is at least 1 because first never passes end.
    const double count = static_cast<double>(end - first + 1);
    figures.meanSpeedError = errors / count;
    figures.meanSats = sats / count;
    figures.meanHdop = hdop / count;
    figures.meanAcceleration = steps > 0 ? acceleration / steps : 0.0;
    return figures;
}

BestSpeedFormat::BestSpeedFormat(const Session& session, int maxRows, bool sats, const DisplaySwitches& display)
    : session_(session), category_(session.analysis.currentCategory), twoDevices_(session.results.twoDevices) {
    if (category_ < 0 || category_ >= kCategoryCount) category_ = kCategoryMaximum;
    // The row count is capped by maxRows, clamped to 0..kBestRunRows, and stops at the first empty
    // run.
    const int limit = std::clamp(maxRows, 0, kBestRunRows);
    while (rows_ < static_cast<std::size_t>(limit) && !run(rows_).empty()) ++rows_;

    const bool errors = session.hasSpeedAccuracy;
    columns_ = {BestColumn::Rank, BestColumn::Time, BestColumn::Length, BestColumn::Speed};
    if (errors) columns_.push_back(BestColumn::Error);
    if (errors && category_ != kCategoryMaximum) columns_.push_back(BestColumn::MeanSdop);
    if (twoDevices_) {
        // Two devices get claim, both speeds and their difference instead of min and max.
        columns_.insert(columns_.end(), {BestColumn::Claim, BestColumn::Gps1, BestColumn::Gps2, BestColumn::Diff});
    } else if (category_ != kCategoryMaximum) {
        columns_.insert(columns_.end(), {BestColumn::Min, BestColumn::Max});
    }
    if (sats || display.vicinity) columns_.push_back(BestColumn::MeanSats);
    if (display.hdop) columns_.push_back(BestColumn::MeanHdop);
    // Mean acceleration is always the last column.
    columns_.push_back(BestColumn::MeanAcc);
}

const BestRun& BestSpeedFormat::run(std::size_t row) const {
    return session_.results.bestRuns.at(category_, static_cast<int>(row));
}

std::string BestSpeedFormat::header(BestColumn column) const {
    switch (column) {
    case BestColumn::Rank: return "#";
    case BestColumn::Time: return "time";
    case BestColumn::Length:
        // Interpolated distance categories give the run's length as a time in seconds; all others
        // give it in metres.
        return distanceCategory(category_) && session_.analysis.interpolate ? "[s]" : "[m]";
    case BestColumn::Speed: return speedUnitLabel(session_.analysis.unitFactor);
    case BestColumn::Error: return "+/-";
    case BestColumn::MeanSdop: return "mSDoP";
    case BestColumn::Claim: return "claim";
    case BestColumn::Gps1: return "GPS1";
    case BestColumn::Gps2: return "GPS2";
    case BestColumn::Diff: return "diff";
    case BestColumn::Min: return "min";
    case BestColumn::Max: return "max";
    case BestColumn::MeanSats: return "mSats";
    case BestColumn::MeanHdop: return "mHDoP";
    case BestColumn::MeanAcc: return "mAcc";
    }
    return {};
}

std::string BestSpeedFormat::cell(BestColumn column, std::size_t row) const {
    const BestRun& best = run(row);
    const double unit = session_.analysis.unitFactor;
    const auto speed = [unit](double kmh) { return format("%6.3f", kmh / unit); };
    switch (column) {
    case BestColumn::Rank: return format("%d", static_cast<int>(row + 1));
    case BestColumn::Time: {
        const CalendarTime t = calendarFromMs(best.endTimeMs - static_cast<std::int64_t>(best.durationMs));
        return format("%02d:%02d:%02d", t.hour, t.minute, t.second);
    }
    // Two decimals are shown below 100 and one from 100 on, so 12.347 shows as 12.35 and 250.04 as
    // 250.0.
    case BestColumn::Length: return format(best.length < 100.0 ? "%5.2f" : "%5.1f", best.length);
    case BestColumn::Speed: return speed(best.speed);
    case BestColumn::Error:
        // With two devices the error is half the root of the summed squares. For example, 0.3 and
        // 0.4 give sqrt(0.25) * 0.5 = 0.25.
        return format("%5.3f", (twoDevices_ ? std::sqrt(best.error * best.error + best.error2 * best.error2) * 0.5
                                            : best.error) / unit);
    case BestColumn::MeanSdop: return format("%5.3f", runPointFigures(session_, best).meanSpeedError / unit);
    // A claim of two devices is what both of them support: the slower one.
    case BestColumn::Claim: return speed(std::min(best.speed1, best.speed2));
    case BestColumn::Gps1: return speed(best.speed1);
    case BestColumn::Gps2: return speed(best.speed2);
    case BestColumn::Diff: return speed(best.speed1 - best.speed2);
    case BestColumn::Min: return speed(runPointFigures(session_, best).minSpeed);
    case BestColumn::Max: return speed(runPointFigures(session_, best).maxSpeed);
    case BestColumn::MeanSats: return format("%4.1f", runPointFigures(session_, best).meanSats);
    case BestColumn::MeanHdop: return format("%4.2f", runPointFigures(session_, best).meanHdop);
    case BestColumn::MeanAcc: return format("%4.2f", runPointFigures(session_, best).meanAcceleration);
    }
    return {};
}

std::string BestSpeedFormat::average(int n) const {
    double sum = 0.0;
    for (int row = 0; row < n && static_cast<std::size_t>(row) < rows_; ++row) sum += run(static_cast<std::size_t>(row)).speed;
    // The sum is divided by n, not by the rows found. With n = 5 and three rows of 30 km/h, the
    // average is 90 / 5 = 18.
    return format("%.3f", sum / n / session_.analysis.unitFactor);
}

}  // namespace velarun::ui
