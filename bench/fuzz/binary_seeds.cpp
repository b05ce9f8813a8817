// Writes small logs of the format VELARUN_FUZZ_FORMAT ("sbn", "sbp", "bin", "ubx" or "ubz")
// into the folder given as the argument, as the starting corpus of that format's fuzzer.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "velarun/BinaryLogBuilder.h"
#include "libs/binary/CompactRecord.h"
#include "velarun/readers/SbpHeader.h"

namespace {

using namespace velarun;
using namespace velarun::testing;

// Writes the bytes to dir/name through a temporary stream. asText keeps the raw bytes, NULs
// included, and the file closes when the temporary is destroyed.
void save(const std::string& dir, const std::string& name, const ByteVector& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << asText(bytes);
}

// Builds one geodetic frame at second * 1000 ms with the given payload length. second must stay
// below 66 for the milliseconds to fit in 16 bits (65 gives 65000).
ByteVector geodeticAt(int second, std::size_t length) {
    GeodeticFields f;
    f.milliseconds = static_cast<std::uint16_t>(second * 1000);
    f.length = length;
    return sirfFrame(geodeticPayload(f));
}

// log.sbn holds a device text frame, a visible list of three entries and four epochs of geodetic
// plus measurement frames. short.sbn holds one geodetic frame of length 91 alone.
void sirfSeeds(const std::string& dir) {
    ByteVector log = sirfFrame(deviceTextPayload("RIDER,832002108,1,V1.3(B1123T)"));
    log = concat({log, sirfFrame(visibleListPayload({{3, 120, 45}, {7, 200, 30}, {12, 310, 15}}))});
    for (int second = 0; second < 4; ++second) {
        // Even seconds use length 97 and odd seconds 95.
        log = concat({log, geodeticAt(second, second % 2 == 0 ? 97 : 95),
                      sirfFrame(measurementPayload(7, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}))});
    }
    save(dir, "log.sbn", log);
    save(dir, "short.sbn", geodeticAt(1, 91));
}

