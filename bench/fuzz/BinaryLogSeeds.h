/*
 * Builds in memory the seed logs of the sbn, sbp/bin, ubx and ubz formats and hands back each set
 * as a vector of strings, one string per seed file. Every builder assembles frames or records with
 * the testing helpers (sirfFrame, ubxFrame, pvtFrame, concat) and turns the bytes into text with
 * asText only at the end, so a string can hold any byte, NULs included. The functions share no
 * state, so they can be called in any order, and each call builds fresh bytes.
 */
#pragma once
// Small valid logs of the binary track formats (".sbn", ".sbp", ".bin", ".ubx", ".ubz"), as the
// starting corpus of their fuzzers.

#include <cstdint>
#include <string>
#include <vector>

#include "libs/binary/CompactRecord.h"
#include "libs/binary/SbpHeaderWriting.h"
#include "support/SirfUbxFixtures.h"

namespace velarun::fuzzing {

using testing::ByteBuilder;
using testing::ByteVector;
using testing::concat;

// Wraps one geodetic payload in a frame. The second becomes milliseconds (second 3 gives 3000),
// and length goes to the payload builder unchanged.
inline ByteVector geodeticAt(int second, std::size_t length) {
    testing::GeodeticFields f;
    f.milliseconds = static_cast<std::uint16_t>(second * 1000);
    f.length = length;
    return testing::sirfFrame(testing::geodeticPayload(f));
}

inline std::vector<std::string> sbnSeeds() {
    using namespace testing;
    // The log opens with a device text frame and a visible list of three entries, and then repeats
    // four epochs.
    ByteVector log = sirfFrame(deviceTextPayload("RIDER,832002108,1,V1.3(B1123T)"));
    log = concat({log, sirfFrame(visibleListPayload({{3, 120, 45}, {7, 200, 30}, {12, 310, 15}}))});
    // Each epoch adds a geodetic frame and a measurement frame. Even seconds use length 97 and odd
    // ones 95, so both lengths appear.
    for (int second = 0; second < 4; ++second) {
        log = concat({log, geodeticAt(second, second % 2 == 0 ? 97 : 95),
                      sirfFrame(measurementPayload(7, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}))});
    }
    // There are two seeds: the full log, and a lone geodetic frame of length 91 with no other
    // frames around it.
    return {asText(log), asText(geodeticAt(1, 91))};
}

