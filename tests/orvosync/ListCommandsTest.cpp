// Waypoints, routes and tracks read from and written to the simulated logger.

#include <gtest/gtest.h>

#include "LoggerTest.h"

namespace orvotest {
namespace {

using orvosim::Faults;
using orvosim::LoggerState;
using orvosim::MakeWaypoint;
using orvosim::Record;

// Runs the -R read and -W write commands for waypoints (W), routes (R) and tracks (T) against the
// simulated logger of LoggerTest. Each test sets the logger up through Configure, using records
// built by the orvosim helpers and faults that drop, retype or shorten replies. Read tests compare
// the files written with the texts below and look into the gpx and kml made from them. Write tests
// decode the 32-byte records the logger stored with Le16, Le32 and Name, and Received and
// CountReceived show which packets reached the logger. This text is the .wpt expected for
// TwoWaypoints, with coordinates divided by 10^7, so 521234567 is printed as 52.1234567.
const char* const kTwoWaypointsFile =
    "OziExplorer Waypoint File Version 1.0\r\nWGS 84\r\nReserved 2,Device N00004711,Total waypoints:  2\r\n"
    "Reserved 3\r\n"
    "  1,HOME,52.1234567, 4.5000000,0,3,1,0,0,65535,, 0, 0,0,12,6,0,17,0,10.0,2,,, \r\n"
    "  2,BUOY7,-33.9000000,-18.4000000,0,17,1,0,0,65535,, 0, 0,0,-5,6,0,17,0,10.0,2,,, \r\n";

// Route waypoint numbers are stored from 0 and written from 1, so LAP's {0, 1} lists waypoints 1
// and 2. BACK's 5 has no waypoint and is written as 6 with ERROR in place of its fields. The first
// W field is the route's index from 0, and the second is the position in the route from 1.
const char* const kRouteFile =
    "OziExplorer Route File Version 2.1 \r\nWGS 84\r\nReserved 1 \r\nReserved 2,Device N00004711,Total routes:2 \r\n"
    "R,  1,LAP,GPS ROUTE,16711680\r\n"
    "W,  0,  1,  1,HOME,52.1234567, 4.5000000,0.0000000,3,1,0,0,65535,,0,0\r\n"
    "W,  0,  2,  2,BUOY7,-33.9000000,-18.4000000,0.0000000,17,1,0,0,65535,,0,0\r\n"
    "R,  2,BACK,GPS ROUTE,16711680\r\n"
    "W,  1,  1,  2,BUOY7,-33.9000000,-18.4000000,0.0000000,17,1,0,0,65535,,0,0\r\n"
    "W,  1,  2,  6,ERROR\r\n";

// These are the first two points of ThreeTrackPoints in plt form, with latitudes divided by 10^7.
const char* const kTrackFile =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in feet,UTC \r\nDevice N00004711,Track \r\n"
    "0,2,255,GPS Track 0 ,0,0,2,8421376\r\n3       \r\n"
    " 52.100000,  4.500000, 1,      30,   45429.4309028, 17-May-2024, 10:20:30\r\n"
    " 52.100100,  4.500200, 0,      31,   45429.4309144, 17-May-2024, 10:20:31\r\n";

// The record with second 60 stays out of the track file but keeps its sentences.
const char* const kTrackNmea =
    "$GPRMC,102030.000,A,5206.0000,N,00430.0000,E,10.80,123.00,170524,,*39\r\n"
    "$GPGGA,102030,5206.0000,N,00430.0000,E,1,,,9.6,M,,,,*36\r\n"
    "$GPRMC,102031.000,A,5206.0060,N,00430.0120,E,11.88,124.00,170524,,*33\r\n"
    "$GPGGA,102031,5206.0060,N,00430.0120,E,1,,,9.9,M,,,,*3D\r\n"
    "$GPRMC,102060.000,A,5206.0120,N,00430.0240,E,12.96,125.00,170524,,*3A\r\n"
    "$GPGGA,102060,5206.0120,N,00430.0240,E,1,,,10.3,M,,,,*0B\r\n";

// The fifth and sixth arguments reappear in kTwoWaypointsFile, as 12 and -5 and as 3 and 17.
std::vector<Record> TwoWaypoints() {
    return {MakeWaypoint(0, "HOME", 521234567, 45000000, 12, 3), MakeWaypoint(1, "BUOY7", -339000000, -184000000, -5, 17)};
}

// The points are one second apart except the last, whose seconds field is 60; their latitudes step
// by 1000, which is 0.0001 degrees.
std::vector<Record> ThreeTrackPoints() {
    return {orvosim::MakeTrackPoint(521000000, 45000000, 30, 2024, 5, 17, 10, 20, 30, 10, 123),
            orvosim::MakeTrackPoint(521001000, 45002000, 31, 2024, 5, 17, 10, 20, 31, 11, 124),
            orvosim::MakeTrackPoint(521002000, 45004000, 32, 2024, 5, 17, 10, 20, 60, 12, 125)};
}

// Reads four bytes low byte first. The top byte is widened to 32 bits before the shift by 24, so a
// value above 0x7F is not shifted into the sign bit of an int.
std::uint32_t Le32(const Record& r, std::size_t at) {
    return r[at] | (r[at + 1] << 8) | (r[at + 2] << 16) | (static_cast<std::uint32_t>(r[at + 3]) << 24);
}
std::uint16_t Le16(const Record& r, std::size_t at) { return static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8)); }
// The name starts at byte 4 and ends at the first NUL or after length bytes, whichever comes
// first.
std::string Name(const Record& r, std::size_t length) {
    return std::string(reinterpret_cast<const char*>(&r[4]), strnlen(reinterpret_cast<const char*>(&r[4]), length));
}

