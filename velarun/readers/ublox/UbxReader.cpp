#include "velarun/readers/ublox/UbxReader.h"

#include "velarun/model/Format.h"
#include "velarun/readers/BinaryReaderMessages.h"

namespace velarun {

namespace {

namespace msg = binary_messages;

constexpr std::int64_t kLargeLog = 99999;

int nextPointNumber(LoadContext& ctx) { return static_cast<int>(ctx.session().pointCount()) + 1; }

}  // namespace

void UbxReader::commitEpoch(LoadContext& ctx) {
    ctx.commitFix();
    pending_ = false;
}

// A message that opens a new epoch first commits the pending one and is then taken again as
// the first message of the new epoch.
void UbxReader::handleMessage(const UbxMessageKind& kind, ByteSpan payload, LoadContext& ctx) {
    for (;;) {
        if (!kind.lengthFits(payload)) {
            ctx.showMessage(msg::kCannotRead);
            if (!pending_) return;
            commitEpoch(ctx);
            continue;
        }
        if (kind.isUsable != nullptr && !kind.isUsable(payload)) return;
        const std::uint32_t timeOfWeek = readU32le(payload, kind.timeOfWeekOffset);
        if (epochTimeOfWeek_ != timeOfWeek) {
            if (pending_) {
                commitEpoch(ctx);
                continue;
            }
            epochTimeOfWeek_ = timeOfWeek;
        }
        kind.decode(payload, ctx);
        pending_ = true;
        return;
    }
}

// The epoch still open when the log ends is dropped, and so is the last committed point:
// a log cut off while the receiver was writing ends in an incomplete solution.
void UbxReader::finishFile(LoadContext& ctx) {
    if (ctx.pointsInSegment <= 0) {
        ctx.showMessage(msg::kCannotRead);
        return;
    }
    PointArray& points = ctx.session().points;
    points.setSize(points.size() - 1);
    points[points.size()] = TrackPoint{};
    --ctx.pointsInSegment;
}

void UbxReader::read(InputFile& file, LoadContext& ctx) {
    UbxFrameScanner scanner(file);
    UbxFrame frame;
    for (;;) {
        if (ctx.stopReading) return;
        const UbxFrameScanner::Result result = scanner.next(frame);
        if (result == UbxFrameScanner::Result::End) break;
        if (result == UbxFrameScanner::Result::TooLong) {
            ctx.description = format(msg::kUbxPayloadTooLong, static_cast<int>(frame.length), frame.messageId(),
                                     nextPointNumber(ctx));
            continue;
        }
        if (!frame.checksumOk)
            ctx.showMessage(format(msg::kUbxChecksumError, frame.messageId(), nextPointNumber(ctx)));
        if (const UbxMessageKind* kind = findUbxMessageKind(frame.messageClass, frame.id))
            handleMessage(*kind, frame.payload, ctx);
    }
    finishFile(ctx);
}

std::int64_t ubxInitialCapacity(const std::string& path) {
    InputFile file;
    if (!file.open(path)) return 0;
    UbxFrameScanner scanner(file);
    UbxFrame frame;
    std::int64_t solutions = 0;
    UbxFrameScanner::Result result;
    while ((result = scanner.next(frame)) != UbxFrameScanner::Result::End)
        if (result == UbxFrameScanner::Result::Frame && isUbxSolution(frame.messageClass, frame.id)) ++solutions;
    return solutions >= kLargeLog ? solutions + 1 : 0;
}

}  // namespace velarun
