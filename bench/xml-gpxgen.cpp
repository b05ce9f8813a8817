// Writes a GPX 1.1 session for bench/xml-load: one track of one segment, points every 100 ms
// for 24 hours (864 000 points) of reaches and turns at 8 to 18 m/s, each with time, ele and
// speed (m/s), and with --accuracy also sdop, hdop and sat.
//
//   xml-gpxgen [--accuracy] OUTPUT
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 6371000.0;
constexpr long kPoints = 24L * 3600L * 10L;
constexpr long kStartSeconds = 1717200000;  // 2024-06-01 00:00:00 UTC

void writeTime(std::FILE* out, long ms) {
    const long total = kStartSeconds + ms / 1000;
    const long day = total / 86400;
    const long second = total % 86400;
    // Civil date of a day count since 1970 (Gregorian).
    const long z = day + 719468;
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2);
    std::fprintf(out, "<time>%04ld-%02ld-%02ldT%02ld:%02ld:%02ld.%03ldZ</time>", y, m, d, second / 3600,
                 second / 60 % 60, second % 60, ms % 1000);
}

}  // namespace

int main(int argc, char** argv) {
    const bool accuracy = argc == 3 && std::strcmp(argv[1], "--accuracy") == 0;
    if (argc != (accuracy ? 3 : 2)) {
        std::fprintf(stderr, "usage: xml-gpxgen [--accuracy] OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[argc - 1], "w");
    if (out == nullptr) return 1;
    std::fprintf(out,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<gpx version=\"1.1\" creator=\"xml-gpxgen\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                 "<metadata><device>bench</device></metadata>\n<trk>\n<name>24 h at 10 Hz</name>\n<trkseg>\n");
    double lat = 52.0, lon = 4.0, heading = 0.0;
    for (long i = 0; i < kPoints; ++i) {
        const double t = i * 0.1;
        // A reach of a minute, then a turn of ten seconds, over and over.
        const double phase = std::fmod(t, 70.0);
        const double speed = 13.0 + 5.0 * std::sin(t / 300.0);
        if (phase >= 60.0) heading += kPi / 100.0;
        lat += speed * 0.1 * std::cos(heading) / kEarthRadius * 180.0 / kPi;
        lon += speed * 0.1 * std::sin(heading) / (kEarthRadius * std::cos(lat * kPi / 180.0)) * 180.0 / kPi;
        std::fprintf(out, "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele>", lat, lon, 1.0 + std::sin(t / 50.0));
        writeTime(out, i * 100);
        std::fprintf(out, "<speed>%.3f</speed>", speed);
        if (accuracy)
            std::fprintf(out, "<sdop>%.2f</sdop><hdop>%.1f</hdop><sat>%d</sat>", 0.2 + 0.1 * std::sin(t),
                         0.8 + 0.2 * std::cos(t / 7.0), 9 + static_cast<int>(i / 6000 % 4));
        std::fputs("</trkpt>\n", out);
    }
    std::fputs("</trkseg>\n</trk>\n</gpx>\n", out);
    return std::fclose(out) == 0 ? 0 : 1;
}
