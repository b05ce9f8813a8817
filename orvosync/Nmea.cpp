/*
 * Builds NMEA text from two kinds of fix: LogFix values of binary logs and DeviceRecord track
 * records. Coordinates in 1e-7 degrees are split into whole degrees, formatted minutes and a
 * hemisphere letter, and each writer fills a sentence template from Messages.h. Every sentence
 * then passes through WithChecksum on its own, so each carries its own checksum and line end. The
 * two log writers return a GGA sentence followed by the RMC of LogRmc; the device writer returns
 * RMC then GGA.
 */
#include "orvosync/Nmea.h"

#include <cstdlib>

#include "libs/text/NmeaChecksum.h"
#include "orvosync/Format.h"
#include "orvosync/Messages.h"

namespace orvosync {

namespace {

struct Coordinate {
    int degrees;
    std::string minutes;
    char hemisphere;
};

// The magnitude is taken in 64 bits so that INT32_MIN still has a positive value; the sign only
// picks the hemisphere letter. Example: -123456789 gives 12 degrees and 3456789 * 60 / 1e7 =
// 20.740734 minutes, with the negative letter.
Coordinate CoordinateOf(std::int32_t e7, char positive, char negative) {
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(e7));
    const double minutes = static_cast<double>(magnitude % 10000000) * 60.0 / 1e7;
    return {static_cast<int>(magnitude / 10000000), Format(text::kNmeaMinutes, minutes), e7 < 0 ? negative : positive};
}

Coordinate Latitude(std::int32_t e7) { return CoordinateOf(e7, 'N', 'S'); }
Coordinate Longitude(std::int32_t e7) { return CoordinateOf(e7, 'E', 'W'); }

std::string DateText(int day, int month, int year) { return Format(text::kNmeaDate, day, month, year % 100); }

std::string KnotsText(double knots) { return Format(text::kNmeaKnots, knots); }

std::string LogRmc(const LogFix& f) {
    const Coordinate lat = Latitude(f.latitudeE7);
    const Coordinate lon = Longitude(f.longitudeE7);
    // Speed in cm/s becomes knots through metres per hour: 1852 cm/s is 66672 m/h after the factor
    // 36, and dividing by 1852 gives 36 knots.
    return WithChecksum(Format(text::kLogRmc, f.hour, f.minute, f.second, f.millisecond, text::kFixValid, lat.degrees,
                               lat.minutes.c_str(), lat.hemisphere, lon.degrees, lon.minutes.c_str(), lon.hemisphere,
                               KnotsText(f.speedCmPerS * 36.0 / 1852.0).c_str(),
                               HundredthsText(f.courseHundredths).c_str(),
                               DateText(f.day, f.month, f.year).c_str()));
}

}  // namespace

std::string WithChecksum(const std::string& sentence) {
    // The leading "$" is left out of the sum; an empty sentence gives an empty body instead of
    // asking substr for a position past the end.
    const std::string_view body = std::string_view(sentence).substr(sentence.empty() ? 0 : 1);  // after "$"
    return sentence + Format(text::kNmeaChecksum, unsigned{velarun::nmeaChecksum(body)});
}

std::string HundredthsText(std::int64_t hundredths) {
    // Sign and magnitude are handled apart so that values between -99 and -1 keep their minus: -5
    // gives "-0.05", 12345 gives "123.45".
    const std::int64_t magnitude = std::llabs(hundredths);
    return Format("%s%lld.%02lld", hundredths < 0 ? "-" : "", static_cast<long long>(magnitude / 100),
                  static_cast<long long>(magnitude % 100));
}

std::string SbpSentences(const LogFix& f) {
    const Coordinate lat = Latitude(f.latitudeE7);
    const Coordinate lon = Longitude(f.longitudeE7);
    // HDOP is held in fifths: the quotient is the whole part and the remainder times two is the
    // tenths digit, so 13 fifths give 2 and 6, that is 2.6.
    const std::string hdop = Format(text::kNmeaHdopFromFifths, static_cast<int>(f.hdopTimesFive / 5),
                                    static_cast<int>(f.hdopTimesFive % 5 * 2));
    return WithChecksum(Format(text::kSbpGga, f.hour, f.minute, f.second, f.millisecond, lat.degrees,
                               lat.minutes.c_str(), lat.hemisphere, lon.degrees, lon.minutes.c_str(), lon.hemisphere,
                               static_cast<int>(f.satellites), hdop.c_str(), HundredthsText(f.altitudeCm).c_str())) +
           LogRmc(f);
}

std::string SbnSentences(const LogFix& f) {
    const Coordinate lat = Latitude(f.latitudeE7);
    const Coordinate lon = Longitude(f.longitudeE7);
    // Unlike the SBP writer, this GGA gets only the whole part of the HDOP.
    return WithChecksum(Format(text::kSbnGga, f.hour, f.minute, f.second, f.millisecond, lat.degrees,
                               lat.minutes.c_str(), lat.hemisphere, lon.degrees, lon.minutes.c_str(), lon.hemisphere,
                               static_cast<int>(f.satellites), static_cast<int>(f.hdopTimesFive / 5),
                               HundredthsText(f.altitudeCm).c_str())) +
           LogRmc(f);
}

std::string DeviceTrackSentences(const DeviceRecord& r) {
    const Coordinate lat = Latitude(r.LatitudeE7());
    const Coordinate lon = Longitude(r.LongitudeE7());
    const std::string rmc =
        Format(text::kDeviceRmc, r.Hour(), r.Minute(), r.Second(), text::kFixValid, lat.degrees, lat.minutes.c_str(),
               lat.hemisphere, lon.degrees, lon.minutes.c_str(), lon.hemisphere,
               KnotsText(r.SpeedUnits() * 2000.0 / 1852.0).c_str(), Format(text::kNmeaWaypointCourse, r.Number()).c_str(),
               DateText(r.Day(), r.Month(), r.bytes[22]).c_str());
    const std::string gga =
        Format(text::kDeviceGga, r.Hour(), r.Minute(), r.Second(), lat.degrees, lat.minutes.c_str(), lat.hemisphere,
               lon.degrees, lon.minutes.c_str(), lon.hemisphere,
               Format(text::kNmeaAltitudeMetres, r.AltitudeFeet() * 0.3048 + 0.5).c_str());
    // Each sentence is checksummed separately before the two are joined.
    return WithChecksum(rmc) + WithChecksum(gga);
}

}  // namespace orvosync