using ListCommands = LoggerTest;

TEST_F(ListCommands, ReadWaypointsWritesOziFileAndGpsbabelOutputs) {
    logger_.Configure([](LoggerState& s, Faults&) { s.waypoints = TwoWaypoints(); });
    const std::string name = dir_.Path("OrvoWayPoints");
    // A stale gpx from an earlier run must be replaced by the one made from the new .wpt file.
    WriteText(name + ".gpx", "stale");
    EXPECT_EQ(Run({"-R", "W", name}).code, 0);
    EXPECT_EQ(ReadText(name + ".wpt"), kTwoWaypointsFile);
    EXPECT_NE(ReadText(name + ".gpx").find("<name>BUOY7</name>"), std::string::npos);
    EXPECT_NE(ReadText(name + ".kml").find("<kml"), std::string::npos);
}

TEST_F(ListCommands, WaypointsAreReadInRequestsOf32WithRetries) {
    logger_.Configure([](LoggerState& s, Faults& f) {
        for (std::uint16_t i = 0; i < 40; ++i) s.waypoints.push_back(MakeWaypoint(i, "W" + std::to_string(i), i, i, 0, 1));
        // The first 0x28 request goes unanswered once, so it is sent again with the same data.
        f.dropReplies[0x28] = 1;
    });
    const std::string name = dir_.Path("w");
    EXPECT_EQ(Run({"-R", "W", name}).code, 0);
    const std::vector<orvosim::ReceivedPacket> requests = Received(0x28);
    ASSERT_EQ(requests.size(), 3u);
    // The request data starts with the first waypoint index, low byte first, and holds the count
    // in bytes 4 and 5: first 32, then the remaining 40 - 32 = 8 from index 32.
    EXPECT_EQ(requests[0].data, (Bytes{0, 0, 0, 0, 32, 0, 1}));
    EXPECT_EQ(requests[1].data, requests[0].data);
    EXPECT_EQ(requests[2].data, (Bytes{32, 0, 0, 0, 8, 0, 1}));
    const std::string text = ReadText(name + ".wpt");
    EXPECT_NE(text.find("Total waypoints: 40\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n 40,W39,"), std::string::npos);
}

TEST_F(ListCommands, WaypointReadFailures) {
    // A logger with no waypoints gives 145 before any fault is set.
    EXPECT_EQ(Run({"-R", "W", dir_.Path("w")}).code, 145);
    logger_.Configure([](LoggerState& s, Faults& f) {
        s.waypoints = TwoWaypoints();
        f.dropReplies[0x28] = 6;  // the request and its five retries
    });
    // The failed read gives 136 and leaves no .wpt file behind.
    EXPECT_EQ(Run({"-R", "W", dir_.Path("w")}, kFasterTiming).code, 136);
    EXPECT_FALSE(Exists(dir_.Path("w.wpt")));
}

