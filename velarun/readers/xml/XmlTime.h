#pragma once

#include <cstdint>

namespace velarun {

// A time text of the XML formats after its fields were read: the seconds keep their fraction.
struct XmlTimeFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    double seconds = 0.0;
};

// Reads "2024-06-01T10:00:30.456Z" and its relatives field by field: numbers separated by any
// single character, the last one with a fraction. Fields after the first that cannot be read
// stay 0.
XmlTimeFields scanXmlTime(const char* text);

// Reads the strict form "2024-06-01T10:00:30Z" (whole seconds); fields after a mismatch stay 0.
XmlTimeFields scanPointsTime(const char* text);

// UTC milliseconds of the fields, each first clamped into its range (year 2000..9999, month
// 1..12, day 1..31, hour 0..23, minute 0..59, whole seconds 0..59, milliseconds 0..999). The
// fraction is rounded to milliseconds without carrying into the next second.
std::int64_t xmlTimeMs(const XmlTimeFields& fields);

}  // namespace velarun
