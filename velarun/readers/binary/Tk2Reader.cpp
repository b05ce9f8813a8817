/*
 * Reads a header with the identity texts and the log's totals, then as many 16-byte records as the
 * header's point count gives. It stops early on a failed read or a stop request. All records pass
 * through one TkCommitter into a single segment named after the totals.
 */
#include "velarun/readers/binary/Tk2Reader.h"

#include <array>

#include "velarun/model/Format.h"
#include "velarun/readers/ReaderMessages.h"
#include "velarun/readers/binary/TkRecords.h"

namespace velarun {

namespace {

constexpr std::size_t kUserNameAt = 30;
constexpr std::size_t kDeviceAt = 70;
constexpr std::size_t kPointCountAt = 460;
constexpr std::size_t kDurationAt = 464;
constexpr std::size_t kDistanceAt = 468;

}  // namespace

void Tk2Reader::read(InputFile& file, LoadContext& ctx) {
    std::array<std::uint8_t, kTkHeaderSize> header{};
    if (!file.read(header.data(), header.size())) return;
    storeTkIdentity(readTkIdentity(header, kUserNameAt, kDeviceAt), ctx);
    const std::uint32_t loggedPoints = readU32le(header, kPointCountAt);

    TkCommitter committer;
    std::array<std::uint8_t, kTkRecordSize> record{};
    for (std::uint32_t k = 0; k < loggedPoints && !ctx.stopReading; ++k) {
        if (!file.read(record.data(), record.size())) break;
        committer.add(decodeTkRecord(record), ctx);
    }
    committer.flush(ctx);
    // The distance field is divided by 1000, so 12345 appears as 12.345 km in the name; the
    // duration goes in as stored.
    const double distanceKm = readU32le(header, kDistanceAt) / 1000.0;
    ctx.closeCurrentSegmentNamed(
        format(reader_messages::kTk2Segment, ctx.pointsInSegment, readI32le(header, kDurationAt), distanceKm));
}

}  // namespace velarun