TEST_F(ListCommands, ReadRoutesResolvesWaypointNumbers) {
    logger_.Configure([](LoggerState& s, Faults&) {
        s.waypoints = TwoWaypoints();
        s.routes = {orvosim::MakeRoute(0, "LAP", {0, 1}), orvosim::MakeRoute(1, "BACK", {1, 5})};
    });
    const std::string file = dir_.Path("routes.rte");
    // For routes the given name is used as it stands, and the gpx and kml names are formed by
    // appending to it.
    EXPECT_EQ(Run({"-R", "R", file}).code, 0);
    EXPECT_EQ(ReadText(file), kRouteFile);
    EXPECT_NE(ReadText(file + ".gpx").find("<rte>"), std::string::npos);
    EXPECT_TRUE(Exists(file + ".kml"));
}

TEST_F(ListCommands, LongRouteSpansSeveralRecordsAndLostRoutesAreSkipped) {
    std::vector<std::uint16_t> numbers;
    for (std::uint16_t i = 0; i < 30; ++i) numbers.push_back(i % 2);
    logger_.Configure([&](LoggerState& s, Faults& f) {
        s.waypoints = TwoWaypoints();
        s.routes = {orvosim::MakeRoute(0, "LOST", {0}), orvosim::MakeRoute(1, "LONG ROUTE", numbers)};
        // The first 0x24 request, the one for route LOST, is dropped, and LOST never reaches the
        // file, while the run still ends with 0.
        f.dropReplies[0x24] = 1;
    });
    const std::string file = dir_.Path("routes.rte");
    EXPECT_EQ(Run({"-R", "R", file}).code, 0);
    const std::string text = ReadText(file);
    EXPECT_EQ(text.find("LOST"), std::string::npos);
    // LONG ROUTE is device route 1 and is written as route 2. Its 30th entry is numbers[29] = 29 %
    // 2 = 1, which is BUOY7, written as waypoint 2.
    EXPECT_NE(text.find("R,  2,LONG ROUTE,"), std::string::npos);
    EXPECT_NE(text.find("W,  1, 30,  2,BUOY7,"), std::string::npos);
}

TEST_F(ListCommands, RouteReadFailures) {
    logger_.Configure([](LoggerState& s, Faults&) { s.waypoints = TwoWaypoints(); });
    // Waypoints with no routes give 146.
    EXPECT_EQ(Run({"-R", "R", dir_.Path("r.rte")}).code, 146);
    logger_.Configure([](LoggerState& s, Faults&) { s.routes = {orvosim::MakeRoute(0, "LAP", {0})}; });
    const std::string blocked = dir_.Path("blocked.rte");
    // A folder holding a folder sits where the .rte file goes, so the old output cannot be removed
    // and the run gives 152.
    std::filesystem::create_directories(blocked + "/inside");  // cannot be removed
    EXPECT_EQ(Run({"-R", "R", blocked}).code, 152);
}

TEST_F(ListCommands, ReadTrackWritesTrackAndNmeaFiles) {
    logger_.Configure([](LoggerState& s, Faults&) {
        // The three points are placed in the simulated memory at the track address, and the point
        // count is set on its own.
        s.memory.Write(s.trackAddress, orvosim::Concat(ThreeTrackPoints()));
        s.trackPointCount = 3;
    });
    const std::string name = dir_.Path("track");
    EXPECT_EQ(Run({"-R", "T", name}).code, 0);
    EXPECT_EQ(ReadText(name + ".plt"), kTrackFile);
    EXPECT_EQ(ReadText(name + ".NMEA"), kTrackNmea);
    // The GPX gets the second point at 52.1001, 4.5002, from 521001000 and 45002000 divided by
    // 10^7.
    EXPECT_NE(ReadText(name + ".gpx").find("<trkpt lat=\"52.100100000\" lon=\"4.500200000\">"), std::string::npos);
    EXPECT_TRUE(Exists(name + ".kml"));
}

