/*
 * Checks the text of velarun-cli info for a split NMEA file, its error for a file without fixes,
 * and the CSV header and number format of the points command.
 */
#include <gtest/gtest.h>

#include "support/NmeaLines.h"
#include "support/RunProgram.h"

using namespace velarun::testing;

TEST(CliInfo, DescribesFilesTracksAndSegments) {
    TempDir dir;
    const std::string path =
        dir.write("ride.nmea", rmc(10, 0, 0, 10) + rmc(10, 0, 1, 10) + rmc(13, 0, 0, 10) + rmc(13, 0, 1, 10));
    const ProgramResult result = runProgram("velarun-cli", {"info", "--split-hours", "2", path});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    const std::string expected =
        "file 1: " + path + "\n"
        "  format: 3\n"
        "  sampling interval: 1000 ms\n"
        "  flags: gga 0x00 gsa 0x00 gsv 0x00 hdop 0 speed-accuracy 0 device-speed 1 fix-status 1\n"
        "format: 3\n"
        "files in use: 1\n"
        "user: unknown\n"
        "device: unknown\n"
        "unit 1: firmware unknown, serial unknown\n"
        "unit 2: firmware unknown, serial unknown\n"
        "track 1: file 1: no trackname\n"
        "segment 1: 2024.06.01 10:00:00 - 10:00:01                        2 points\n"
        "segment 2: 2024.06.01 13:00:00 - 13:00:01                        2 points\n"
        "points: 4\n";
    EXPECT_EQ(result.out, expected);
}

TEST(CliInfo, MessagesGoToStderrAndFailureSetsTheExitCode) {
    TempDir dir;
    const ProgramResult result = runProgram("velarun-cli", {"info", dir.write("empty.nmea", "")});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "no trackpoints found !\n");
}

TEST(CliPoints, OneCsvLinePerPoint) {
    TempDir dir;
    // A GGA and an RMC at the same time make one point. Its groundSpeed of 18.52 is the RMC's 10
    // knots in km/h (10 × 1.852).
    const std::string path = dir.write("ride.nmea", gga(10, 0, 0) + rmc(10, 0, 0, 10));
    const ProgramResult result = runProgram("velarun-cli", {"points", path});
    ASSERT_EQ(result.exitCode, 0);
    const std::string header =
        "index,timeMs,lat,lon,alt,groundSpeed,course,fixScore,satsUsed,hdop,speedAccuracy,status,speed,stepSeconds,"
        "stepDistance\n";
    ASSERT_EQ(result.out.substr(0, header.size()), header);
    // %.17g keeps every bit, including the rounding of the minutes conversion.
    EXPECT_EQ(result.out.substr(header.size()),
              "0,1717236000000,53.500000000000007,-3,60,18.52,90,40,8,0.90000000000000002,0,0,0,0,0\n");
}
