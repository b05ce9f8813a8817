/*
 * Decodes the shared 16-byte track records and the header identity texts. Records are committed
 * through TkCommitter, which groups consecutive records with the same packed time and spreads them
 * over that second before each one becomes a fix.
 */
#include "velarun/readers/binary/TkRecords.h"

#include <algorithm>

#include "velarun/model/PresenceMasks.h"
#include "velarun/model/Session.h"

namespace velarun {

namespace {

constexpr double kDegreesPerUnit = 1e-7;

void commitRecord(const TkRecord& record, int millisecond, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    fix.fixValid = true;
    fix.latitude = record.latitude;
    fix.longitude = record.longitude;
    fix.altitude = record.altitude;
    fix.setDateAndClock(record.day, record.month, record.yearsSince2000, record.hour, record.minute,
                        record.second + millisecond / 1000.0);
    // Only time, status, position and altitude are marked as present in the fix.
    fix.rmcMask = rmc::time | rmc::status | rmc::latitude | rmc::longitude;
    fix.ggaMask = gga::altitude;
    ctx.commitFix();
}

}  // namespace

TkRecord decodeTkRecord(ByteSpan record) {
    TkRecord decoded;
    // From the low bits up, the packed time at byte 2 holds 6 bits of second, 6 of minute, 5 of
    // hour, 5 of day, 4 of month and 6 of years since 2000. Bytes 0 and 1 are not read.
    const std::uint32_t packed = readU32le(record, 2);
    decoded.packedTime = packed;
    decoded.second = static_cast<int>(packed & 0x3F);
    decoded.minute = static_cast<int>((packed >> 6) & 0x3F);
    decoded.hour = static_cast<int>((packed >> 12) & 0x1F);
    decoded.day = static_cast<int>((packed >> 17) & 0x1F);
    decoded.month = static_cast<int>((packed >> 22) & 0x0F);
    decoded.yearsSince2000 = static_cast<int>((packed >> 26) & 0x3F);
    // Coordinates are signed 32-bit values in units of 1e-7 degrees, so 473000000 gives 47.3.
    // Altitude is a signed 16-bit value taken as it is.
    decoded.latitude = readI32le(record, 6) * kDegreesPerUnit;
    decoded.longitude = readI32le(record, 10) * kDegreesPerUnit;
    decoded.altitude = readI16le(record, 14);
    return decoded;
}

TkIdentity readTkIdentity(ByteSpan header, std::size_t userNameAt, std::size_t deviceAt) {
    return {readText(header, userNameAt, 20), readText(header, deviceAt, 40)};
}

void storeTkIdentity(const TkIdentity& identity, LoadContext& ctx) {
    DeviceIdentity& stored = ctx.session().identity;
    stored.userName = identity.userName;
    // The device text goes into the serial-number slot of the unit the context is loading.
    stored.serialNo[static_cast<std::size_t>(ctx.identityUnit())] = identity.device;
}

void TkCommitter::add(const TkRecord& record, LoadContext& ctx) {
    // Only consecutive records form a group: a record with a different packed time commits the
    // held ones first, so an earlier second met again later starts a new group.
    if (!sameSecond_.empty() && sameSecond_.front().packedTime != record.packedTime) flush(ctx);
    sameSecond_.push_back(record);
}

void TkCommitter::flush(LoadContext& ctx) {
    const auto count = static_cast<long long>(sameSecond_.size());
    for (long long k = 0; k < count && !ctx.stopReading; ++k)
        commitRecord(sameSecond_[static_cast<std::size_t>(k)], static_cast<int>(k * 1000 / count), ctx);
    sameSecond_.clear();
}

}  // namespace velarun
