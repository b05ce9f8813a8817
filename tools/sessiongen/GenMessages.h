/*
 * Printf-style message texts and formats for the session generator, gathered in one namespace and
 * grouped as scenario checks, scenario text errors, the truth table and the command's own reports.
 * Each placeholder fixes the argument type the caller must pass: %lld a long long, %zu a
 * std::size_t, %d an int, %s a C string. Several entries are wrappers meant to frame another
 * message, such as kAtLine and kAtLeg around a check text, or kReport around any of them.
 */
#pragma once

// Every message text of the session generator, in one place.
namespace velarun::sessiongen::messages {

// scenario checks
inline constexpr const char* kNoLegs = "the scenario has no legs";
inline constexpr const char* kBadPeriod = "the sampling period must be above 0 ms";
// The jitter bound is half the sampling period: with a 200 ms period, jitter must be at least 0
// and below 100 ms.
inline constexpr const char* kBadJitter = "jitter must be 0 or more and below half the sampling period";
inline constexpr const char* kBadOrigin = "the origin must lie between latitudes -85 and 85 and longitudes -180 and 180";
inline constexpr const char* kBadDuration = "the session duration must be above 0 s";
inline constexpr const char* kBadAltitude = "the altitude must lie between -100000 and 100000 m";
inline constexpr const char* kBadQuality =
    "noise, noisetime, speednoise, sdop and hdop must be 0 to 10000, sats and view 0 to 12";
inline constexpr const char* kBadSpeed = "speeds must be 0 to 1000 m/s";
inline constexpr const char* kBadDirection = "headings and bearings must be finite";
inline constexpr const char* kRunNeedsSpeed = "a run needs a speed";
inline constexpr const char* kDurationOrDistance = "give either a duration or a distance";
inline constexpr const char* kNeedsDuration = "the leg needs a duration above 0 s";
inline constexpr const char* kDistanceNeedsSpeed = "a distance needs a speed above 0";
inline constexpr const char* kBadTurn = "a turn needs a radius above 0 m (at most 100000) and an angle other than 0";
inline constexpr const char* kTurnNeedsSpeed = "a turn needs a speed above 0";
inline constexpr const char* kBadSpike = "a spike needs an offset (0 to 100000 m) and/or a speed";
// %lld takes the fix limit as a long long.
inline constexpr const char* kTooManyFixes = "the session would have more than %lld fixes";

// scenario text
inline constexpr const char* kAtLine = "line %d: %s";
// %zu takes a std::size_t leg index.
inline constexpr const char* kAtLeg = "leg %zu: %s";
inline constexpr const char* kUnknownWord = "unknown word \"%s\"";
inline constexpr const char* kMissingValue = "\"%s\" needs a value";
// The first %s is the offending text and the second is the word it was given for.
inline constexpr const char* kBadNumber = "\"%s\" is not a number for \"%s\"";
inline constexpr const char* kNotForLeg = "\"%s\" does not belong to a %s";
inline constexpr const char* kBadStart = "start must be written YYYY-MM-DDThh:mm:ss[.sss][Z]";
// rmc is required and the other three sentence types are optional, with commas between names.
inline constexpr const char* kBadSentences = "sentences must list rmc and any of gga, gsa, gsv (comma separated)";
inline constexpr const char* kBadStatus = "status must be valid or void";
inline constexpr const char* kBadRepeat = "repeat needs a count from 0 to 1000000";
inline constexpr const char* kUnclosedRepeat = "repeat without end";
inline constexpr const char* kEndWithoutRepeat = "end without repeat";
// %zu takes the leg limit as a std::size_t.
inline constexpr const char* kTooManyLegs = "the scenario expands to more than %zu legs";
inline constexpr const char* kRepeatedWord = "\"%s\" given twice";

// truth table
inline constexpr const char* kTruthHeader =
    "# best runs of the ideal fixes (alpha radius %.1f m, user length %.1f m, user duration %.0f s)\n"
    "cat  category          km/h     knots    seconds      metres  from (UTC)               to (UTC)\n";
// The columns line up with kTruthHeader: category number, name, km/h, knots, seconds, metres and
// two timestamps.
inline constexpr const char* kTruthRow = "%3d  %-13s %9.3f %9.3f %10.3f %11.3f  %s  %s\n";
// A category with no run prints its number and name, then four text fields, each filled with
// kTruthEmpty.
inline constexpr const char* kTruthNone = "%3d  %-13s %9s %9s %10s %11s\n";
inline constexpr const char* kTruthEmpty = "-";
inline constexpr const char* kUserLengthLabel = "user %.0fm";
inline constexpr const char* kUserDurationLabel = "user %.0fs";
// Milliseconds are zero-padded to three digits, so 7 ms prints as ".007".
inline constexpr const char* kTimestamp = "%04d-%02d-%02d %02d:%02d:%02d.%03d";

// command
inline constexpr const char* kReport = "velarun-gen: %s\n";
// The path comes first and then the message.
inline constexpr const char* kInFile = "%s: %s";
inline constexpr const char* kCannotRead = "cannot read %s";
inline constexpr const char* kCannotWrite = "cannot write %s";
inline constexpr const char* kWritten = "velarun-gen: %lld fixes written to %s\n";
inline constexpr const char* kUnknownFormat = "unknown output format \"%s\" (known: nmea, gpx, sbp, ubx)";
inline constexpr const char* kBadGpxChildren = "--gpx-children takes a comma-separated list of sdop, hdop and sat";

}  // namespace velarun::sessiongen::messages
