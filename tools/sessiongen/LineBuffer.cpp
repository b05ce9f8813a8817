/*
 * Formats numbers by hand into a fixed char array, with no locale and no printf. Every append
 * writes at text_ + size_ without a bounds check, so the caller must keep a line within kCapacity
 * and clear() between lines. appendFixed and appendSignedFixed rest on appendUnsigned, which turns
 * an integer into decimal digits.
 */
#include "sessiongen/LineBuffer.h"

#include <cmath>
#include <cstring>

namespace velarun::sessiongen {
namespace {

// These are 10^0 through 10^9, indexed by the decimal count, which is why decimals may be at most
// 9.
constexpr std::uint64_t kPowersOfTen[] = {1,         10,         100,         1000,      10000,
                                          100000,    1000000,    10000000,    100000000, 1000000000};

}  // namespace

void LineBuffer::append(std::string_view text) {
    std::memcpy(text_ + size_, text.data(), text.size());
    size_ += text.size();
}

// Digits are produced two at a time from a table: most numbers of a sentence are short.
void LineBuffer::appendUnsigned(std::uint64_t value, int minDigits) {
    // Entry n of the pair table sits at offset 2n. For 42, pair = 84 gives '4' and then '2'.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    // 24 characters are more than the 20 digits of the largest uint64_t, and digits fill from the
    // end.
    char digits[24];
    int count = 24;
    // For 12345, the loop emits "45", then "23", and the single digit below gives "1", which reads
    // as "12345".
    while (value >= 100) {
        const auto pair = static_cast<unsigned>(value % 100) * 2;
        value /= 100;
        digits[--count] = kPairs[pair + 1];
        digits[--count] = kPairs[pair];
    }
    if (value >= 10) {
        const auto pair = static_cast<unsigned>(value) * 2;
        digits[--count] = kPairs[pair + 1];
        digits[--count] = kPairs[pair];
    } else {
        digits[--count] = static_cast<char>('0' + value);
    }
    // Padding goes out before the digits: value 7 with minDigits 3 gives "007".
    for (int written = 24 - count; written < minDigits; ++written) text_[size_++] = '0';
    std::memcpy(text_ + size_, digits + count, static_cast<std::size_t>(24 - count));
    size_ += static_cast<std::size_t>(24 - count);
}

void LineBuffer::appendFixed(double value, int decimals, int minWholeDigits) {
    const std::uint64_t scale = kPowersOfTen[decimals];
    // Rounding happens on the scaled integer, so a carry moves into the whole part: 2.9999 with 2
    // decimals gives 300, which prints "3.00". The sign is dropped here.
    const auto scaled = static_cast<std::uint64_t>(std::llround(std::fabs(value) * static_cast<double>(scale)));
    appendUnsigned(scaled / scale, minWholeDigits);
    if (decimals > 0) {
        append('.');
        // The fraction is padded to the full decimal count: 1.05 scales to 105 and prints "1" "."
        // "05".
        appendUnsigned(scaled % scale, decimals);
    }
}

void LineBuffer::appendSignedFixed(double value, int decimals) {
    // The minus sign appears only if the magnitude rounds to a nonzero value: -0.0004 with 3
    // decimals prints "0.000", not "-0.000".
    if (value < 0.0 && std::llround(-value * static_cast<double>(kPowersOfTen[decimals])) != 0) append('-');
    appendFixed(value, decimals);
}

}  // namespace velarun::sessiongen
