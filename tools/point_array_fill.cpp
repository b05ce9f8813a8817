// point-array-fill: the least work any loader of N fixes does, for bench/binary-load: map the
// session's point array for N records and write every record once, as a reader that decoded
// nothing would. Prints a checksum (so that no write can be left out) and the processor time
// the program took, in seconds, to the microsecond.
//
//   point-array-fill [N]      (default 864 000, a day at 10 Hz)
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "velarun/model/PointArray.h"

int main(int argc, char** argv) {
    const long requested = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 864000;
    if (requested <= 0) {
        std::fprintf(stderr, "point-array-fill: the number of records must be above 0\n");
        return 2;
    }
    const auto count = static_cast<std::size_t>(requested);
    velarun::PointArray points;
    if (!points.reserve(count)) {
        std::fprintf(stderr, "point-array-fill: no memory for %zu records\n", count);
        return 1;
    }
    for (std::size_t i = 0; i < count; ++i) {
        velarun::TrackPoint& point = points[i];
        const double value = static_cast<double>(i);
        point.timeMs = static_cast<std::int64_t>(i) * 100;
        point.satsUsed = static_cast<std::int32_t>(i & 15);
        point.latitude = value;
        point.longitude = value;
        point.altitude = value;
        point.groundSpeed = value;
        point.course = value;
        point.hdop = value;
    }
    points.setSize(count);
    std::int64_t checksum = 0;
    for (const velarun::TrackPoint& point : points.all()) checksum += point.timeMs + point.satsUsed;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    std::printf("checksum %lld\ncpu %.6f\n", static_cast<long long>(checksum), cpuSeconds);
    return 0;
}
