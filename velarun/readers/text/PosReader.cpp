/*
 * Turns each line of a .pos solution log into a fix. A line that scans as date, time, latitude,
 * longitude, height, quality and satellite count sets the workspace's GGA and RMC masks as if both
 * sentences had carried all those fields, then commits the fix. Lines that do not scan are
 * skipped.
 */
#include "velarun/readers/text/PosReader.h"

#include "velarun/load/TextLines.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/readers/text/ScanCursor.h"

namespace velarun {

namespace {

constexpr int kNoSolution = 0;
constexpr int kDifferentialSolution = 4;

}  // namespace

void PosReader::readLine(const char* line, LoadContext& ctx) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, quality = 0, satellites = 0;
    double seconds = 0.0, latitude = 0.0, longitude = 0.0, height = 0.0;
    ScanCursor scan(line);
    // The date is year/month/day and the time is hour:minute:seconds; any missing separator fails
    // the whole line.
    scan.integer(year).literal('/').integer(month).literal('/').integer(day);
    scan.integer(hour).literal(':').integer(minute).literal(':').real(seconds);
    scan.real(latitude).real(longitude).real(height).integer(quality).integer(satellites);
    if (!scan.ok()) return;

    FixWorkspace& fix = ctx.fix;
    fix.ggaMask = gga::time | gga::latitude | gga::longitude | gga::quality | gga::satellites | gga::altitude;
    fix.rmcMask = rmc::time | rmc::status | rmc::latitude | rmc::longitude | rmc::date;
    fix.latitude = latitude;
    fix.longitude = longitude;
    fix.altitude = height;
    fix.satsUsed = satellites;
    // Quality 0, no solution, marks the fix invalid. Quality 4, differential, maps to GGA quality
    // 2, and every other value maps to 1.
    fix.fixValid = quality != kNoSolution;
    fix.fixQuality = quality == kNoSolution ? 0 : quality == kDifferentialSolution ? 2 : 1;
    // The year is cut to two digits, as in an NMEA date: 2021 becomes 21.
    fix.setDateAndClock(day, month, year % 100, hour, minute, seconds);
    ctx.commitFix();
}

void PosReader::read(InputFile& file, LoadContext& ctx) {
    forEachTextLine(file, ctx, [&ctx](const char* line) { readLine(line, ctx); });
}

}  // namespace velarun
