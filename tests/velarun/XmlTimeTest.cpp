#include <gtest/gtest.h>

#include "velarun/model/UtcTime.h"
#include "velarun/readers/xml/XmlTime.h"

namespace velarun {
namespace {

struct TimeCase {
    const char* text;
    std::int64_t expectedMs;
};

std::int64_t utcMs(int y, int mo, int d, int h, int mi, int s, int ms) {
    return utcSeconds(y, mo, d, h, mi, s) * 1000 + ms;
}

TEST(XmlTime, ReadsTimeTextsAndClampsEachField) {
    const TimeCase cases[] = {
        {"2024-06-01T10:00:30.456Z", utcMs(2024, 6, 1, 10, 0, 30, 456)},
        // The fraction never carries into the next minute.
        {"2024-06-01T10:00:59.9996Z", utcMs(2024, 6, 1, 10, 0, 59, 999)},
        {"2024-06-01T10:00:30Z", utcMs(2024, 6, 1, 10, 0, 30, 0)},
        // Any single character separates the fields; a zone suffix after the seconds is ignored.
        {"2022-09-27T10:28:14.999+0000", utcMs(2022, 9, 27, 10, 28, 14, 999)},
        {"2024/06/01 10.00.30", utcMs(2024, 6, 1, 10, 0, 30, 0)},
        {"1999-13-32T24:60:61.5Z", utcMs(2000, 12, 31, 23, 59, 59, 500)},
        {"2024-00-00T-1:-5:-3Z", utcMs(2024, 1, 1, 0, 0, 0, 0)},
        // Fields after the first unreadable one stay 0 and are clamped.
        {"2024-06-01", utcMs(2024, 6, 1, 0, 0, 0, 0)},
        {"garbage", utcMs(2000, 1, 1, 0, 0, 0, 0)},
        // Day 31 of a short month runs over into the next one.
        {"2023-02-31T00:00:00Z", utcMs(2023, 3, 3, 0, 0, 0, 0)},
        // Absurd values stay far inside the range of the milliseconds.
        {"99999999999-06-01T10:00:1e300Z", utcMs(9999, 6, 1, 10, 0, 59, 0)},
        {"2024-06-01T10:00:nan", utcMs(2024, 6, 1, 10, 0, 0, 0)},
    };
    for (const TimeCase& c : cases) EXPECT_EQ(xmlTimeMs(scanXmlTime(c.text)), c.expectedMs) << c.text;
}

TEST(XmlTime, KeepsTheSecondsOfTheTextWithTheirFraction) {
    EXPECT_DOUBLE_EQ(scanXmlTime("2024-06-01T10:00:14.999Z").seconds, 14.999);
}

TEST(XmlTime, ReadsTheStrictPointsForm) {
    const TimeCase cases[] = {
        {"2024-06-01T10:00:30Z", utcMs(2024, 6, 1, 10, 0, 30, 0)},
        {"2024-06-01T10:00:30.9Z", utcMs(2024, 6, 1, 10, 0, 30, 0)},
        // A separator other than the written one ends the reading.
        {"2024-06-01 10:00:30Z", utcMs(2024, 6, 1, 0, 0, 0, 0)},
        {"2024/06/01T10:00:30Z", utcMs(2024, 1, 1, 0, 0, 0, 0)},
    };
    for (const TimeCase& c : cases) EXPECT_EQ(xmlTimeMs(scanPointsTime(c.text)), c.expectedMs) << c.text;
}

}  // namespace
}  // namespace velarun
