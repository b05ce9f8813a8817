// fitdump: prints the track points our FIT decoder reads from a file, one CSV line per
// point, for checks against other readers:
//   time_ms,lat,lon,alt,speed_kmh,course,sats,hdop
// (UTC milliseconds since 1970; degrees; metres; empty where the file gives none).
// Exit status: 0 read to the end, 2 points kept up to damage, 1 unusable arguments.
#include <cinttypes>
#include <cstdio>

#include "velarun/readers/fit/FitDecoder.h"

namespace {

constexpr std::int64_t kFitEpochUnixSeconds = 631065600;  // 1989-12-31 00:00:00 UTC
constexpr double kDegreesPerSemicircle = 180.0 / 2147483648.0;

void printOptional(bool known, double value, const char* format) {
    std::putchar(',');
    if (known) std::printf(format, value);
}

void printRecord(const velarun::FitRecord& record) {
    const std::int64_t timeMs = (kFitEpochUnixSeconds + record.time) * 1000;
    std::printf("%" PRId64 ",%.9f,%.9f", timeMs, record.latitude * kDegreesPerSemicircle,
                record.longitude * kDegreesPerSemicircle);
    printOptional(record.altitude != 0, record.altitude * 0.2 - 500.0, "%.1f");
    std::printf(",%.3f", record.speed * 3.6);
    printOptional(record.heading != 0, record.heading * 0.1, "%.1f");
    printOptional(record.satellites != 0, record.satellites, "%.0f");
    printOptional(record.hdop != 0, record.hdop * 0.2, "%.1f");
    std::putchar('\n');
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fitdump FILE.fit\n");
        return 1;
    }
    const auto result = velarun::decodeFitFile(argv[1]);
    std::printf("time_ms,lat,lon,alt,speed_kmh,course,sats,hdop\n");
    for (const auto& record : result.records) printRecord(record);
    std::fprintf(stderr, "%zu points%s%s\n", result.records.size(), result.complete ? "" : ", stopped: ",
                 result.problem.c_str());
    return result.complete ? 0 : 2;
}
