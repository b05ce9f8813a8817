#include "orvosync/Calendar.h"

namespace orvosync {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::int64_t DaysFromCivil(int year, int month, int day) {
    // Carry the month into the year first, then count from the first of that month.
    std::int64_t y = year + FloorDiv(month - 1, 12);
    const std::int64_t m = (month - 1) - FloorDiv(month - 1, 12) * 12 + 1;
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + (day - 1);
}

double DayNumber1899(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const std::int64_t days = DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30);
    const double seconds = hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0;
    return static_cast<double>(days) + seconds / 86400.0;
}

}  // namespace orvosync
