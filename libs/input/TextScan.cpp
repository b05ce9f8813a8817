/*
 * Scans numbers without depending on the locale. Each pair of functions works on bounded text, and
 * the NUL-terminated form finds its bound with strlen. Both try std::from_chars first; doubles
 * fall back to strtod_l in a C locale that is made once, and integers clamp to the int range.
 */
#include "libs/input/TextScan.h"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>

namespace velarun {

namespace {

const char* skipBlanks(const char* text, const char* end) {
    while (text < end && std::isspace(static_cast<unsigned char>(*text))) ++text;
    return text;
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

const char* scanDouble(const char* text, double& value) { return scanDouble(text, text + std::strlen(text), value); }

const char* scanInt(const char* text, int& value) { return scanInt(text, text + std::strlen(text), value); }

const char* scanDouble(const char* text, const char* end, double& value) {
    const char* p = skipBlanks(text, end);
    // from_chars takes a leading minus but not a plus, so a plus is stepped over here; a second
    // sign after it, as in "+-5", means there is no number.
    const char* digits = *p == '+' ? p + 1 : p;
    if (digits != p && (*digits == '+' || *digits == '-')) return nullptr;
    double parsed = 0.0;
    const auto [stop, error] = std::from_chars(digits, end, parsed);
    if (stop != digits && error == std::errc{}) {
        value = parsed;
        return stop;
    }
    // Rare forms (hexadecimal, out of range): the C conversion itself, in the C locale, on a
    // copy bounded by `end`.
    const std::string bounded(p, static_cast<std::size_t>(end - p));
    char* cEnd = nullptr;
    parsed = strtod_l(bounded.c_str(), &cEnd, cLocale());
    if (cEnd == bounded.c_str()) return nullptr;
    value = parsed;
    return p + (cEnd - bounded.c_str());
}

const char* scanInt(const char* text, const char* end, int& value) {
    // Fast path for the usual short unsigned number followed by a separator.
    if (text < end && *text >= '0' && *text <= '9') {
        const char* p = text;
        int parsed = 0;
        while (p < end && *p >= '0' && *p <= '9' && p - text < 9) parsed = parsed * 10 + (*p++ - '0');
        if (p == end || *p < '0' || *p > '9') {
            value = parsed;
            return p;
        }
    }
    const char* p = skipBlanks(text, end);
    const char* digits = *p == '+' ? p + 1 : p;
    if (digits != p && (*digits == '+' || *digits == '-')) return nullptr;
    long long parsed = 0;
    const auto [stop, error] = std::from_chars(digits, end, parsed);
    if (stop == digits) return nullptr;
    // Values outside the range clamp by their sign, so "-99999999999" gives INT_MIN and
    // "99999999999" gives INT_MAX.
    if (error == std::errc::result_out_of_range || parsed > INT_MAX || parsed < INT_MIN)
        value = *digits == '-' ? INT_MIN : INT_MAX;
    else
        value = static_cast<int>(parsed);
    return stop;
}

}  // namespace velarun
