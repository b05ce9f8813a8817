/*
 * Parses NMEA 0183 lines into the load context's fix workspace. readLine accepts only $GP
 * sentences named GGA, GSA, GSV or RMC that carry a valid checksum. One of the read functions then
 * walks the fields with Fields, filling the workspace values and that sentence's presence mask,
 * and commitFix follows. Each read function first clears its own mask, so a field the sentence
 * leaves out is reported absent instead of keeping bits from an earlier sentence.
 */
#include "velarun/readers/text/NmeaReader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "libs/input/TextScan.h"
#include "velarun/load/TextLines.h"
#include "velarun/model/Numbers.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/model/SpeedUnits.h"

namespace velarun {

namespace {


// Walks the comma-separated fields after the sentence name.
class Fields {
public:
    // next_ starts at the first comma, so the sentence name is never a field; current_ stays null
    // until the first advance.
    Fields(const char* line, const char* lineEnd) : lineEnd_(lineEnd), next_(find(line)) {}

    // Advances to the next field; its text starts at current_ and ends before next_.
    void advance() {
        // Past the last field current_ becomes null, so every later read reports an empty field.
        if (next_ == nullptr) {
            current_ = nullptr;
            return;
        }
        current_ = next_ + 1;
        next_ = find(current_);
    }
    // A field is empty when nothing comes before the next comma, the checksum star or the end of
    // the line.
    bool empty() const {
        return current_ == nullptr || *current_ == ',' || *current_ == '*' || *current_ == '\0' ||
               *current_ == '\r' || *current_ == '\n';
    }
    bool readDouble(double& value) {
        advance();
        value = 0.0;
        // The value is zeroed first, so an empty or unparseable field leaves 0; parsing stops at
        // fieldEnd.
        return !empty() && scanDouble(current_, fieldEnd(), value) != nullptr;
    }
    bool readInt(int& value) {
        advance();
        value = 0;
        return !empty() && scanInt(current_, fieldEnd(), value) != nullptr;
    }
    char readChar() {
        advance();
        return empty() ? '\0' : *current_;
    }

private:
    // Fields are short: a plain loop beats a library call per field.
    const char* find(const char* from) const {
        for (const char* p = from; p < lineEnd_; ++p)
            if (*p == ',') return p;
        return nullptr;
    }
    // The last field runs to lineEnd, so it includes any "*hh" checksum text that follows it.
    const char* fieldEnd() const { return next_ != nullptr ? next_ : lineEnd_; }

