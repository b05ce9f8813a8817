/*
 * Renders OziExplorer text files: waypoint lists, routes resolved against the downloaded
 * waypoints, and track files from either device track records or binary log fixes. Each writer
 * emits a header from Messages.h and then one formatted line per item. Positions are converted
 * from 1e-7 degree integers to decimal degrees, and track times to day numbers through
 * DayNumber1899.
 */
#include "orvosync/OziFiles.h"

#include <algorithm>

#include "orvosync/Calendar.h"
#include "orvosync/Format.h"
#include "orvosync/Messages.h"

namespace orvosync {

namespace {

double Degrees(std::int32_t e7) { return e7 * 1e-7; }

// A linear search. With duplicate numbers the first waypoint wins, and an unknown number gives
// null.
const DeviceRecord* FindWaypoint(std::span<const DeviceRecord> waypoints, std::uint16_t number) {
    auto it = std::find_if(waypoints.begin(), waypoints.end(),
                           [number](const DeviceRecord& w) { return w.Number() == number; });
    return it == waypoints.end() ? nullptr : &*it;
}

// Guards the month index into kMonthNames and the calendar call. The year and milliseconds are not
// checked, and day 31 passes for every month.
bool ValidLogTime(const LogFix& f) {
    return f.day >= 1 && f.day <= 31 && f.month >= 1 && f.month <= 12 && f.hour <= 23 && f.minute <= 59 &&
           f.second <= 59;
}

}  // namespace

std::string WaypointFileText(std::span<const DeviceRecord> waypoints, std::uint32_t serialNumber) {
    std::string out = Format(text::kWaypointFileHeader, serialNumber, static_cast<int>(waypoints.size()));
    int running = 0;
    for (const DeviceRecord& w : waypoints) {
        out += Format(text::kWaypointLine, ++running, w.WaypointName().c_str(), Degrees(w.LatitudeE7()),
                      Degrees(w.LongitudeE7()), w.Symbol(), static_cast<int>(w.AltitudeFeet()));
    }
    return out;
}

std::string RouteFileText(std::span<const RouteRecords> routes, std::span<const DeviceRecord> waypoints,
                          std::uint32_t serialNumber) {
    std::string out = Format(text::kRouteFileHeader, serialNumber, static_cast<int>(routes.size()));
    for (const RouteRecords& route : routes) {
        // The first record of a route holds its number and name, and the records after it carry
        // the waypoint numbers. The route line shows that number plus one, and each waypoint
        // number is also shown plus one.
        const int routeNumber = route.front().Number();
        out += Format(text::kRouteLine, routeNumber + 1, route.front().RouteName().c_str());
        int position = 0;
        for (std::size_t i = 1; i < route.size(); ++i) {
            for (std::uint16_t number : route[i].RouteEntries()) {
                // position counts from 1 across all the entry records of the route, and a missing
                // waypoint still takes up its place with its own line.
                ++position;
                const DeviceRecord* w = FindWaypoint(waypoints, number);
                if (w == nullptr) {
                    out += Format(text::kRouteMissingWaypointLine, routeNumber, position, number + 1);
                    continue;
                }
                out += Format(text::kRouteWaypointLine, routeNumber, position, number + 1, w->WaypointName().c_str(),
                              Degrees(w->LatitudeE7()), Degrees(w->LongitudeE7()), w->Symbol());
            }
        }
    }
    return out;
}

std::string DeviceTrackFileText(std::span<const DeviceRecord> records, std::uint32_t serialNumber) {
    std::string out = Format(text::kDeviceTrackFileHeader, serialNumber, 0);
    const auto valid = std::count_if(records.begin(), records.end(),
                                     [](const DeviceRecord& r) { return r.IsValidTrackPoint(); });
    out += Format(text::kTrackPointCount, static_cast<int>(valid));
    bool first = true;
    for (const DeviceRecord& r : records) {
        // Fields are reduced into range before use: month 14 becomes 1, day 35 becomes 3 and hour
        // 25 becomes 1, while month 0 stays 0. Records with a second of 60 or more are skipped.
        if (!r.IsValidTrackPoint() || r.Second() >= 60) continue;
        const int month = r.Month() % 13;
        const int day = r.Day() & 31;
        const int hour = r.Hour() % 24;
        const int minute = r.Minute() % 60;
        // Only the first listed point gets 1 in this field; every later point gets 0.
        out += Format(text::kDeviceTrackLine, Degrees(r.LatitudeE7()), Degrees(r.LongitudeE7()), first ? 1 : 0,
                      static_cast<int>(r.AltitudeFeet()),
                      DayNumber1899(r.Year(), month, day, hour, minute, r.Second()), day,
                      std::string(text::kMonthNames[month]).c_str(), r.Year(), hour, minute, r.Second());
        first = false;
    }
    return out;
}

std::string LogTrackFileText(std::span<const LogFix> fixes) {
    std::string out(text::kSbpTrackFileHeader);
    out += Format(text::kTrackPointCount, static_cast<int>(std::count_if(fixes.begin(), fixes.end(), ValidLogTime)));
    for (const LogFix& f : fixes) {
        if (!ValidLogTime(f)) continue;
        // Centimetres become feet, with 0.5 added before truncation: 1000 cm gives 32.81 + 0.5, so
        // 33 feet, and -1000 cm gives -32.31, so -32.
        const int feet = static_cast<int>(f.altitudeCm * 0.03280839 + 0.5);
        out += Format(text::kSbpTrackLine, Degrees(f.latitudeE7), Degrees(f.longitudeE7), f.trackBreak ? 1 : 0, feet,
                      DayNumber1899(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond), f.day,
                      std::string(text::kMonthNames[f.month]).c_str(), f.year, f.hour, f.minute, f.second,
                      f.millisecond);
    }
    return out;
}

}  // namespace orvosync
