/*
 * Reads the fields of a message-41 payload at fixed big-endian offsets, counted from the message
 * ID at byte 0. The bytes that no field keeps are skipped.
 */
#include "libs/binary/SirfGeodetic.h"

#include "libs/binary/Bytes.h"

namespace velarun {

SirfGeodetic decodeSirfGeodetic(std::span<const std::uint8_t> p) {
    SirfGeodetic g;
    g.validity = readU16be(p, 1);
    g.solutionType = readU16be(p, 3);
    g.year = readU16be(p, 11);
    g.month = readU8(p, 13);
    g.day = readU8(p, 14);
    g.hour = readU8(p, 15);
    g.minute = readU8(p, 16);
    g.millisecondOfMinute = readU16be(p, 17);
    g.satelliteIdMask = readU32be(p, 19);
    g.latitudeE7 = readI32be(p, 23);
    g.longitudeE7 = readI32be(p, 27);
    g.altitudeCm = readI32be(p, 31);
    g.datum = readU8(p, 39);
    g.speedCmPerS = readU16be(p, 40);
    g.courseTimes100 = readU16be(p, 42);
    g.climbCmPerS = readI16be(p, 46);
    g.horizontalErrorCm = readU32be(p, 50);
    // Satellites and HDOP sit at 88 and 89, after the bytes from 54 to 87, which are not read.
    g.satellites = readU8(p, 88);
    g.hdopTimes5 = readU8(p, 89);
    g.deviceSpeedCmPerS = readU16be(p, 91);
    g.deviceValue = readU16be(p, 93);
    g.speedErrorCmPerS = readU8(p, 95);
    g.verticalSpeedErrorCmPerS = readU8(p, 96);
    return g;
}

}  // namespace velarun
