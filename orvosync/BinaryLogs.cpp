/*
 * Turns the logger's binary logs into LogFix values and splits SBP files into parts. SBP files are
 * cut into fixed-size records, with any leading header skipped, and each record is decoded on its
 * own. SBN files are scanned byte by byte for SiRF frames, and only valid geodetic messages become
 * fixes. SplitSbpFile works on the same record span as DecodeSbpFile and copies the file's header
 * in front of every part it writes.
 */
#include "orvosync/BinaryLogs.h"

#include "libs/binary/CompactRecord.h"
#include "libs/binary/SirfFrame.h"
#include "libs/binary/SirfGeodetic.h"

#include "libs/returncodes/ReturnCode.h"
#include "orvosync/Bytes.h"
#include "orvosync/Calendar.h"
#include "orvosync/Format.h"
#include "orvosync/Messages.h"
#include "orvosync/OutputFile.h"
#include "orvosync/Packet.h"

namespace orvosync {

namespace {

// A frame whose declared payload length is 0 or above this counts as bad, and the scan moves on.
constexpr std::size_t kMaxSbnPayload = 1024;
// Geodetic messages shorter than this are passed over but are not counted as bad frames.
constexpr std::size_t kGeodeticMinimumPayload = 90;
constexpr std::uint8_t kTrackStartFlag = 0x01;
constexpr std::uint8_t kTrackBreakFlag = 0x08;
// Splits happen only while partNumber + 1 < 513, so at most 512 parts are cut at track starts, and
// the closing writePart can make a 513th.
constexpr std::size_t kMaxSplitParts = 513;

LogFix DecodeGeodetic(std::span<const std::uint8_t> p) {
    const velarun::SirfGeodetic g = velarun::decodeSirfGeodetic(p);
    LogFix f;
    f.year = g.year;
    f.month = g.month;
    f.day = g.day;
    f.hour = g.hour;
    f.minute = g.minute;
    // For example, 45250 gives second 45 and millisecond 250.
    f.second = g.millisecondOfMinute / 1000;
    f.millisecond = g.millisecondOfMinute % 1000;
    f.latitudeE7 = g.latitudeE7;
    f.longitudeE7 = g.longitudeE7;
    f.altitudeCm = g.altitudeCm;
    f.speedCmPerS = g.speedCmPerS;
    f.courseHundredths = g.courseTimes100;
    f.satellites = g.satellites;
    f.hdopTimesFive = g.hdopTimes5;
    return f;
}

}  // namespace

bool HasSbpHeader(std::span<const std::uint8_t> file) {
    // A file shorter than 4 bytes never counts as having a header.
    return file.size() >= 4 && file[2] == packet::kStart1 && file[3] == packet::kStart2;
}

std::span<const std::uint8_t> SbpRecords(std::span<const std::uint8_t> file) {
    // The min keeps a file that has the header marks but is shorter than the header from
    // overrunning; such a file yields no records.
    if (HasSbpHeader(file)) file = file.subspan(std::min(file.size(), kSbpHeaderBytes));
    // A trailing partial record is dropped. For example, a 164-byte file with a header leaves 100
    // bytes, of which three 32-byte records (96 bytes) are kept.
    return file.first(file.size() / kSbpRecordBytes * kSbpRecordBytes);
}

LogFix DecodeSbpRecord(std::span<const std::uint8_t> r) {
    // The fixed-extent first<> needs the span to hold at least one whole record, which SbpRecords
    // and the callers' stepping ensure.
    const velarun::CompactRecord record = velarun::decodeCompactRecord(r.first<velarun::kCompactRecordSize>());
    const velarun::CompactDateTime time = velarun::unpackCompactDateTime(record.packedDateTime);
    LogFix f;
    f.hdopTimesFive = record.hdopTimes5;
    f.satellites = record.satellites;
    f.second = record.millisecondOfMinute / 1000;
    f.millisecond = record.millisecondOfMinute % 1000;
    f.minute = time.minute;
    f.hour = time.hour;
    f.day = time.day;
    // Month 0 of a year is December of the year before.
    f.year = time.month == 0 ? time.year - 1 : time.year;
    f.month = time.month == 0 ? 12 : time.month;
    f.latitudeE7 = record.latitudeE7;
    f.longitudeE7 = record.longitudeE7;
    f.altitudeCm = record.altitudeCm;
    f.speedCmPerS = record.speedCmPerS;
    f.courseHundredths = record.courseTimes100;
    // These loggers keep flags where the record format has its speed error.
    f.trackBreak = (record.speedErrorCmPerS & kTrackBreakFlag) != 0;
    return f;
}

std::vector<LogFix> DecodeSbpFile(std::span<const std::uint8_t> file) {
    std::span<const std::uint8_t> records = SbpRecords(file);
    std::vector<LogFix> fixes;
    // The records span is a whole multiple of the record size, so each subspan is complete.
    for (std::size_t at = 0; at < records.size(); at += kSbpRecordBytes) {
        fixes.push_back(DecodeSbpRecord(records.subspan(at, kSbpRecordBytes)));
    }
    return fixes;
}

SbnScan ScanSbnFile(std::span<const std::uint8_t> file) {
    SbnScan scan;
    std::size_t at = 0;
    // Bytes that are not a start mark are skipped one at a time, so the scan finds its way back to
    // frames after garbage.
    while (at + 1 < file.size()) {
        if (file[at] != packet::kStart1 || file[at + 1] != packet::kStart2) {
            ++at;
            continue;
        }
        // If the two length bytes are cut off, the length is 0 and the frame counts as bad.
        const std::size_t length = at + 4 <= file.size() ? readU16be(file, at + 2) : 0;
        // The frame is 2 start bytes, 2 length bytes, the payload, a 2-byte checksum and 2 end
        // bytes. For example, length 91 gives end = at + 99.
        const std::size_t end = at + 4 + length + 4;
        if (length == 0 || length > kMaxSbnPayload || end > file.size()) {
            ++scan.badFrames;
            // Stepping only past the start marks, not past the claimed length, lets a real frame
            // that begins inside a bad one still be found.
            at += 2;
            continue;
        }
        std::span<const std::uint8_t> payload = file.subspan(at + 4, length);
        // The checksum is read big-endian right after the payload, and the end marks are the
        // frame's last two bytes.
        if (velarun::sirfChecksum(payload) != readU16be(file, at + 4 + length) || file[end - 2] != packet::kEnd1 ||
            file[end - 1] != packet::kEnd2) {
            ++scan.badFrames;
            at += 2;
            continue;
        }
        // Frames with any other message id are valid and are consumed whole, but produce no fix.
        if (payload[0] == velarun::kSirfGeodeticId && payload.size() >= kGeodeticMinimumPayload) {
            scan.fixes.push_back(DecodeGeodetic(payload));
        }
        at = end;
    }
    return scan;
}

int SplitSbpFile(std::span<const std::uint8_t> file, const std::string& name) {
    // Without a header, parts hold records only.
    const std::span<const std::uint8_t> header = HasSbpHeader(file) ? file.first(std::min(file.size(), kSbpHeaderBytes))
                                                                    : std::span<const std::uint8_t>();
    const std::span<const std::uint8_t> records = SbpRecords(file);
    int partNumber = 0;
    std::size_t partStart = 0;
    // Copies the header and records [partStart, partEnd) and moves partStart up to partEnd. Parts
    // are numbered from 1 by the pre-increment.
    auto writePart = [&](std::size_t partEnd) {
        Bytes part(header.begin(), header.end());
        part.insert(part.end(), records.begin() + static_cast<std::ptrdiff_t>(partStart),
                    records.begin() + static_cast<std::ptrdiff_t>(partEnd));
        partStart = partEnd;
        return WriteFile(name + Format(text::kSplitPartSuffix, ++partNumber), part);
    };
    // Starting at the second record means a track start in the first record does not produce an
    // empty first part.
    for (std::size_t at = kSbpRecordBytes; at < records.size(); at += kSbpRecordBytes) {
        // The last part takes whatever follows, so that no record is lost.
        if ((records[at + 30] & kTrackStartFlag) != 0 && static_cast<std::size_t>(partNumber) + 1 < kMaxSplitParts) {
            // The first failed write ends the split with its code. Parts already written stay on
            // disk.
            if (const int written = writePart(at); written != CMD_SUCCESS) return written;
        }
    }
    // If the file holds no whole record, nothing is written and the result is success.
    if (partStart < records.size()) return writePart(records.size());
    return CMD_SUCCESS;
}

}  // namespace orvosync
