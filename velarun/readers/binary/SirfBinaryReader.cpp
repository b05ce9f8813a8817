/*
 * Reads a stream of SiRF binary frames: a start pair, a big-endian payload length, the payload, a
 * checksum and an end pair. readFrame reads one frame into the shared payload_ buffer and
 * checkTrailer vets it. The message id then picks the decoder, and any damaged or cut frame ends
 * the whole read. Visible-list and measurement messages fill the in-view tables of ctx.fix, and a
 * geodetic message completes the fix and commits it. measurementSlot_ links these steps: each
 * visible list and each committed fix resets it, so the measurements after either start again at
 * slot 0.
 */
#include "velarun/readers/binary/SirfBinaryReader.h"

#include <algorithm>
#include <bit>

#include "libs/binary/SirfFrame.h"
#include "libs/binary/SirfGeodetic.h"
#include "velarun/model/Format.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/BinaryReaderMessages.h"
#include "velarun/readers/binary/DeviceText.h"

namespace velarun {

namespace {

namespace msg = binary_messages;

constexpr std::uint8_t kVisibleListId = 13;
constexpr std::uint8_t kMeasurementId = 28;
constexpr std::uint8_t kDeviceTextId = 253;

// How much of each message is looked at.
constexpr std::size_t kGeodeticLength = 97;
constexpr std::size_t kVisibleListLength = 102;
constexpr std::size_t kMeasurementLength = 56;
constexpr std::size_t kMaxDeviceTextLength = 1023;

// Geodetic payloads of the extended firmware carry a second device speed (95 and 97 bytes) and
// the speed errors (97 bytes).
constexpr std::size_t kWithSpeedErrors = 97;
constexpr std::size_t kWithDeviceSpeed = 95;

constexpr int kWgs84Datum = 21;
constexpr std::size_t kMaxUsedPrns = 12;
constexpr std::size_t kMaxVisibleEntries = 12;
constexpr int kLastMeasurementSlot = 11;
constexpr double kCmPerSToKmh = 0.036;

constexpr std::uint32_t kGeodeticGga = gga::quality | gga::satellites | gga::hdop | gga::altitude;
constexpr std::uint32_t kGeodeticGsa = gsa::mode | gsa::fixType | gsa::usedList | gsa::pdop | gsa::hdop;
constexpr std::uint32_t kGeodeticRmc =
    rmc::time | rmc::status | rmc::latitude | rmc::longitude | rmc::speed | rmc::course | rmc::date;

// Clamps to the payload actually read, so a message shorter than the part looked at yields a
// shorter span instead of reaching past it.
ByteSpan prefix(ByteSpan payload, std::size_t length) { return payload.first(std::min(length, payload.size())); }

// Bit n of the mask stands for PRN n + 1. Bits are taken from the low end up and at most 12 are
// listed, so a mask of 0b1010 lists PRNs 2 and 4; the other entries stay 0.
void decodeUsedSatellites(std::uint32_t idMask, FixWorkspace& fix) {
    fix.usedPrn.fill(0);
    std::size_t listed = 0;
    for (int bit = 0; bit < 32 && listed < kMaxUsedPrns; ++bit)
        if (idMask & (1u << bit)) fix.usedPrn[listed++] = bit + 1;
}

}  // namespace

bool SirfBinaryReader::fileGavePoints(LoadContext& ctx) const { return ctx.session().pointCount() > pointsAtStart_; }

// The declared length, not the span size, decides which extended fields the payload carries, since
// the span is cut to its first 97 bytes.
void SirfBinaryReader::decodeGeodetic(ByteSpan p, std::size_t declaredLength, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    const SirfGeodetic g = decodeSirfGeodetic(p);
    fix.fixValid = g.validity == 0;
    const int idCount = std::popcount(g.satelliteIdMask);
    // Any of the low three solution-type bits counts as a fix. Bit 2 picks mode 5 or 7 by how many
    // satellites the id mask lists (fewer than 5 gives 5), and without bit 2 the mode is 3.
    fix.fixQuality = (g.solutionType & 0x7) != 0 ? 1 : 0;
    if (g.solutionType & 0x4)
        fix.fixMode = idCount < 5 ? 5 : 7;
    else
        fix.fixMode = 3;

    // The message time is split into the start of its minute, in seconds, and the milliseconds
    // within that minute; here they are joined in milliseconds.
    const std::int64_t minuteStart = utcSeconds(g.year, g.month, g.day, g.hour, g.minute, 0);
    fix.setTimeMs(minuteStart * 1000 + g.millisecondOfMinute);
    decodeUsedSatellites(g.satelliteIdMask, fix);
    fix.latitude = g.latitudeE7 * 1e-7;
    fix.longitude = g.longitudeE7 * 1e-7;
    fix.altitude = g.altitudeCm * 0.01;
    // One fix on another datum clears the session's WGS 84 flag; nothing here sets it back.
    if (g.datum != kWgs84Datum) ctx.datumIsWgs84 = false;
    // Speeds come in cm/s, and 0.036 turns them into km/h, so 1000 cm/s gives 36 km/h.
    fix.groundSpeed = g.speedCmPerS * kCmPerSToKmh;
    fix.course = g.courseTimes100 * 0.01;
    fix.verticalSpeed = g.climbCmPerS * kCmPerSToKmh;
    fix.pdop = g.horizontalErrorCm * 0.01;
    // The count field wins; only when it is 0 does the number of bits in the id mask take its
    // place.
    fix.satsUsed = g.satellites != 0 ? g.satellites : idCount;
    // The HDOP field is stored in fifths: a value of 7 gives 1.4.
    fix.hdopFix = g.hdopTimes5 * 0.2;
    fix.hdopSecond = fix.hdopFix;

    // A 95-byte payload carries the device speed only, and a 97-byte one also carries the speed
    // errors. For any other length these fields are set to 0, so no value from an earlier fix is
    // kept.
    const bool hasDeviceSpeed = declaredLength == kWithSpeedErrors || declaredLength == kWithDeviceSpeed;
    const bool hasSpeedErrors = declaredLength == kWithSpeedErrors;
    fix.deviceSpeed2 = hasDeviceSpeed ? g.deviceSpeedCmPerS * kCmPerSToKmh : 0.0;
    fix.deviceValue2 = hasDeviceSpeed ? g.deviceValue * 0.01 : 0.0;
    fix.speedAccuracy = hasSpeedErrors ? g.speedErrorCmPerS * kCmPerSToKmh : 0.0;
    fix.verticalSpeedAccuracy = hasSpeedErrors ? g.verticalSpeedErrorCmPerS * kCmPerSToKmh : 0.0;
    fix.courseAccuracy = 0.0;
    // The session flags are raised by the first positive accuracy and are not cleared by later
    // fixes.
    if (fix.speedAccuracy > 0.0) ctx.session().hasSpeedAccuracy = true;
    if (fix.verticalSpeedAccuracy > 0.0) ctx.session().hasVerticalSpeedAccuracy = true;

    fix.ggaMask = kGeodeticGga;
    fix.gsaMask = kGeodeticGsa;
    fix.rmcMask = kGeodeticRmc;
}

void SirfBinaryReader::decodeVisibleList(ByteSpan p, FixWorkspace& fix) {
    // Byte 1 is the number of listed satellites. Each entry is 5 bytes starting at offset 2: the
    // PRN, then azimuth and elevation as big-endian 16-bit values, so entry 2 starts at byte 12.
    // Slots past the count are zeroed, so no satellite from an earlier list remains.
    const int count = readU8(p, 1);
    for (std::size_t k = 0; k < kMaxVisibleEntries; ++k) {
        const bool listed = static_cast<int>(k) < count;
        const std::size_t entry = 2 + 5 * k;
        fix.viewPrn[k] = listed ? readU8(p, entry) : 0;
        fix.viewAzimuth[k] = listed ? readI16be(p, entry + 1) : 0;
        fix.viewElevation[k] = listed ? readI16be(p, entry + 3) : 0;
    }
    fix.inViewCount = count;
    fix.gsvMask |= gsv::count | gsv::prn | gsv::elevation | gsv::azimuth;
    measurementSlot_ = 0;
}

// Measurements come one satellite at a time; each fills the next in-view slot. The in-view
// count stays the one of the last visible list.
void SirfBinaryReader::decodeMeasurement(ByteSpan p, FixWorkspace& fix) {
    // Bytes 38 to 47 hold ten per-satellite values, averaged with integer division into the SNR: a
    // sum of 419 gives 41.
    int sum = 0;
    for (std::size_t k = 38; k <= 47; ++k) sum += readU8(p, k);
    const auto slot = static_cast<std::size_t>(measurementSlot_);
    fix.viewPrn[slot] = readU8(p, 6);
    fix.viewSnr[slot] = sum / 10;
    fix.gsvMask |= gsv::snr;
    // The slot is clamped at the last one, so any extra measurements overwrite slot 11 instead of
    // running past the arrays.
    measurementSlot_ = std::min(measurementSlot_ + 1, kLastMeasurementSlot);
}

// Checksum and end sequence; false (after the message) when the frame is damaged.
bool SirfBinaryReader::checkTrailer(InputFile& file, LoadContext& ctx, std::size_t declaredLength, ByteSpan payload) {
    std::uint8_t trailer[2];
    if (!file.read(trailer, 2)) {
        ctx.showMessage(msg::kCannotReadChecksum);
        return false;
    }
    const std::uint16_t stored = readU16be(trailer, 0);
    // The checksum covers only the bytes read, and these fall short of the declared payload when
    // it was cut to the buffer.
    const std::uint16_t computed = sirfChecksum(payload);
    // Payloads longer than the buffer cannot be checked and count as damaged.
    if (stored != computed || declaredLength > payload_.size()) {
        const int id = payload.empty() ? 0 : payload[0];
        ctx.showMessage(format(msg::kSirfChecksumError, id, static_cast<int>(ctx.session().pointCount()), stored, computed));
        return false;
    }
    if (!file.read(trailer, 2)) {
        ctx.showMessage(msg::kCannotReadEndSignature);
        return false;
    }
    if (trailer[0] != kSirfEnd[0] || trailer[1] != kSirfEnd[1]) {
        ctx.showMessage(msg::kWrongEndSignature);
        return false;
    }
    return true;
}

SirfBinaryReader::Outcome SirfBinaryReader::readFrame(InputFile& file, LoadContext& ctx) {
    std::uint8_t head[2];
    if (!file.read(head, 2)) return Outcome::Stop;  // end of the file
    if (head[0] != kSirfStart[0] || head[1] != kSirfStart[1]) {
        // Bytes other than a start pair end the read. This is reported only when this read has
        // given no point yet, so trailing bytes after good frames end it without a message.
        if (!fileGavePoints(ctx)) ctx.showMessage(msg::kStartSequenceNotFound);
        return Outcome::Stop;
    }
    if (!file.read(head, 2)) {
        ctx.showMessage(msg::kCannotReadPayloadLength);
        return Outcome::Stop;
    }
    const std::size_t declaredLength = readU16be(head, 0);
    // A payload longer than the 1024-byte buffer is read only up to the buffer's size, and
    // checkTrailer then treats the frame as damaged.
    const std::size_t length = std::min(declaredLength, payload_.size());
    if (!file.read(payload_.data(), length)) {
        ctx.showMessage(msg::kCannotReadPayload);
        return Outcome::Stop;
    }
    const ByteSpan payload(payload_.data(), length);
    const std::uint8_t id = length > 0 ? payload[0] : 0;
    // The device text runs from byte 1 up to the byte before the last, at most 1023 characters.
    if (id == kDeviceTextId && length >= 2) {
        const auto* text = reinterpret_cast<const char*>(payload.data() + 1);
        applyDeviceText(parseSirfDeviceText(std::string_view(text, std::min(length - 2, kMaxDeviceTextLength))), ctx);
    }
    if (!checkTrailer(file, ctx, declaredLength, payload)) return Outcome::Stop;

    switch (id) {
        case kSirfGeodeticId:
            decodeGeodetic(prefix(payload, kGeodeticLength), declaredLength, ctx);
            ctx.commitFix();
            // Measurements after this belong to the next fix, so they start again at slot 0.
            measurementSlot_ = 0;
            break;
        case kVisibleListId:
            decodeVisibleList(prefix(payload, kVisibleListLength), ctx.fix);
            break;
        case kMeasurementId:
            decodeMeasurement(prefix(payload, kMeasurementLength), ctx.fix);
            break;
        default:
            break;
    }
    return Outcome::Continue;
}

void SirfBinaryReader::read(InputFile& file, LoadContext& ctx) {
    // Records the point count on entry, so fileGavePoints counts only the points added by this
    // read.
    pointsAtStart_ = ctx.session().pointCount();
    while (!ctx.stopReading && readFrame(file, ctx) == Outcome::Continue) {
    }
}

}  // namespace velarun
