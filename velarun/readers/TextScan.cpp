/*
 * Parses numbers from C strings in the same way whatever the process locale is. scanDouble and
 * scanInt skip leading whitespace and accept one optional '+'. Each returns a pointer just past
 * the number, or nullptr when nothing could be read, and in that case it leaves the output
 * unchanged. std::from_chars does the common work, and scanDouble falls back to strtod_l in a C
 * locale for text that from_chars does not convert.
 */
#include "velarun/readers/TextScan.h"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>

namespace velarun {

namespace {

const char* skipBlanks(const char* text) {
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) ++text;
    return text;
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

const char* scanDouble(const char* text, double& value) {
    const char* p = skipBlanks(text);
    // std::from_chars does not accept a leading '+', so a single '+' is stepped over here. The
    // next line then refuses a second sign, as in "+-5" or "++5".
    const char* digits = *p == '+' ? p + 1 : p;
    if (digits != p && (*digits == '+' || *digits == '-')) return nullptr;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(digits, digits + std::strlen(digits), parsed);
    if (end != digits && error == std::errc{}) {
        value = parsed;
        return end;
    }
    // Rare forms (hexadecimal, out of range): the C conversion itself, in the C locale.
    char* cEnd = nullptr;
    // The C locale is created once, on the first call to cLocale, and is then reused by every
    // fallback. The fallback gets p, which still includes any '+', because strtod_l accepts it.
    parsed = strtod_l(p, &cEnd, cLocale());
    if (cEnd == p) return nullptr;
    value = parsed;
    return cEnd;
}

const char* scanInt(const char* text, int& value) {
    const char* p = skipBlanks(text);
    const char* digits = *p == '+' ? p + 1 : p;
    if (digits != p && (*digits == '+' || *digits == '-')) return nullptr;
    long long parsed = 0;
    // Parsing into long long lets values outside the int range be detected before the narrowing
    // cast.
    const auto [end, error] = std::from_chars(digits, digits + std::strlen(digits), parsed);
    if (end == digits) return nullptr;
    // Out-of-range input is clamped by its sign: "3000000000" gives INT_MAX, and
    // "-99999999999999999999" (which from_chars reports as out of range) gives INT_MIN.
    if (error == std::errc::result_out_of_range || parsed > INT_MAX || parsed < INT_MIN)
        value = *digits == '-' ? INT_MIN : INT_MAX;
    else
        value = static_cast<int>(parsed);
    return end;
}

}  // namespace velarun
