#pragma once
// Dates as day numbers. Out-of-range months and days are carried into the neighbouring ones, so a
// month 0 is December of the year before.

namespace orvosync {

// Days since 1899-12-30 with the time of day as the fraction (the track files' date number).
double DayNumber1899(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);

}  // namespace orvosync
