/*
 * Turns each received NMEA sentence into display texts. nmeaKindOf picks the kind from the
 * sentence word, fieldsOf splits the rest, and one handler per kind rewrites its part of texts_
 * and decides whether the sentence may be recorded. An RMC sentence with a valid fix also raises
 * the stored maximum speed and feeds the ten-second window; an invalid fix restarts that window.
 * Speeds stay in km/h and are divided by unitDivisor_ only when turned into text, so a change of
 * unit can redraw the maxima.
 */
#include "velarun/devices/nmealog/NmeaLiveView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "velarun/devices/nmealog/NmeaLogTexts.h"
#include "velarun/model/Format.h"
#include "velarun/model/SpeedUnits.h"

namespace velarun {

namespace {

// The items after the sentence word; a missing item reads as empty.
std::vector<std::string> fieldsOf(const std::string& sentence) {
    std::vector<std::string> fields;
    std::size_t start = sentence.find(',');
    while (start != std::string::npos) {
        const std::size_t comma = sentence.find(',', start + 1);
        // Each item runs from just after one comma to the next comma or the end, so "$GPGSA,A,,3"
        // gives "A", "" and "3"; a sentence without commas gives no items.
        fields.push_back(sentence.substr(start + 1, comma == std::string::npos ? std::string::npos : comma - start - 1));
        start = comma;
    }
    return fields;
}

const std::string& field(const std::vector<std::string>& fields, std::size_t n) {
    static const std::string empty;
    // Field numbers start at 1 as in the NMEA layout. Field 0, or a number past the last item,
    // gives the shared empty string, which atof reads as 0.
    return n >= 1 && n <= fields.size() ? fields[n - 1] : empty;
}

double number(const std::vector<std::string>& fields, std::size_t n) { return std::atof(field(fields, n).c_str()); }

bool isLetter(const std::string& text, char letter) {
    return !text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == letter;
}

// ddmm.mmmm (or dddmm.mmmm) to degrees, negative in the south and west.
double degrees(const std::vector<std::string>& fields, std::size_t n) {
    // Splits degrees from minutes: 4807.038 becomes 48.07038, with 48 whole degrees. The 0.07038
    // of minutes divided by 0.6 gives 48.1173 degrees; the hemisphere letter is read from the next
    // field.
    const double value = number(fields, n) * 0.01;
    const double whole = std::trunc(value);
    const double result = whole + (value - whole) / 0.6;
    const std::string& hemisphere = field(fields, n + 1);
    return isLetter(hemisphere, 'S') || isLetter(hemisphere, 'W') ? -result : result;
}

double secondsOfDay(double hhmmss) {
    const long whole = static_cast<long>(hhmmss);
    const long hours = whole / 10000;
    const long minutes = whole / 100 % 100;
    // The seconds keep their fraction: 123519.5 gives 12 hours, 35 minutes and 19.5 seconds, which
    // is 45319.5 seconds of the day.
    const double seconds = hhmmss - static_cast<double>(hours * 10000 + minutes * 100);
    return static_cast<double>(hours * 3600 + minutes * 60) + seconds;
}

}  // namespace

NmeaKind nmeaKindOf(const std::string& sentence) {
    if (sentence.size() < 6) return NmeaKind::Other;
    std::string word = sentence.substr(0, 6);
    // Upper-casing lets "$gprmc" match, but another talker such as "$GNRMC" still counts as Other.
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
    if (word == "$GPRMC") return NmeaKind::Rmc;
    if (word == "$GPGGA") return NmeaKind::Gga;
    if (word == "$GPGSA") return NmeaKind::Gsa;
    if (word == "$GPGSV") return NmeaKind::Gsv;
    return NmeaKind::Other;
}

// For example, 18.52 km/h with the knots divisor 1.852 shows "10.00".
std::string NmeaLiveView::speedText(double kmh) const { return format("%.2f", kmh / unitDivisor_); }

SentenceOutcome NmeaLiveView::handle(const std::string& sentence) {
    SentenceOutcome outcome;
    outcome.kind = nmeaKindOf(sentence);
    const std::vector<std::string> fields = fieldsOf(sentence);
    switch (outcome.kind) {
        case NmeaKind::Rmc: handleRmc(fields, outcome); break;
        case NmeaKind::Gga:
            handleGga(fields);
            outcome.recordable = true;
            break;
        case NmeaKind::Gsa: handleGsa(fields, outcome); break;
        // GSV changes no text; it only becomes recordable.
        case NmeaKind::Gsv: outcome.recordable = true; break;
        case NmeaKind::Other: break;
    }
    return outcome;
}

void NmeaLiveView::handleRmc(const std::vector<std::string>& fields, SentenceOutcome& outcome) {
    const bool valid = isLetter(field(fields, 2), 'A');
    const double time = number(fields, 1);
    // Field 7 is speed over ground in knots, converted here so that all maxima are kept in km/h.
    const double speed = number(fields, 7) * kKmhPerKnot;
    texts_.fix = valid ? "A" : "V";
    // Zero-padded to ten characters so an early hour keeps its leading digit: 93519 shows
    // "093519.000".
    texts_.time = format("%010.3f", time);
    texts_.speed = speedText(speed);
    texts_.cog = format("%.1f", number(fields, 8));
    texts_.latitude = format("%.6f", degrees(fields, 3));
    texts_.longitude = format("%.6f", degrees(fields, 5));
    // Without a valid fix the position and speed texts are still updated. The maxima are left
    // alone and the ten-second window starts over, so it never spans a gap in the fix.
    if (!valid) {
        tenSeconds_.restart();
        return;
    }
    maxSpeed_ = std::max(maxSpeed_, speed);
    texts_.max = speedText(maxSpeed_);
    // The window receives the speed together with its time of day; max10s is redrawn only when add
    // reports true.
    if (tenSeconds_.add(speed, secondsOfDay(time))) texts_.max10s = speedText(tenSeconds_.maximum());
    outcome.recordable = true;
}

void NmeaLiveView::handleGga(const std::vector<std::string>& fields) {
    // The fix text is shared by RMC, GGA and GSA, so it shows whichever of them came last. Here
    // any non-zero quality in field 6 counts as valid.
    texts_.fix = number(fields, 6) != 0.0 ? nmea_log_texts::kFixValid : nmea_log_texts::kFixInvalid;
    texts_.sats = format("%d", std::atoi(field(fields, 7).c_str()));
    texts_.altitude = format("%.1f", number(fields, 9));
    texts_.hdop = format("%.1f", number(fields, 8));
}

void NmeaLiveView::handleGsa(const std::vector<std::string>& fields, SentenceOutcome& outcome) {
    const int fixType = std::atoi(field(fields, 2).c_str());
    // A fix type of 1, or one that is missing or unreadable, counts as invalid; 2 counts as 2-D
    // and anything higher as 3-D.
    texts_.fix = fixType <= 1 ? nmea_log_texts::kFixInvalid : (fixType == 2 ? nmea_log_texts::kFix2D : nmea_log_texts::kFix3D);
    std::string ids;
    int count = 0;
    for (std::size_t n = 3; n < 3 + 12; ++n) {
        const int id = std::atoi(field(fields, n).c_str());
        // Satellite ids fill fields 3 to 14. The first empty or zero field ends the list, so the
        // count covers only the ids before it.
        if (id == 0) break;
        ids += format("%d ", id);
        ++count;
    }
    texts_.satIds = ids;
    texts_.sats = format("%d", count);
    // Field 16 is taken as HDOP and overwrites the value last set from GGA.
    texts_.hdop = format("%.1f", number(fields, 16));
    // Only a 3-D fix lets a GSA sentence be recorded.
    outcome.recordable = fixType == 3;
}

void NmeaLiveView::reset() {
    maxSpeed_ = 0.0;
    tenSeconds_.reset();
    texts_.max.clear();
    texts_.max10s.clear();
}

void NmeaLiveView::setUnitDivisor(double divisor) {
    unitDivisor_ = divisor;
    // Both texts are rewritten unconditionally, so texts left blank by reset are filled again from
    // the stored km/h values.
    texts_.max = speedText(maxSpeed_);
    texts_.max10s = speedText(tenSeconds_.maximum());
}

}  // namespace velarun