TEST_F(ListCommands, TrackReadFailures) {
    EXPECT_EQ(Run({"-R", "T", dir_.Path("t")}).code, 147);  // no points
    logger_.Configure([](LoggerState& s, Faults&) {
        s.trackPointCount = 3;
        s.trackDataFlag = 0;
    });
    EXPECT_EQ(Run({"-R", "T", dir_.Path("t")}).code, 147);  // points counted but no track data
    logger_.Configure([](LoggerState& s, Faults& f) {
        s.trackDataFlag = 1;
        f.replyData[0x14] = Bytes(16, 0);  // every reply shorter than asked: all 30 retries fail
    });
    EXPECT_EQ(Run({"-R", "T", dir_.Path("t")}).code, 132);
    // One 0x00 packet reaches the logger for each failed try, 1 + 30 = 31, and no .plt is written.
    EXPECT_EQ(logger_.CountReceived(0x00), 31u);
    EXPECT_FALSE(Exists(dir_.Path("t.plt")));
}

TEST_F(ListCommands, UploadOziWaypointsCleansNamesAndStampsTheTime) {
    const std::string file = dir_.Path("up.wpt");
    WriteText(file,
              "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n"
              "  1,  home-base,52.1234567, 4.5000000,45000.0,3,1,0,0,65535,, 0, 0,0,12,6,0,17,0,10.0,2,,, \r\n"
              "  2,,-33.9000000,-18.4000000,0,17,1,0,0,65535,, 0, 0,0,-777,6,0,17,0,10.0,2,,, \r\n");
    // The Ozi file holds two waypoints, one with a padded lower-case name and one with no name.
    EXPECT_EQ(Run({"-W", "W", file}).code, 0);
    const std::vector<Record> w = logger_.State().waypoints;
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(Le16(w[0], 0), 0x4000);
    // '  home-base' comes out trimmed, upper-cased, with the hyphen turned into a space and cut to
    // seven characters.
    EXPECT_EQ(Name(w[0], 8), "HOME BA");
    EXPECT_EQ(static_cast<std::int32_t>(Le32(w[0], 12)), 521234567);
    EXPECT_EQ(static_cast<std::int32_t>(Le32(w[0], 16)), 45000000);
    // The 12 from the fifteenth field lands in bytes 20 and 21.
    EXPECT_EQ(Le16(w[0], 20), 12);
    // Bytes 22 to 27 hold the stamped time. Byte 28 takes the 3 from the sixth field, and bytes 30
    // and 31 end the record with 'Z' and '~'.
    EXPECT_EQ(Bytes(w[0].begin() + 22, w[0].begin() + 28), (Bytes{24, 5, 17, 9, 30, 15}));
    EXPECT_EQ(w[0][28], 3);
    EXPECT_EQ(w[0][30], 'Z');
    EXPECT_EQ(w[0][31], '~');
    // An empty name becomes Z, and -777 in the fifteenth field is stored as 0.
    EXPECT_EQ(Name(w[1], 8), "Z");
    EXPECT_EQ(static_cast<std::int32_t>(Le32(w[1], 12)), -339000000);
    EXPECT_EQ(Le16(w[1], 20), 0);
    const std::vector<orvosim::ReceivedPacket> announce = Received(0x31);
    ASSERT_EQ(announce.size(), 1u);
    // The announcement gives the byte count at offset 4: 2 records × 32 = 64.
    EXPECT_EQ(announce[0].data, (Bytes{0, 0, 0, 0, 64, 0, 0}));
}

TEST_F(ListCommands, UploadCommaSeparatedAndBinaryWaypoints) {
    const std::string csv = dir_.Path("up.csv");
    // The columns are read in the header's order, "Cape pt" is stored as CAPE, and the line
    // without numbers adds no waypoint.
    WriteText(csv, "Longitude,Latitude,Name\r\n-18.4,-33.9,\"Cape pt\"\r\n4.5,52.1,x\r\nnot a line\r\n");
    EXPECT_EQ(Run({"-W", "W", csv}).code, 0);
    std::vector<Record> w = logger_.State().waypoints;
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(Name(w[0], 8), "CAPE");
    EXPECT_EQ(static_cast<std::int32_t>(Le32(w[0], 16)), -184000000);
    // The comma-separated path sets byte 28 to 37, where the Ozi file supplied its own value.
    EXPECT_EQ(w[0][28], 37);

    const std::string bin = dir_.Path("up.bin");
    Bytes binary = orvosim::Concat(TwoWaypoints());
    binary.resize(binary.size() + 32, 0xFF);  // erased record ends the list
    WriteBytes(bin, binary);
    // The binary upload adds its two records to the two already stored, and the first new record
    // is copied byte for byte.
    EXPECT_EQ(Run({"-W", "W", bin}).code, 0);
    w = logger_.State().waypoints;
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[2], TwoWaypoints()[0]);
}

