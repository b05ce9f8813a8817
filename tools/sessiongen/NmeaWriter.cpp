/*
 * Turns each fix into one NMEA epoch. write() clears line_, appends GGA if chosen, then the
 * GSA/GSV text if chosen, and always ends with RMC before handing the whole epoch to the sink in a
 * single write. GSA and GSV are built into satelliteText_ by rebuildSatellites() and reused while
 * used count, in-view count, HDOP and status stay the same. The cache starts at -1, so the first
 * epoch always builds them. Each sentence is opened by beginSentence() and closed by
 * endSentence(), which appends its checksum.
 */
#include "sessiongen/NmeaWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sessiongen/CivilTime.h"

namespace velarun::sessiongen {
namespace {

// 1 m/s is 3.6 km/h, which is 3.6 / 1.852, about 1.94384 knots.
constexpr double kKnotsPerMs = 3.6 / 1.852;
constexpr int kSatellitesPerGsv = 4;
constexpr int kGsaSlots = 12;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// It returns the offset of the '$' so that endSentence can checksum just this sentence when
// several share one buffer.
std::size_t beginSentence(LineBuffer& line, std::string_view name) {
    const std::size_t start = line.size();
    line.append('$');
    line.append(name);
    return start;
}

// Closes the sentence begun at `start` with "*" and the XOR of everything after the "$".
void endSentence(LineBuffer& line, std::size_t start) {
    // The XOR covers everything after '$' up to, but not including, the '*'. It is printed as two
    // uppercase hex digits.
    unsigned char checksum = 0;
    for (std::size_t i = start + 1; i < line.size(); ++i) {
        checksum ^= static_cast<unsigned char>(line.data()[i]);
    }
    line.append('*');
    line.append(kHexDigits[checksum >> 4]);
    line.append(kHexDigits[checksum & 0x0F]);
    line.append("\r\n");
}

// Degrees as whole degrees and minutes run together, minutes rounded to seven decimals in
// integer arithmetic so that a rounding carry reaches the degrees.
void appendDegreesMinutes(LineBuffer& line, double degrees, int degreeDigits) {
    constexpr std::int64_t kMinuteUnits = 10000000;
    // Take 48.5° as an example: units = 29100000000. Dividing by 600000000 gives 48 degrees and
    // leaves 300000000, which prints as minutes "30.0000000", so the field reads "4830.0000000".
    // For 12.99999999999° the minutes round to 60, and the integer split carries this into
    // "1300.0000000".
    const std::int64_t units = std::llround(std::fabs(degrees) * 60.0 * kMinuteUnits);
    const std::int64_t unitsPerDegree = 60 * kMinuteUnits;
    line.appendUnsigned(static_cast<std::uint64_t>(units / unitsPerDegree), degreeDigits);
    const std::int64_t minuteUnits = units % unitsPerDegree;
    line.appendUnsigned(static_cast<std::uint64_t>(minuteUnits / kMinuteUnits), 2);
    line.append('.');
    line.appendUnsigned(static_cast<std::uint64_t>(minuteUnits % kMinuteUnits), 7);
}

}  // namespace

NmeaWriter::NmeaWriter(TextSink& sink, SentenceSet sentences, const Sky& sky)
    : sink_(sink), sentences_(sentences), sky_(sky) {}

void NmeaWriter::appendTime(std::int64_t timeMs) {
    const CivilTime t = CivilTime::fromMs(timeMs);
    line_.appendUnsigned(static_cast<std::uint64_t>(t.hour), 2);
    line_.appendUnsigned(static_cast<std::uint64_t>(t.minute), 2);
    line_.appendUnsigned(static_cast<std::uint64_t>(t.second), 2);
    line_.append('.');
    line_.appendUnsigned(static_cast<std::uint64_t>(t.millisecond), 3);
}

// Only the hemisphere letter carries the sign, because appendDegreesMinutes prints the magnitude.
// -0.0 counts as N.
void NmeaWriter::appendLatitude(double degrees) {
    appendDegreesMinutes(line_, degrees, 2);
    line_.append(degrees < 0.0 ? ",S" : ",N");
}

void NmeaWriter::appendLongitude(double degrees) {
    appendDegreesMinutes(line_, degrees, 3);
    line_.append(degrees < 0.0 ? ",W" : ",E");
}

void NmeaWriter::appendGga(const Fix& fix) {
    const std::size_t start = beginSentence(line_, "GPGGA,");
    appendTime(fix.timeMs);
    line_.append(',');
    appendLatitude(fix.latitudeDeg);
    line_.append(',');
    appendLongitude(fix.longitudeDeg);
    // Fix quality is 1 for a valid fix and 0 otherwise.
    line_.append(fix.valid ? ",1," : ",0,");
    line_.appendUnsigned(static_cast<std::uint64_t>(fix.satsUsed), 2);
    line_.append(',');
    // HDOP is printed without sign handling, so it must not be negative.
    line_.appendFixed(fix.hdop, 2);
    line_.append(',');
    line_.appendSignedFixed(fix.altitudeM, 3);
    // The geoid separation is fixed at 0.0 M, and the two DGPS fields are left empty.
    line_.append(",M,0.0,M,,");
    endSentence(line_, start);
}

void NmeaWriter::appendRmc(const Fix& fix) {
    const std::size_t start = beginSentence(line_, "GPRMC,");
    appendTime(fix.timeMs);
    // The status is A for valid and V for void. Position fields are still printed for a void fix.
    line_.append(fix.valid ? ",A," : ",V,");
    appendLatitude(fix.latitudeDeg);
    line_.append(',');
    appendLongitude(fix.longitudeDeg);
    line_.append(',');
    line_.appendFixed(fix.speedMs * kKnotsPerMs, 5);
    line_.append(',');
    // The course is rounded to hundredths and wrapped: 359.996° gives 36000, which becomes 0 and
    // prints as "0.00".
    const std::int64_t courseHundredths = std::llround(fix.courseDeg * 100.0) % 36000;
    line_.appendFixed(static_cast<double>(courseHundredths) / 100.0, 2);
    line_.append(',');
    const CivilTime t = CivilTime::fromMs(fix.timeMs);
    // The date is written as ddmmyy.
    line_.appendUnsigned(static_cast<std::uint64_t>(t.day), 2);
    line_.appendUnsigned(static_cast<std::uint64_t>(t.month), 2);
    line_.appendUnsigned(static_cast<std::uint64_t>(t.year % 100), 2);
    // The magnetic variation fields are empty, followed by mode A for a valid fix or N for a void
    // one.
    line_.append(fix.valid ? ",,,A" : ",,,N");
    endSentence(line_, start);
}

void NmeaWriter::rebuildSatellites(const Fix& fix) {
    LineBuffer& text = satelliteText_;
    text.clear();
    if (sentences_.gsa) {
        const std::size_t start = beginSentence(text, "GPGSA,A,");
        // The fix type is 3 (3D) for a valid fix and 1 (none) for a void one.
        text.append(fix.valid ? '3' : '1');
        for (int slot = 0; slot < kGsaSlots; ++slot) {
            text.append(',');
            // The first satsUsed satellites of the sky fill the twelve PRN slots in order, and the
            // remaining slots stay as empty fields.
            if (slot < fix.satsUsed) text.appendUnsigned(static_cast<std::uint64_t>(sky_.satellites[slot].prn), 2);
        }
        // VDOP is taken as 1.4 × HDOP and PDOP as their root sum of squares. An HDOP of 1.00 gives
        // a VDOP of 1.40 and a PDOP of 1.72.
        const double vdop = fix.hdop * 1.4;
        const double pdop = std::sqrt(fix.hdop * fix.hdop + vdop * vdop);
        text.append(',');
        text.appendFixed(pdop, 2);
        text.append(',');
        text.appendFixed(fix.hdop, 2);
        text.append(',');
        text.appendFixed(vdop, 2);
        endSentence(text, start);
    }
    if (sentences_.gsv) {
        const int inView = fix.satsInView;
        // The message count is inView divided by four, rounded up: 9 in view gives 3 messages.
        // With 0 in view, one message still goes out, listing no satellites.
        const int messages = inView == 0 ? 1 : (inView + kSatellitesPerGsv - 1) / kSatellitesPerGsv;
        for (int message = 1; message <= messages; ++message) {
            const std::size_t start = beginSentence(text, "GPGSV,");
            text.appendUnsigned(static_cast<std::uint64_t>(messages));
            text.append(',');
            text.appendUnsigned(static_cast<std::uint64_t>(message));
            text.append(',');
            text.appendUnsigned(static_cast<std::uint64_t>(inView), 2);
            // The last message takes the remainder: with 9 in view, message 3 carries only
            // satellite index 8.
            const int last = std::min(inView, message * kSatellitesPerGsv);
            for (int i = (message - 1) * kSatellitesPerGsv; i < last; ++i) {
                const SkySatellite& satellite = sky_.satellites[i];
                text.append(',');
                text.appendUnsigned(static_cast<std::uint64_t>(satellite.prn), 2);
                text.append(',');
                text.appendUnsigned(static_cast<std::uint64_t>(satellite.elevationDeg), 2);
                text.append(',');
                // Elevation is padded to two digits and azimuth to three, so 5° prints as "005".
                text.appendUnsigned(static_cast<std::uint64_t>(satellite.azimuthDeg), 3);
                text.append(',');
                text.appendUnsigned(static_cast<std::uint64_t>(satellite.snrDb), 2);
            }
            endSentence(text, start);
        }
    }
    // The cache records the inputs the satellite text depends on. The sky itself is a copy fixed
    // at construction.
    cachedUsed_ = fix.satsUsed;
    cachedInView_ = fix.satsInView;
    cachedHdop_ = fix.hdop;
    cachedValid_ = fix.valid;
}

void NmeaWriter::appendSatellites(const Fix& fix) {
    // HDOP is compared exactly, so any change in it rebuilds both sentences.
    if (fix.satsUsed != cachedUsed_ || fix.satsInView != cachedInView_ || fix.hdop != cachedHdop_ ||
        fix.valid != cachedValid_) {
        rebuildSatellites(fix);
    }
    // The cached satellite text is copied into the epoch every time, whether or not it was
    // rebuilt.
    line_.append(std::string_view(satelliteText_.data(), satelliteText_.size()));
}

void NmeaWriter::write(const Fix& fix) {
    line_.clear();
    if (sentences_.gga) appendGga(fix);
    if (sentences_.gsa || sentences_.gsv) appendSatellites(fix);
    appendRmc(fix);
    // The whole epoch goes to the sink in one write.
    sink_.write(line_.data(), line_.size());
}

}  // namespace velarun::sessiongen
