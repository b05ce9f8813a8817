#include "sessiongen/LineBuffer.h"

#include <cmath>
#include <cstring>

namespace velarun::sessiongen {
namespace {

constexpr std::uint64_t kPowersOfTen[] = {1,         10,         100,         1000,      10000,
                                          100000,    1000000,    10000000,    100000000, 1000000000};

}  // namespace

void LineBuffer::append(std::string_view text) {
    std::memcpy(text_ + size_, text.data(), text.size());
    size_ += text.size();
}

void LineBuffer::appendUnsigned(std::uint64_t value, int minDigits) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count < minDigits) digits[count++] = '0';
    while (count > 0) text_[size_++] = digits[--count];
}

void LineBuffer::appendFixed(double value, int decimals, int minWholeDigits) {
    const std::uint64_t scale = kPowersOfTen[decimals];
    const auto scaled = static_cast<std::uint64_t>(std::llround(std::fabs(value) * static_cast<double>(scale)));
    appendUnsigned(scaled / scale, minWholeDigits);
    if (decimals > 0) {
        append('.');
        appendUnsigned(scaled % scale, decimals);
    }
}

}  // namespace velarun::sessiongen
