/*
 * Pure functions that lay out plot axes. One set picks time-grid periods from the span in
 * milliseconds and lists the grid times, which are aligned to multiples of the period since 1970.
 * Another picks value-axis steps and their half-step lines, with labels. The rest give the polar
 * diagram's top ring and the pixel positions of the track grid. No state is shared: each result
 * depends only on its arguments.
 */
#include "velarun/ui/plots/PlotAxes.h"

#include <cmath>

#include "libs/calendar/Calendar.h"
#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

namespace {

constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

}  // namespace

TimeGridPeriods speedPlotTimeGrid(std::int64_t spanMs) {
    TimeGridPeriods periods;
    // Example: a span of 2 h gives minor lines every 900 s and major lines every 3600 s. From 3 h
    // on there are no minor lines, and from 30 days on there are no major lines.
    if (spanMs < 10 * kMinute) periods.minorSeconds = 60;
    else if (spanMs < kHour) periods.minorSeconds = 300;
    else if (spanMs < 3 * kHour) periods.minorSeconds = 900;
    if (spanMs < 10 * kHour) periods.majorSeconds = 3600;
    else if (spanMs < 20 * kHour) periods.majorSeconds = 7200;
    else if (spanMs < 3 * kDay) periods.majorSeconds = 6 * 3600;
    else if (spanMs < 30 * kDay) periods.majorSeconds = 86400;
    return periods;
}

TimeGridPeriods satelliteTimeGrid(std::int64_t spanMs) {
    TimeGridPeriods periods;
    // A span of 1 s or less gets no lines at all. The bounds here include their end (≤), unlike
    // the speed plot's.
    if (spanMs <= 1000) return periods;
    if (spanMs < 10 * kMinute) periods.minorSeconds = 60;
    else if (spanMs < kHour) periods.minorSeconds = 300;
    else if (spanMs <= 3 * kHour) periods.minorSeconds = 900;
    if (spanMs <= 10 * kHour) {
        periods.majorSeconds = 3600;
    } else {
        // Beyond 10 h the major lines are drawn unlabelled, and beyond 30 days majorSeconds stays
        // 0.
        periods.labelMajor = false;
        if (spanMs <= 20 * kHour) periods.majorSeconds = 7200;
        else if (spanMs <= 3 * kDay) periods.majorSeconds = 6 * 3600;
        else if (spanMs <= 30 * kDay) periods.majorSeconds = 86400;
    }
    return periods;
}

std::vector<std::int64_t> gridTimes(std::int64_t t0Ms, std::int64_t t1Ms, std::int64_t periodSeconds,
                                    std::int64_t skipSeconds) {
    std::vector<std::int64_t> times;
    // A non-positive period or an empty or reversed range gives no times.
    if (periodSeconds <= 0 || t1Ms <= t0Ms) return times;
    const std::int64_t period = periodSeconds * 1000;
    // Periods divide a day, so multiples since 1970 are multiples since each midnight.
    for (std::int64_t t = (floorDiv(t0Ms, period) + 1) * period; t < t1Ms; t += period)
        if (skipSeconds <= 0 || t % (skipSeconds * 1000) != 0) times.push_back(t);
    return times;
}

std::string clockLabel(std::int64_t timeMs) {
    const CalendarTime c = calendarFromMs(timeMs);
    return format("%02d:%02d", c.hour % 24, c.minute);
}

double valueAxisStep(double top) {
    struct Step {
        double below;
        double step;
    };
    static constexpr Step kSteps[] = {{1, 0.1},   {2, 0.5},   {5, 1},     {10, 2},    {50, 10},
                                      {100, 20},  {200, 50},  {500, 100}, {1000, 200}, {2000, 500}};
    // The first threshold above top wins: top 7 gives step 2, and a top of 2000 or more gives
    // 1000.
    for (const Step& s : kSteps)
        if (top < s.below) return s.step;
    return 1000;
}

std::vector<ValueGridLine> valueGridLines(double top) {
    std::vector<ValueGridLine> lines;
    // A top that is zero, negative, NaN or infinite gives no lines.
    if (!(top > 0.0) || !std::isfinite(top)) return lines;
    const double step = valueAxisStep(top);
    // Counting half steps keeps the values exact multiples (no drift from repeated adding).
    for (int k = 1; k * step / 2 <= top * (1 + 1e-12); ++k) lines.push_back({k * step / 2, k % 2 == 0});
    return lines;
}

// Shows one decimal only when the step is below 1.
std::string valueLabel(double value, double step) { return format(step < 1 ? "%.1f" : "%.0f", value); }

int polarTopRing(double maximumUnits) {
    // Example: maximum 23.4 gives m 24 and the ring (13/10)·10 + 20 = 30; a maximum of 20 gives
    // 20.
    if (maximumUnits < 11) return 10;
    // The whole number at or above the maximum, so that the top ring always encloses it.
    const int m = static_cast<int>(std::ceil(maximumUnits));
    return ((m - 11) / 10) * 10 + 20;
}

std::vector<int> trackGridLines(double spacingMetres, double scale, int limit) {
    std::vector<int> lines;
    const double step = spacingMetres * scale;
    // A non-positive or NaN spacing, or a step of 2 pixels or less, gives no lines.
    if (!(spacingMetres > 0.0) || !(step > 2.0)) return lines;
    for (int k = 1;; ++k) {
        // Adding 0.5 before truncating rounds to the nearest pixel: spacing 100 m at scale 0.505
        // gives 50.5 + 0.5, which becomes 51.
        const double v = k * step + 0.5;
        if (v >= limit) break;
        lines.push_back(static_cast<int>(v));
    }
    return lines;
}

}  // namespace velarun
