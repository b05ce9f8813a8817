/*
 * Reads the 72-byte header for the logger's identity, then loops frame by frame. readFrame first
 * reads the 20 bytes that start every frame. It then reads the rest of a full frame, decodes a
 * delta frame against the stored reference, or seeks past a frame of another kind by its stated
 * length. deliver converts file units into the fix workspace and commits the fix, dropping fixes
 * that do not move forward in time. reference_ and lastAcceptedMs_ carry over between frames.
 */
#include "velarun/readers/binary/GpyReader.h"

#include <algorithm>
#include <array>

#include "velarun/model/PresenceMasks.h"
#include "velarun/readers/ReaderMessages.h"

namespace velarun {

namespace {

using namespace reader_messages;

constexpr std::size_t kUserNameAt = 22;
constexpr std::size_t kSerialNoAt = 38;
constexpr std::size_t kFirmwareAt = 54;
constexpr std::size_t kIdentityWidth = 16;
constexpr double kDegreesPerUnit = 1e-7;
constexpr double kDegreesPerHeadingUnit = 1e-5;
constexpr double kMmPerSecondToKmh = 0.0036;

void readHeader(const std::array<std::uint8_t, kGpyHeaderSize>& header, LoadContext& ctx) {
    DeviceIdentity& identity = ctx.session().identity;
    const auto unit = static_cast<std::size_t>(ctx.identityUnit());
    // Each identity text is 16 bytes wide, at offsets 22, 38 and 54. The user name is shared,
    // while the serial number and firmware go to the context's identity unit.
    identity.userName = readText(header, kUserNameAt, kIdentityWidth);
    identity.serialNo[unit] = readText(header, kSerialNoAt, kIdentityWidth);
    identity.firmware[unit] = readText(header, kFirmwareAt, kIdentityWidth);
}

void fillSatellites(int count, FixWorkspace& fix) {
    fix.satsUsed = count;
    // The frame gives only a satellite count, so the used-PRN list is filled with 1..count and the
    // remaining slots with 0: a count of 3 gives 1, 2, 3, 0, ...
    for (int k = 0; k < kSatelliteSlots; ++k) fix.usedPrn[static_cast<std::size_t>(k)] = k < count ? k + 1 : 0;
    // With no satellites, only the HDOP and altitude are marked as present.
    fix.ggaMask = count > 0 ? gga::quality | gga::satellites | gga::hdop | gga::altitude : gga::hdop | gga::altitude;
    fix.gsaMask = count > 0 ? gsa::mode | gsa::fixType | gsa::usedList | gsa::hdop : gsa::hdop;
    fix.fixQuality = count > 0 ? 1 : 0;
    // One to three satellites give mode 5; zero or four and more give mode 7.
    fix.fixMode = count >= 1 && count <= 3 ? 5 : 7;
}

}  // namespace

void GpyReader::read(InputFile& file, LoadContext& ctx) {
    std::array<std::uint8_t, kGpyHeaderSize> header{};
    if (!file.read(header.data(), header.size())) {
        ctx.showMessage(kCannotReadHeader);
        return;
    }
    readHeader(header, ctx);
    // The loop body is empty because readFrame does all the work; it ends at Step::Stop or when
    // stopReading is set.
    while (!ctx.stopReading && readFrame(file, ctx) == Step::Next) {
    }
}

GpyReader::Step GpyReader::readFrame(InputFile& file, LoadContext& ctx) {
    const std::int64_t frameStart = file.position();
    std::array<std::uint8_t, kGpyFullFrameSize> frame{};
    // The buffer is sized for a full frame, but only the first 20 bytes are read at first. That
    // can run past a shorter frame of another kind; the later seek from frameStart corrects the
    // position.
    const std::size_t got = file.readSome(frame.data(), kGpyDeltaFrameSize);
    // No bytes at all is a clean end of file. Between 1 and 19 bytes is a truncated frame and is
    // reported.
    if (got == 0) return Step::Stop;
    if (got < kGpyDeltaFrameSize) {
        ctx.showMessage(kCannotReadFrame);
        return Step::Stop;
    }
    switch (gpyFrameType(frame[0])) {
        case GpyFrameType::Full: {
            const std::size_t rest = kGpyFullFrameSize - kGpyDeltaFrameSize;
            // Reads the remaining 16 bytes of the 36-byte full frame.
            if (!file.read(frame.data() + kGpyDeltaFrameSize, rest)) {
                ctx.showMessage(kCannotReadFullFrame);
                return Step::Stop;
            }
            const GpyFrame full = decodeGpyFullFrame(frame);
            // The full frame's values become the reference for every delta frame until the next
            // full frame.
            reference_ = full.values;
            deliver(full, ctx);
            return Step::Next;
        }
        case GpyFrameType::Delta:
            // Differences mean nothing before a full frame has given the values they refer to.
            if (reference_) deliver(decodeGpyDeltaFrame(ByteSpan(frame).first(kGpyDeltaFrameSize), *reference_), ctx);
            return Step::Next;
        case GpyFrameType::Other:
            break;
    }
    // Frames of other kinds are skipped whole by the length they give.
    const std::uint16_t length = readU16le(frame, 2);
    // The length counts from the frame's first byte: a length of 40 at position 1000 makes the
    // next frame start at 1040. A length under 8, a target past the end of the file, or a failed
    // seek stops the read.
    const std::int64_t next = frameStart + length;
    if (length < kGpyShortestFrame || next > file.size() || !file.seek(next)) {
        ctx.showMessage(kCannotReadFrame);
        return Step::Stop;
    }
    return Step::Next;
}

void GpyReader::deliver(const GpyFrame& frame, LoadContext& ctx) {
    // Only fixes that move forward in time are taken (the first two points of a load always).
    const GpyValues& values = frame.values;
    // While the session holds fewer than two points, every fix is taken. After that, a fix's time
    // must be later than the last accepted time. lastAcceptedMs_ is updated for every accepted
    // fix, the first two included.
    if (ctx.session().pointCount() >= 2 && values.timeMs <= lastAcceptedMs_) return;
    lastAcceptedMs_ = values.timeMs;

    FixWorkspace& fix = ctx.fix;
    fix.setTimeMs(values.timeMs);
    fix.latitude = static_cast<double>(values.latitude) * kDegreesPerUnit;
    fix.longitude = static_cast<double>(values.longitude) * kDegreesPerUnit;
    fix.groundSpeed = static_cast<double>(values.speed) * kMmPerSecondToKmh;
    fix.speedAccuracy = static_cast<double>(values.speedAccuracy) * kMmPerSecondToKmh;
    fix.course = static_cast<double>(values.heading) * kDegreesPerHeadingUnit;
    fix.hdopFix = frame.hdop;
    fix.hdopSecond = frame.hdop;
    // The file has no vertical-speed or course accuracy, so both are set to 0.
    fix.verticalSpeedAccuracy = 0.0;
    fix.courseAccuracy = 0.0;
    fillSatellites(frame.satellites, fix);
    fix.fixValid = true;
    // Time and date are marked as present because every frame carries a full timestamp.
    fix.rmcMask = rmc::time | rmc::status | rmc::latitude | rmc::longitude | rmc::speed | rmc::course | rmc::date;
    // A frame whose checksum does not match (frame.checksumMatches) is used all the same;
    // the analysis filters judge its fix like any other.
    ctx.commitFix();
}

}  // namespace velarun