TEST_F(ListCommands, WaypointUploadGoesInGroupsOf15AndRetriesASilentDevice) {
    std::string text = "Longitude,Latitude,Name\n";
    for (int i = 0; i < 20; ++i) text += std::to_string(i) + ".5,1.25,P" + std::to_string(i) + "\n";
    const std::string file = dir_.Path("up.csv");
    WriteText(file, text);
    logger_.Configure([](LoggerState&, Faults& f) { f.dropReplies[0x31] = 1; });
    // The first group's announcement is dropped once and then resent.
    EXPECT_EQ(Run({"-W", "W", file}).code, 0);
    const std::vector<orvosim::ReceivedPacket> announce = Received(0x31);
    ASSERT_EQ(announce.size(), 3u);  // first group twice, then the rest
    EXPECT_EQ(announce[1].data, (Bytes{0, 0, 0, 0, 0xE0, 0x01, 0}));  // 15 records of 32 bytes
    // The remaining 5 records are announced as 0xA0 = 160 bytes.
    EXPECT_EQ(announce[2].data, (Bytes{0, 0, 0, 0, 0xA0, 0x00, 0}));
    const std::vector<Record> w = logger_.State().waypoints;
    ASSERT_EQ(w.size(), 20u);
    EXPECT_EQ(Name(w[19], 8), "P19");
}

TEST_F(ListCommands, WaypointUploadRefusals) {
    const std::string file = dir_.Path("up.csv");
    std::string text = "Longitude,Latitude,Name\n";
    for (int i = 0; i < 20; ++i) text += "1,2,N\n";
    WriteText(file, text);
    logger_.Configure([](LoggerState& s, Faults&) { s.waypoints.assign(990, MakeWaypoint(0, "A", 0, 0, 0, 0)); });
    // 990 stored plus 20 new are refused with 149 before any announcement is sent.
    EXPECT_EQ(Run({"-W", "W", file}).code, 149);
    EXPECT_EQ(logger_.CountReceived(0x31), 0u);

    WriteText(file, "Name,Latitude,Longitude\n1,2,3\n");
    // A header that starts with Name gives 150, an empty file 2 and an absent one 140.
    EXPECT_EQ(Run({"-W", "W", file}).code, 150);
    WriteText(file, "");
    EXPECT_EQ(Run({"-W", "W", file}).code, 2);
    EXPECT_EQ(Run({"-W", "W", dir_.Path("absent")}).code, 140);
}

TEST_F(ListCommands, WaypointUploadEndsOnAWrongAnswerOrAfterFiveSilentTries) {
    const std::string file = dir_.Path("up.csv");
    WriteText(file, "Longitude,Latitude,Name\n1,2,N\n");
    logger_.Configure([](LoggerState&, Faults& f) { f.replyType[0x31] = 0x7E; });
    // A reply of the wrong type ends the upload at once with 151.
    EXPECT_EQ(Run({"-W", "W", file}).code, 151);
    EXPECT_EQ(logger_.CountReceived(0x31), 1u);
    logger_.Configure([](LoggerState&, Faults& f) {
        f.replyType.clear();
        f.dropReplies[0x31] = 5;
    });
    EXPECT_EQ(Run({"-W", "W", file}, kFasterTiming).code, 151);
    // Five silent tries end the upload with 151, whereas the single drop above was retried and the
    // upload succeeded.
    EXPECT_EQ(logger_.CountReceived(0x31), 6u);
}

