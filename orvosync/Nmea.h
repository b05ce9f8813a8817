#pragma once
// NMEA 0183 sentences made from logger records.

#include <cstdint>
#include <span>
#include <string>

#include "orvosync/DeviceRecord.h"

namespace orvosync {

// Appends "*", the checksum of the characters between "$" and "*", and CR LF.
std::string WithChecksum(const std::string& sentence);
// "%d.%02d" of a value in hundredths, with the sign in front of the whole number.
std::string HundredthsText(std::int64_t hundredths);

// A fix of a binary log (SBP record or SBN geodetic message) as the sentence writers use it.
struct LogFix {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    std::int32_t latitudeE7 = 0, longitudeE7 = 0;
    std::int32_t altitudeCm = 0;
    unsigned speedCmPerS = 0;
    unsigned courseHundredths = 0;
    unsigned satellites = 0;
    unsigned hdopTimesFive = 0;
    bool trackBreak = false;
};

std::string SbpSentences(const LogFix& fix);  // GGA and RMC
std::string SbnSentences(const LogFix& fix);  // GGA and RMC
// RMC and GGA of one device track record.
std::string DeviceTrackSentences(const DeviceRecord& record);

}  // namespace orvosync