// The seconds field is k / 5, so records 0 to 4 share seconds 0 and records 5 to 7 carry 1. This
// matches millisecondOfMinute values of 0 to 1400.
ByteVector compactRecords(int count) {
    ByteVector bytes;
    for (int k = 0; k < count; ++k) {
        CompactRecord r;
        r.hdopTimes5 = 5;
        r.satellites = 8;
        r.millisecondOfMinute = static_cast<std::uint16_t>(k * 200);
        r.packedDateTime = packCompactDateTime({2022, 3, 14, 7, 38, k / 5});
        // Only record 2 gets the mask with just the top bit set.
        r.usedSatelliteMask = k == 2 ? 0x80000000u : 0x00F0F00Fu;
        r.latitudeE7 = 505715979 + k * 100;
        r.longitudeE7 = -24565180 + k * 150;
        r.altitudeCm = 414;
        r.speedCmPerS = static_cast<std::uint16_t>(1000 + 10 * k);
        r.courseTimes100 = 27000;
        r.climbCmPerS = -5;
        r.speedErrorCmPerS = 25;
        r.verticalSpeedErrorCmPerS = 40;
        const CompactRecordBytes encoded = encodeCompactRecord(r);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

// The same eight records go to log.sbp after the encoded header, and to log.bin with nothing
// before them.
void compactSeeds(const std::string& dir, bool withHeader) {
    const SbpHeaderBytes header = encodeSbpHeader("RIDER", "1686038", 1000, "V1.3A0926B");
    const ByteVector headerBytes = withHeader ? ByteVector(header.begin(), header.end()) : ByteVector{};
    save(dir, withHeader ? "log.sbp" : "log.bin", concat({headerBytes, compactRecords(8)}));
}

ByteVector ubxEpoch(std::uint32_t tow, int second) {
    PvtFields pvt;
    pvt.timeOfWeek = tow;
    pvt.second = second;
    // Payload bytes are set by plain index, so every index used must lie below its payload size:
    // 47 < 52, 24 < 32 and 19 < 20.
    ByteVector sol = ubxPayload(52, tow);
    sol[10] = 3;
    sol[47] = 8;
    putI32le(sol, 12, 428436217);
    putI32le(sol, 16, 61844553);
    putI32le(sol, 20, 467828930);
    // 32 bytes: an 8-byte start and two 12-byte blocks at offsets 8 and 20.
    ByteVector svinfo = ubxPayload(8 + 12 * 2, tow);
    svinfo[4] = 2;
    svinfo[8 + 1] = 5;
    svinfo[8 + 2] = 1;
    svinfo[8 + 4] = 40;
    svinfo[20 + 1] = 9;
    svinfo[20 + 4] = 33;
    ByteVector time = ubxPayload(20, tow);
    putU16le(time, 12, 2023);
    time[14] = 7;
    time[15] = 14;
    time[19] = 0x07;
    // The frames are concatenated in a fixed order with the PVT frame last, and every frame
    // carries the same tow.
    return concat({ubxFrame(0x01, 0x21, time), ubxFrame(0x01, 0x06, sol), ubxFrame(0x01, 0x30, svinfo),
                   ubxFrame(0x01, 0x02, ubxPayload(28, tow)), ubxFrame(0x01, 0x12, ubxPayload(36, tow)),
                   ubxFrame(0x01, 0x04, ubxPayload(18, tow)), ubxFrame(0x01, 0x01, ubxPayload(20, tow)),
                   ubxFrame(0x01, 0x11, ubxPayload(20, tow)), pvtFrame(pvt)});
}

void ubxSeeds(const std::string& dir) {
    const std::string nmea = "$GPRMC,102030.00,A,4700.000,N,00830.000,E,1.0,90.0,140723,,*00\r\n";
    ByteVector log;
    // Four epochs at times 1000, 1200, 1400 and 1600 with seconds 30 to 33, each followed by the
    // same NMEA line.
    for (int k = 0; k < 4; ++k)
        log = concat({log, ubxEpoch(1000u + 200u * static_cast<std::uint32_t>(k), 30 + k),
                      ByteVector(nmea.begin(), nmea.end())});
    save(dir, "log.ubx", log);
    PvtFields batch;
    batch.length = 100;
    ByteVector batches;
    // batch.ubx holds three frames that differ only in timeOfWeek, 5000 to 5002.
    for (int k = 0; k < 3; ++k) {
        batch.timeOfWeek = 5000u + static_cast<std::uint32_t>(k);
        batches = concat({batches, ubxFrame(0x21, 0x11, pvtPayload(batch, 4))});
    }
    save(dir, "batch.ubx", batches);
}

void ubzSeeds(const std::string& dir) {
    ByteVector log;
    for (int k = 0; k < 5; ++k) {
        // Each record starts as 40 zero bytes. Byte 6 takes k, so the five records differ only
        // there.
        ByteVector r(40, 0);
        putU16le(r, 0, 2021);
        r[2] = 3;
        r[3] = 4;
        r[6] = static_cast<std::uint8_t>(k);
        r[8] = 3;
        r[9] = 8;
        putI32le(r, 14, 432109876);
        putI32le(r, 26, 5000);
        log = concat({log, r});
    }
    save(dir, "log.ubz", log);
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the folder, is required, otherwise the exit code is 1. The folder must
    // already exist, since nothing here creates it.
    if (argc != 2) return 1;
    const std::string dir = argv[1];
    // VELARUN_FUZZ_FORMAT is a string fixed at build time. A value that matches none of the five
    // names writes nothing and still returns 0.
    const std::string format = VELARUN_FUZZ_FORMAT;
    if (format == "sbn") sirfSeeds(dir);
    if (format == "sbp") compactSeeds(dir, true);
    if (format == "bin") compactSeeds(dir, false);
    if (format == "ubx") ubxSeeds(dir);
    if (format == "ubz") ubzSeeds(dir);
    return 0;
}
