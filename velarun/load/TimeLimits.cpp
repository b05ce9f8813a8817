/*
 * Converts between the time limit dialog's ddmmyy and hhmm integers and the session's start and
 * stop limits in UTC seconds, and keeps the limits' display text in step. Local clock times become
 * UTC by subtracting timezoneHours, and are shown by adding it back. A pair of zero limits means
 * no limits: ClearTimeLimits writes it and the other functions test for it.
 */
#include "velarun/load/TimeLimits.h"

#include <algorithm>
#include <utility>

#include "velarun/load/LoadMessages.h"
#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

namespace {

struct ClockTime {
    int hour;
    int minute;
};

// Example: 1435 gives hour 14, minute 35.
ClockTime clockOf(int hhmm) { return {hhmm / 100, hhmm % 100}; }

bool validClock(const ClockTime& clock) { return clock.hour <= 23 && clock.minute <= 59; }

// Example: 5 March 2024 gives 50324.
int ddmmyyOf(const CalendarTime& t) { return t.day * 10000 + t.month * 100 + t.year % 100; }

}  // namespace

TimeLimitEntry presetTimeLimits(const Session& session, std::int64_t firstAnalysedMs) {
    // Both limits must be non-zero to count as set here; seconds plus zone are scaled to
    // milliseconds for calendarFromMs.
    if (session.startLimit != 0 && session.stopLimit != 0) {
        const std::int64_t zone = static_cast<std::int64_t>(session.timezoneHours) * 3600;
        const CalendarTime start = calendarFromMs((session.startLimit + zone) * 1000);
        const CalendarTime stop = calendarFromMs((session.stopLimit + zone) * 1000);
        return {ddmmyyOf(start), start.hour * 100 + start.minute, stop.hour * 100 + stop.minute};
    }
    // Without limits, the date of the first analysed point is offered with both clock times 0; no
    // zone is added on this path.
    return {ddmmyyOf(calendarFromMs(firstAnalysedMs)), 0, 0};
}

bool SetTimeLimits(Session& session, const TimeLimitEntry& entry) {
    // Years below 10 are raised to 10, giving 2010 or later; a day outside 1 to 31 is clamped, and
    // a month above 12 becomes 12 while a month of 0 is rejected below.
    const int year = 2000 + std::max(entry.ddmmyy % 100, 10);
    const int month = std::clamp(entry.ddmmyy / 100 % 100, 0, 12);
    const int day = std::clamp(entry.ddmmyy / 10000, 1, 31);
    const ClockTime start = clockOf(entry.startHhmm);
    const ClockTime stop = clockOf(entry.stopHhmm);
    if (month == 0 || !validClock(start) || !validClock(stop)) return false;

    const std::int64_t zone = static_cast<std::int64_t>(session.timezoneHours) * 3600;
    // Example: timezoneHours 2 and a start of 1400 give 12:00 UTC.
    session.startLimit = utcSeconds(year, month, day, start.hour, start.minute, 0) - zone;
    session.stopLimit = utcSeconds(year, month, day, stop.hour, stop.minute, 0) - zone;
    session.timeLimitText = format(load_messages::kTimeLimitsText, start.hour, start.minute, stop.hour, stop.minute);
    return true;
}

void SetTimeLimitSeconds(Session& session, std::int64_t startSeconds, std::int64_t stopSeconds) {
    if (stopSeconds < startSeconds) std::swap(startSeconds, stopSeconds);
    session.startLimit = startSeconds;
    session.stopLimit = stopSeconds;
    const std::int64_t zone = static_cast<std::int64_t>(session.timezoneHours) * 3600;
    const CalendarTime start = calendarFromMs((startSeconds + zone) * 1000);
    const CalendarTime stop = calendarFromMs((stopSeconds + zone) * 1000);
    session.timeLimitText = format(load_messages::kTimeLimitsText, start.hour, start.minute, stop.hour, stop.minute);
}

void ClearTimeLimits(Session& session) {
    session.startLimit = 0;
    session.stopLimit = 0;
    session.timeLimitText = load_messages::kNoTimeLimits;
}

ResetOutcome ResetTimeLimits(Session& session, bool plotTimeWindowSet) {
    // Either limit being non-zero counts as set here, unlike presetTimeLimits, which needs both.
    if (session.startLimit != 0 || session.stopLimit != 0) {
        ClearTimeLimits(session);
        return ResetOutcome::Reanalyse;
    }
    return plotTimeWindowSet ? ResetOutcome::RepaintPlots : ResetOutcome::Nothing;
}

}  // namespace velarun