// Concatenates count encoded records whose fixed fields are all the same. Only the time, the
// satellite mask, the position and the speed change with k.
inline ByteVector compactRecords(int count) {
    ByteVector bytes;
    for (int k = 0; k < count; ++k) {
        CompactRecord r;
        r.hdopTimes5 = 5;
        r.satellites = 8;
        r.millisecondOfMinute = static_cast<std::uint16_t>(k * 200);
        // k steps 200 ms, and k / 5 gives the seconds. For example, k = 6 yields 1200 ms of the
        // minute with seconds 1, so the two fields agree.
        r.packedDateTime = packCompactDateTime({2022, 3, 14, 7, 38, k / 5});
        // Only record 2 carries a mask with just the top bit set.
        r.usedSatelliteMask = k == 2 ? 0x80000000u : 0x00F0F00Fu;
        // Each record moves the position by 100 and 150 units, and the speed rises by 10 per
        // record (1000, 1010, ...).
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

// ".sbp" with its header, ".bin" without.
inline std::vector<std::string> compactSeeds(bool withHeader) {
    const SbpHeaderBytes header = encodeSbpHeader("RIDER", "1686038", 1000, "V1.3A0926B");
    // Without a header this vector is empty, so concat yields the eight records alone.
    const ByteVector headerBytes = withHeader ? ByteVector(header.begin(), header.end()) : ByteVector{};
    return {testing::asText(concat({headerBytes, compactRecords(8)}))};
}

// One epoch is a run of frames that all carry the same tow. It ends with a PVT frame whose second
// field is set.
inline ByteVector ubxEpoch(std::uint32_t tow, int second) {
    using namespace testing;
    PvtFields pvt;
    pvt.timeOfWeek = tow;
    pvt.second = second;
    // The put offsets stay below the payload sizes of 52, 32 and 20 bytes.
    ByteBuilder sol = ubxPayload(52, tow);
    sol.put<std::uint8_t>(10, 3).put<std::uint8_t>(47, 8);
    sol.put<std::int32_t>(12, 428436217).put<std::int32_t>(16, 61844553).put<std::int32_t>(20, 467828930);
    // 8 + 12 * 2 gives 32 bytes: an 8-byte start followed by two 12-byte blocks at offsets 8 and
    // 20, each set to its own values.
    ByteBuilder svinfo = ubxPayload(8 + 12 * 2, tow);
    svinfo.put<std::uint8_t>(4, 2).put<std::uint8_t>(8 + 1, 5).put<std::uint8_t>(8 + 2, 1).put<std::uint8_t>(8 + 4, 40);
    svinfo.put<std::uint8_t>(20 + 1, 9).put<std::uint8_t>(20 + 4, 33);
    ByteBuilder time = ubxPayload(20, tow);
    time.put<std::uint16_t>(12, 2023).put<std::uint8_t>(14, 7).put<std::uint8_t>(15, 14).put<std::uint8_t>(19, 0x07);
    return concat({ubxFrame(0x01, 0x21, time), ubxFrame(0x01, 0x06, sol), ubxFrame(0x01, 0x30, svinfo),
                   ubxFrame(0x01, 0x02, ubxPayload(28, tow)), ubxFrame(0x01, 0x12, ubxPayload(36, tow)),
                   ubxFrame(0x01, 0x04, ubxPayload(18, tow)), ubxFrame(0x01, 0x01, ubxPayload(20, tow)),
                   ubxFrame(0x01, 0x11, ubxPayload(20, tow)), pvtFrame(pvt)});
}

// NAV messages of four epochs with NMEA text between them, and LOG-BATCH records.
inline std::vector<std::string> ubxSeeds() {
    using namespace testing;
    const std::string nmea = "$GPRMC,102030.00,A,4700.000,N,00830.000,E,1.0,90.0,140723,,*00\r\n";
    ByteVector log;
    // The time advances by 200 per epoch (1000, 1200, 1400, 1600) and the second runs from 30 to
    // 33. The same NMEA line follows each epoch, so text sits between the binary frames.
    for (int k = 0; k < 4; ++k)
        log = concat({log, ubxEpoch(1000u + 200u * static_cast<std::uint32_t>(k), 30 + k),
                      ByteVector(nmea.begin(), nmea.end())});
    // All batch frames reuse one PvtFields and change only timeOfWeek, to 5000, 5001 and 5002.
    PvtFields batch;
    batch.length = 100;
    ByteVector batches;
    for (int k = 0; k < 3; ++k) {
        batch.timeOfWeek = 5000u + static_cast<std::uint32_t>(k);
        batches = concat({batches, ubxFrame(0x21, 0x11, pvtPayload(batch, 4))});
    }
    return {asText(log), asText(batches)};
}

// Builds five 40-byte records that are identical except for byte 6, which holds k.
inline std::vector<std::string> ubzSeeds() {
    std::string log;
    for (int k = 0; k < 5; ++k) {
        ByteBuilder r(40);
        r.put<std::uint16_t>(0, 2021).put<std::uint8_t>(2, 3).put<std::uint8_t>(3, 4);
        r.put(6, static_cast<std::uint8_t>(k)).put<std::uint8_t>(8, 3).put<std::uint8_t>(9, 8);
        r.put<std::int32_t>(14, 432109876).put<std::int32_t>(26, 5000);
        log += r.bytes();
    }
    // A single seed: the five records back to back with nothing before them.
    return {log};
}

}  // namespace velarun::fuzzing