TEST_F(ListCommands, UploadOziRoutes) {
    const std::string file = dir_.Path("up.rte");
    std::string text = "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
                       "R,  1,  Short lap ,GPS ROUTE,16711680\r\n"
                       "W,  1,  1,  1,HOME,52.1,4.5,0,3,1,0,0,65535,,0,0\r\n"
                       "W,  1,  2,  2,BUOY7,52.1,4.5,0,3,1,0,0,65535,,0,0\r\n"
                       "R,  2,long,GPS ROUTE,16711680\r\n";
    // The long route gets 16 waypoint lines that hold only the route, position, number, name and
    // two coordinates.
    for (int i = 1; i <= 16; ++i) text += "W,  2,  " + std::to_string(i) + ",  " + std::to_string(i) + ",X,0,0\r\n";
    WriteText(file, text);
    EXPECT_EQ(Run({"-W", "R", file}).code, 0);
    const std::vector<std::vector<Record>> routes = logger_.State().routes;
    ASSERT_EQ(routes.size(), 2u);
    ASSERT_EQ(routes[0].size(), 2u);
    // The head record starts with 0x2000, has 0xFF at byte 2, carries the trimmed, upper-cased
    // name and is marked with '{' at byte 30.
    EXPECT_EQ(Le16(routes[0][0], 0), 0x2000);
    EXPECT_EQ(routes[0][0][2], 0xFF);
    EXPECT_EQ(Name(routes[0][0], 12), "SHORT LAP");
    EXPECT_EQ(routes[0][0][30], '{');
    // Waypoint records start with 0x2010 and hold 16-bit waypoint numbers from 0 in bytes 2
    // onward, with 0xFFFF in unused slots; the last record of this route has '}' at byte 30.
    EXPECT_EQ(Le16(routes[0][1], 0), 0x2010);
    EXPECT_EQ(Le16(routes[0][1], 2), 0);
    EXPECT_EQ(Le16(routes[0][1], 4), 1);
    EXPECT_EQ(Le16(routes[0][1], 6), 0xFFFF);
    EXPECT_EQ(routes[0][1][30], '}');
    ASSERT_EQ(routes[1].size(), 3u);
    EXPECT_EQ(routes[1][1][30], '|');
    // 16 waypoints need two waypoint records: the first holds 14 numbers in bytes 2 to 29, so the
    // second starts with waypoint 15.
    EXPECT_EQ(Le16(routes[1][2], 2), 14);  // the 15th waypoint, stored from 0
    EXPECT_EQ(routes[1][2][31], '~');
}

TEST_F(ListCommands, UploadBinaryRoutesAndRefusals) {
    const std::string file = dir_.Path("up.bin");
    std::vector<Record> records = orvosim::MakeRoute(0, "ONE", {0, 1});
    const std::vector<Record> second = orvosim::MakeRoute(1, "TWO", {1});
    records.insert(records.end(), second.begin(), second.end());
    Record erased;
    erased.fill(0xFF);
    // The erased record ends the list, so only ONE and TWO are sent.
    records.push_back(erased);
    WriteBytes(file, orvosim::Concat(records));
    logger_.Configure([](LoggerState&, Faults& f) { f.dropReplies[0x32] = 1; });
    EXPECT_EQ(Run({"-W", "R", file}).code, 151);  // the first route was lost, the second went
    const std::vector<std::vector<Record>> routes = logger_.State().routes;
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0], second);

    // With 19 routes already stored there is no room, and the upload gives 149.
    logger_.Configure([](LoggerState& s, Faults&) { s.routes.assign(19, orvosim::MakeRoute(0, "R", {0})); });
    EXPECT_EQ(Run({"-W", "R", file}).code, 149);
    WriteText(file, "OziExplorer Track Point File\r\n");
    EXPECT_EQ(Run({"-W", "R", file}).code, 150);
}

TEST_F(ListCommands, TrackUploadIsOnlyExamined) {
    const std::string file = dir_.Path("up.bin");
    WriteBytes(file, orvosim::Concat(ThreeTrackPoints()));
    // Track data, binary or plt, is read and then refused with 149. A plt with no points, or 64
    // zero bytes, gives 150, and in none of these cases does a packet reach the logger.
    EXPECT_EQ(Run({"-W", "T", file}).code, 149);
    WriteText(file, kTrackFile);
    EXPECT_EQ(Run({"-W", "T", file}).code, 149);
    WriteText(file, "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\n");
    EXPECT_EQ(Run({"-W", "T", file}).code, 150);
    WriteBytes(file, Bytes(64, 0));
    EXPECT_EQ(Run({"-W", "T", file}).code, 150);
    EXPECT_TRUE(logger_.Received().empty());
}

}  // namespace
}  // namespace orvotest
