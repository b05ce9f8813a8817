/*
 * Turns the time texts of the XML formats into UTC milliseconds in two stages: a scan reads the
 * numeric fields into XmlTimeFields and leaves fields after a mismatch at 0, then xmlTimeMs clamps
 * each field into range and converts. FieldScanner holds the scan position; a failed step sets it
 * to null, which fails every later step.
 */
#include "velarun/readers/xml/XmlTime.h"

#include <algorithm>
#include <cmath>

#include "libs/input/TextScan.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

namespace {

constexpr int kLatestYear = 9999;  // keeps the milliseconds far inside 64 bits

// Walks a text the way a scanf pattern of numbers and separators does and stops at the first
// mismatch.
class FieldScanner {
public:
    explicit FieldScanner(const char* text) : p_(text) {}

    // p_ takes the position that scanInt or scanDouble returns, and a null result makes this call
    // and all later ones fail.
    bool number(int& value) { return p_ != nullptr && (p_ = scanInt(p_, value)) != nullptr; }
    bool number(double& value) { return p_ != nullptr && (p_ = scanDouble(p_, value)) != nullptr; }
    // Any one character.
    bool skipOne() {
        if (p_ == nullptr || *p_ == '\0') return fail();
        ++p_;
        return true;
    }
    // Exactly this character.
    bool literal(char expected) {
        if (p_ == nullptr || *p_ != expected) return fail();
        ++p_;
        return true;
    }

private:
    bool fail() {
        p_ = nullptr;
        return false;
    }

    const char* p_;
};

}  // namespace

XmlTimeFields scanXmlTime(const char* text) {
    XmlTimeFields f;
    // Each separator may be any one character, so "2024/06/01 10:00:30.5" reads like the
    // T-and-colon form; the && chain stops at the first failed step.
    FieldScanner s(text);
    (void)(s.number(f.year) && s.skipOne() && s.number(f.month) && s.skipOne() && s.number(f.day) && s.skipOne() &&
        s.number(f.hour) && s.skipOne() && s.number(f.minute) && s.skipOne() && s.number(f.seconds));
    return f;
}

XmlTimeFields scanPointsTime(const char* text) {
    XmlTimeFields f;
    // Read as an int, so for "10:00:30.5" the scan ends after 30 and drops the fraction; a failure
    // leaves 0.
    int seconds = 0;
    FieldScanner s(text);
    (void)(s.number(f.year) && s.literal('-') && s.number(f.month) && s.literal('-') && s.number(f.day) &&
        s.literal('T') && s.number(f.hour) && s.literal(':') && s.number(f.minute) && s.literal(':') &&
        s.number(seconds));
    f.seconds = seconds;
    return f;
}

std::int64_t xmlTimeMs(const XmlTimeFields& f) {
    // An unread year of 0 becomes 2000.
    const int year = std::clamp(f.year, 2000, kLatestYear);
    const int month = std::clamp(f.month, 1, 12);
    const int day = std::clamp(f.day, 1, 31);
    const int hour = std::clamp(f.hour, 0, 23);
    const int minute = std::clamp(f.minute, 0, 59);
    // Negative (or unreadable) seconds count as 0.
    const double seconds = f.seconds >= 0.0 ? f.seconds : 0.0;
    // Example: 30.4566 s gives whole 30 and ms 456.6 + 0.5 = 457.1, so 457. For 59.9996 s, 1000.1
    // is held at 999 instead of carrying.
    const double whole = std::trunc(seconds);
    const int wholeSeconds = whole >= 59.0 ? 59 : static_cast<int>(whole);
    double ms = (seconds - whole) * 1000.0 + 0.5;
    // For infinite seconds, infinity minus infinity gives NaN here; this check makes it 0, while
    // the whole part is held at 59.
    if (!(ms >= 0.0)) ms = 0.0;
    const int milliseconds = ms >= 999.0 ? 999 : static_cast<int>(ms);
    return utcSeconds(year, month, day, hour, minute, wholeSeconds) * 1000 + milliseconds;
}

}  // namespace velarun
