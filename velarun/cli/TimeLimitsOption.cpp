/*
 * Parses the --limits value into start and stop seconds and later writes them into a session.
 * parseInstant tries three forms in order: plain UTC seconds, HH:MM[:SS] clock times, and ISO 8601
 * date-times with an optional zone. parse then requires both ends to be of the same kind and the
 * stop to lie after the start. Clock times stay as seconds since midnight until applyTo, which
 * needs the loaded points to find their day.
 */
#include "velarun/cli/TimeLimitsOption.h"

#include <charconv>
#include <regex>

#include "velarun/model/UtcTime.h"

namespace velarun::cli {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

struct Instant {
    std::int64_t seconds = 0;
    bool clockTime = false;
};

int number(const std::string& digits) {
    int value = 0;
    // Callers pass only regex-matched digit groups of at most four digits, so the value always
    // fits an int.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Uses the Gregorian rule: 2024 and 2000 are leap years, 1900 is not. The month must be 1 to
    // 12, which the caller checks before calling.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool validClock(int hour, int minute, int second) {
    // The fields come from digit groups, so only upper bounds need checking; a leap second such as
    // 60 is refused.
    return hour <= 23 && minute <= 59 && second <= 59;
}

std::optional<Instant> parseInstant(const std::string& text) {
    static const std::regex kSeconds(R"(\d{1,12})");
    static const std::regex kClock(R"((\d{1,2}):(\d{2})(?::(\d{2}))?)");
    static const std::regex kDateTime(
        R"((\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2}))?(Z|[+-]\d{2}:\d{2})?)");
    std::smatch m;
    // Up to twelve bare digits are read as UTC seconds since 1970. A clock time contains a colon
    // and so never matches here.
    if (std::regex_match(text, kSeconds)) return Instant{std::stoll(text), false};
    if (std::regex_match(text, m, kClock)) {
        const int hour = number(m[1]), minute = number(m[2]), second = m[3].matched ? number(m[3]) : 0;
        if (!validClock(hour, minute, second)) return std::nullopt;
        return Instant{hour * 3600 + minute * 60 + second, true};
    }
    if (std::regex_match(text, m, kDateTime)) {
        const int year = number(m[1]), month = number(m[2]), day = number(m[3]);
        const int hour = number(m[4]), minute = number(m[5]), second = m[6].matched ? number(m[6]) : 0;
        // Dates before 1970 are refused, and values such as 2023-02-29 or 24:00 are refused rather
        // than rolled over.
        if (year < 1970 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
            !validClock(hour, minute, second))
            return std::nullopt;
        std::int64_t seconds = utcSeconds(year, month, day, hour, minute, second);
        const std::string zone = m[7].matched ? m[7].str() : "Z";
        if (zone != "Z") {
            const int zoneHours = number(zone.substr(1, 2)), zoneMinutes = number(zone.substr(4, 2));
            if (zoneHours > 23 || zoneMinutes > 59) return std::nullopt;
            const std::int64_t offset = zoneHours * 3600 + zoneMinutes * 60;
            // A time east of UTC is earlier in UTC, so its offset is subtracted: 12:00+02:00 is
            // 10:00Z, while for -05:00 the offset is added.
            seconds += zone[0] == '+' ? -offset : offset;  // the UTC instant of that local time
        }
        return Instant{seconds, false};
    }
    return std::nullopt;
}

}  // namespace

std::optional<TimeLimitsOption> TimeLimitsOption::parse(const std::string& text, std::string& error) {
    const std::size_t comma = text.find(',');
    // Without a comma both ends are missing, which produces the same message as an end that cannot
    // be parsed.
    const std::optional<Instant> start = comma == std::string::npos ? std::nullopt : parseInstant(text.substr(0, comma));
    const std::optional<Instant> stop = comma == std::string::npos ? std::nullopt : parseInstant(text.substr(comma + 1));
    if (!start || !stop) {
        error = "expected START,STOP as UTC seconds, as HH:MM[:SS] (UTC) or as ISO 8601 date-times";
        return std::nullopt;
    }
    // Mixing kinds would compare seconds since midnight with seconds since 1970.
    if (start->clockTime != stop->clockTime) {
        error = "give both START and STOP as clock times, or both as dates or seconds";
        return std::nullopt;
    }
    // Equal ends are refused as well.
    if (stop->seconds <= start->seconds) {
        error = "the stop must lie after the start";
        return std::nullopt;
    }
    return TimeLimitsOption{start->seconds, stop->seconds, start->clockTime};
}

void TimeLimitsOption::applyTo(Session& session) const {
    std::int64_t day = 0;
    if (clockTimes) {
        // With nothing selected, or with a selection index past the last segment, the day comes
        // from the first point. With no points at all it is day 0, 1970-01-01.
        std::int64_t firstMs = session.pointCount() > 0 ? session.points[0].timeMs : 0;
        if (!session.selectedSegments.empty()) {
            std::int64_t first = 0;
            const int selected = session.selectedSegments.front();
            // The selected segment starts after the points of all earlier segments. With segments
            // of 100 and 50 points and segment 2 selected, its first point is index 150.
            for (int s = 0; s < selected && s < static_cast<int>(session.segments.size()); ++s)
                first += session.segments[static_cast<std::size_t>(s)].pointCount;
            if (first >= 0 && static_cast<std::size_t>(first) < session.pointCount())
                firstMs = session.points[static_cast<std::size_t>(first)].timeMs;
        }
        // Floor division keeps times before 1970 on the right day: -1500 ms gives -2 s, and -2 s
        // gives the day starting at -86400.
        const std::int64_t seconds = firstMs / 1000 - (firstMs % 1000 < 0 ? 1 : 0);
        day = (seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0)) * kSecondsPerDay;
    }
    session.startLimit = day + start;
    session.stopLimit = day + stop;
}

}  // namespace velarun::cli