    const char* lineEnd_;
    const char* current_ = nullptr;
    const char* next_;
};

// ddmm.mmmm to degrees.
double degreesFromNmea(double value) {
    // Example: 4807.038 gives scaled 48.07038 and degrees 48; 0.07038 / 0.6 is about 0.1173, so
    // the result is 48.1173.
    const double scaled = value * 0.01;
    const int degrees = truncateToInt(scaled);
    return degrees + (scaled - degrees) / 0.6;
}

// A coordinate field and the hemisphere field after it. Returns whether the number was read;
// `present` tells whether the coordinate field was non-empty.
bool readCoordinate(Fields& fields, double& value, char negativeHemisphere, bool& present) {
    double raw = 0.0;
    const bool read = fields.readDouble(raw);
    // This tests the coordinate field itself, before readChar moves on to the hemisphere field.
    present = !fields.empty();
    value = degreesFromNmea(raw);
    const char hemisphere = fields.readChar();
    // The hemisphere is matched without regard to case; any other letter, or none, keeps the value
    // positive.
    if (std::toupper(static_cast<unsigned char>(hemisphere)) == negativeHemisphere) value = -value;
    return read;
}

void readGga(Fields& fields, FixWorkspace& fix) {
    fix.ggaMask = 0;
    double ignored = 0.0;
    bool present = false;
    // GGA's time and position values are thrown away; only their presence is recorded in the mask.
    fields.readDouble(ignored);
    if (!fields.empty()) fix.ggaMask |= gga::time;
    readCoordinate(fields, ignored, 'S', present);
    if (present) fix.ggaMask |= gga::latitude;
    readCoordinate(fields, ignored, 'W', present);
    if (present) fix.ggaMask |= gga::longitude;
    fields.readInt(fix.fixQuality);
    if (!fields.empty()) fix.ggaMask |= gga::quality;
    fields.readInt(fix.satsUsed);
    if (!fields.empty()) fix.ggaMask |= gga::satellites;
    fields.readDouble(fix.hdopFix);
    if (!fields.empty()) fix.ggaMask |= gga::hdop;
    double altitude = 0.0;
    double separation = 0.0;
    fields.readDouble(altitude);
    if (!fields.empty()) fix.ggaMask |= gga::altitude;
    fields.advance();  // altitude unit
    fields.readDouble(separation);
    // A present geoid separation also sets the altitude bit. The stored altitude is the sum of the
    // two fields, with a missing one counted as 0.
    if (!fields.empty()) fix.ggaMask |= gga::altitude;
    fix.altitude = altitude + separation;
}

void readGsa(Fields& fields, FixWorkspace& fix) {
    fix.gsaMask = 0;
    const char mode = fields.readChar();
    if (!fields.empty()) fix.gsaMask |= gsa::mode;
    // fixMode holds 1 for automatic mode plus twice the fix type. Example: 'A' with type 3 gives 1
    // + 6 = 7.
    fix.fixMode = (mode == 'A' || mode == 'a') ? 1 : 0;
    int fixType = 0;
    fields.readInt(fixType);
    if (!fields.empty()) {
        fix.gsaMask |= gsa::fixType;
        fix.fixMode += 2 * fixType;
    }
    // There are twelve used-PRN slots; any one of them being non-empty sets the usedList bit.
    for (int slot = 0; slot < 12; ++slot) {
        fields.readInt(fix.usedPrn[static_cast<std::size_t>(slot)]);
        if (!fields.empty()) fix.gsaMask |= gsa::usedList;
    }
    fields.readDouble(fix.pdop);
    if (!fields.empty()) fix.gsaMask |= gsa::pdop;
    fields.readDouble(fix.hdopSecond);
    if (!fields.empty()) fix.gsaMask |= gsa::hdop;
    fields.readDouble(fix.vdop);
    if (!fields.empty()) fix.gsaMask |= gsa::vdop;
}

void readGsv(Fields& fields, FixWorkspace& fix) {
    fix.gsvMask = 0;
    int messages = 0;
    int message = 0;
    int inView = 0;
    fields.readInt(messages);
    fields.readInt(message);
    fields.readInt(inView);
    // The count bit depends only on the in-view field, because empty() looks at the field read
    // last.
    if (!fields.empty()) fix.gsvMask |= gsv::count;
    fix.inViewCount = inView;
    // Message k fills slots 4(k-1) up to 4k-1, cut at inView and kSatelliteSlots. Example: with 10
    // in view, message 2 fills slots 4..7 and message 3 fills 8..9. A message number of 0 gives an
    // empty range.
    const long long firstSlot = 4LL * (static_cast<long long>(message) - 1);
    const long long endSlot = std::min<long long>({inView, 4LL * message, kSatelliteSlots});
    for (long long slot = std::max(firstSlot, 0LL); slot < endSlot; ++slot) {
        const auto k = static_cast<std::size_t>(slot);
        fields.readInt(fix.viewPrn[k]);
        if (!fields.empty()) fix.gsvMask |= gsv::prn;
        fields.readInt(fix.viewElevation[k]);
        if (!fields.empty()) fix.gsvMask |= gsv::elevation;
        fields.readInt(fix.viewAzimuth[k]);
        if (!fields.empty()) fix.gsvMask |= gsv::azimuth;
        fields.readInt(fix.viewSnr[k]);
        if (!fields.empty()) fix.gsvMask |= gsv::snr;
    }
}

void readRmc(Fields& fields, FixWorkspace& fix) {
    fix.rmcMask = 0;
    double clock = 0.0;
    // Unlike GGA and GSA, RMC sets its bits only when the number parses, not merely when the field
    // is present.
    if (fields.readDouble(clock)) fix.rmcMask |= rmc::time;
    const char status = fields.readChar();
    if (!fields.empty()) fix.rmcMask |= rmc::status;
    fix.fixValid = status == 'A' || status == 'a';
    bool present = false;
    if (readCoordinate(fields, fix.latitude, 'S', present)) fix.rmcMask |= rmc::latitude;
    if (readCoordinate(fields, fix.longitude, 'W', present)) fix.rmcMask |= rmc::longitude;
    double knots = 0.0;
    if (fields.readDouble(knots)) fix.rmcMask |= rmc::speed;
    // Speed arrives in knots and is stored after conversion by kKmhPerKnot.
    fix.groundSpeed = knots * kKmhPerKnot;
    if (fields.readDouble(fix.course)) fix.rmcMask |= rmc::course;
    int date = 0;
    if (fields.readInt(date)) fix.rmcMask |= rmc::date;

    const int whole = truncateToInt(clock);
    const int hours = whole / 10000;
    const int minutes = whole / 100 % 100;
    // The clock is split as hhmmss.ss and the date as ddmmyy, passed as day, month and two-digit
    // year.
    fix.setDateAndClock(date / 10000, date / 100 % 100, date % 100, hours, minutes,
                        clock - (hours * 10000 + minutes * 100));
}

// Only ASCII a..z are changed; the result does not depend on the locale.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool hasValidNmeaChecksum(const char* line) { return hasValidNmeaChecksum(line, line + std::strlen(line)); }

bool hasValidNmeaChecksum(const char* line, const char* lineEnd) {
    // Lines shorter than eight characters are rejected before any summing.
    if (lineEnd - line < 8) return false;
    // XOR eight characters at a time until the word that holds the "*".
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    constexpr std::uint64_t kStars = 0x2a2a2a2a2a2a2a2aULL;
    const char* p = line + 1;
    std::uint64_t words = 0;
    while (lineEnd - p >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t stars = word ^ kStars;
        // This is nonzero exactly when some byte of the word equals '*'. That word is left
        // unsummed and is handled byte by byte below.
        if (((stars - kOnes) & ~stars & kHighs) != 0) break;
        words ^= word;
        p += 8;
    }
    std::uint8_t sum = 0;
    // XOR does not depend on order, so folding the eight bytes of the accumulated words gives the
    // XOR of every byte summed so far.
    for (int shift = 0; shift < 64; shift += 8) sum = static_cast<std::uint8_t>(sum ^ (words >> shift));
    while (p < lineEnd && *p != '*') sum = static_cast<std::uint8_t>(sum ^ static_cast<std::uint8_t>(*p++));
    // A line with no '*' fails the check.
    if (p == lineEnd) return false;
    const int high = hexDigit(p[1]);
    // The low digit is read only when the high digit is valid.
    const int low = high < 0 ? -1 : hexDigit(p[2]);
    return high >= 0 && low >= 0 && sum == high * 16 + low;
}

void NmeaReader::readLine(const char* line, LoadContext& ctx) {
    const char* lineEnd = line + std::strlen(line);
    // The line must be at least "$GPxxx", and the talker must be GP in either case; any other line
    // is ignored.
    if (lineEnd - line < 6 || line[0] != '$' || upper(line[1]) != 'G' || upper(line[2]) != 'P') return;
    const char name[3] = {upper(line[3]), upper(line[4]), upper(line[5])};
    void (*readSentence)(Fields&, FixWorkspace&) = nullptr;
    if (name[0] == 'G' && name[1] == 'G' && name[2] == 'A')
        readSentence = readGga;
    else if (name[0] == 'G' && name[1] == 'S' && name[2] == 'A')
        readSentence = readGsa;
    else if (name[0] == 'G' && name[1] == 'S' && name[2] == 'V')
        readSentence = readGsv;
    else if (name[0] == 'R' && name[1] == 'M' && name[2] == 'C')
        readSentence = readRmc;
    // Unknown sentences and lines with a bad checksum leave the workspace and its masks untouched,
    // and nothing is committed.
    if (readSentence == nullptr || !hasValidNmeaChecksum(line, lineEnd)) return;
    Fields fields(line, lineEnd);
    readSentence(fields, ctx.fix);
    ctx.commitFix();
}

void NmeaReader::read(InputFile& file, LoadContext& ctx) {
    forEachTextLine(file, ctx, [&ctx](const char* line) { readLine(line, ctx); });
}

}  // namespace velarun
