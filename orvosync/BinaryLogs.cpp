#include "orvosync/BinaryLogs.h"

#include "orvosync/Bytes.h"
#include "orvosync/Calendar.h"
#include "orvosync/Format.h"
#include "orvosync/Messages.h"
#include "orvosync/OutputFile.h"
#include "orvosync/Packet.h"
#include "orvosync/ReturnCode.h"

namespace orvosync {

namespace {

constexpr std::size_t kMaxSbnPayload = 1024;
constexpr std::uint8_t kGeodeticMessage = 41;
constexpr std::size_t kGeodeticMinimumPayload = 90;
constexpr std::uint8_t kTrackStartFlag = 0x01;
constexpr std::uint8_t kTrackBreakFlag = 0x08;
constexpr std::size_t kMaxSplitParts = 513;

LogFix DecodeGeodetic(std::span<const std::uint8_t> p) {
    LogFix f;
    f.year = Be16(p, 11);
    f.month = p[13];
    f.day = p[14];
    f.hour = p[15];
    f.minute = p[16];
    const unsigned ms = Be16(p, 17);
    f.second = static_cast<int>(ms / 1000);
    f.millisecond = static_cast<int>(ms % 1000);
    f.latitudeE7 = static_cast<std::int32_t>(Be32(p, 23));
    f.longitudeE7 = static_cast<std::int32_t>(Be32(p, 27));
    f.altitudeCm = static_cast<std::int32_t>(Be32(p, 31));
    f.speedCmPerS = Be16(p, 40);
    f.courseHundredths = Be16(p, 42);
    f.satellites = p[88];
    f.hdopTimesFive = p[89];
    return f;
}

}  // namespace

bool HasSbpHeader(std::span<const std::uint8_t> file) {
    return file.size() >= 4 && file[2] == packet::kStart1 && file[3] == packet::kStart2;
}

std::span<const std::uint8_t> SbpRecords(std::span<const std::uint8_t> file) {
    if (HasSbpHeader(file)) file = file.subspan(std::min(file.size(), kSbpHeaderBytes));
    return file.first(file.size() / kSbpRecordBytes * kSbpRecordBytes);
}

LogFix DecodeSbpRecord(std::span<const std::uint8_t> r) {
    LogFix f;
    f.hdopTimesFive = r[0];
    f.satellites = r[1];
    const unsigned ms = Le16(r, 2);
    f.second = static_cast<int>(ms / 1000);
    f.millisecond = static_cast<int>(ms % 1000);
    const std::uint32_t packed = Le32(r, 4);
    f.minute = static_cast<int>((packed >> 6) & 0x3F);
    f.hour = static_cast<int>((packed >> 12) & 0x1F);
    f.day = static_cast<int>((packed >> 17) & 0x1F);
    // Months are counted from January 2000 on; 0 is December 1999.
    const int months = static_cast<int>(packed >> 22) - 1;
    const int years = static_cast<int>(FloorDiv(months, 12));
    f.year = 2000 + years;
    f.month = months - years * 12 + 1;
    f.latitudeE7 = static_cast<std::int32_t>(Le32(r, 12));
    f.longitudeE7 = static_cast<std::int32_t>(Le32(r, 16));
    f.altitudeCm = static_cast<std::int32_t>(Le32(r, 20));
    f.speedCmPerS = Le16(r, 24);
    f.courseHundredths = Le16(r, 26);
    f.trackBreak = (r[30] & kTrackBreakFlag) != 0;
    return f;
}

std::vector<LogFix> DecodeSbpFile(std::span<const std::uint8_t> file) {
    std::span<const std::uint8_t> records = SbpRecords(file);
    std::vector<LogFix> fixes;
    for (std::size_t at = 0; at < records.size(); at += kSbpRecordBytes) {
        fixes.push_back(DecodeSbpRecord(records.subspan(at, kSbpRecordBytes)));
    }
    return fixes;
}

SbnScan ScanSbnFile(std::span<const std::uint8_t> file) {
    SbnScan scan;
    std::size_t at = 0;
    while (at + 1 < file.size()) {
        if (file[at] != packet::kStart1 || file[at + 1] != packet::kStart2) {
            ++at;
            continue;
        }
        const std::size_t length = at + 4 <= file.size() ? Be16(file, at + 2) : 0;
        const std::size_t end = at + 4 + length + 4;
        if (length == 0 || length > kMaxSbnPayload || end > file.size()) {
            ++scan.badFrames;
            at += 2;
            continue;
        }
        std::span<const std::uint8_t> payload = file.subspan(at + 4, length);
        unsigned sum = 0;
        for (std::uint8_t b : payload) sum += b;
        if ((sum & 0x7FFF) != Be16(file, at + 4 + length) || file[end - 2] != packet::kEnd1 ||
            file[end - 1] != packet::kEnd2) {
            ++scan.badFrames;
            at += 2;
            continue;
        }
        if (payload[0] == kGeodeticMessage && payload.size() >= kGeodeticMinimumPayload) {
            scan.fixes.push_back(DecodeGeodetic(payload));
        }
        at = end;
    }
    return scan;
}

int SplitSbpFile(std::span<const std::uint8_t> file, const std::string& name) {
    const std::span<const std::uint8_t> header = HasSbpHeader(file) ? file.first(std::min(file.size(), kSbpHeaderBytes))
                                                                    : std::span<const std::uint8_t>();
    const std::span<const std::uint8_t> records = SbpRecords(file);
    int partNumber = 0;
    std::size_t partStart = 0;
    auto writePart = [&](std::size_t partEnd) {
        Bytes part(header.begin(), header.end());
        part.insert(part.end(), records.begin() + static_cast<std::ptrdiff_t>(partStart),
                    records.begin() + static_cast<std::ptrdiff_t>(partEnd));
        partStart = partEnd;
        return WriteFile(name + Format(text::kSplitPartSuffix, ++partNumber), part);
    };
    for (std::size_t at = kSbpRecordBytes; at < records.size(); at += kSbpRecordBytes) {
        // The last part takes whatever follows, so that no record is lost.
        if ((records[at + 30] & kTrackStartFlag) != 0 && static_cast<std::size_t>(partNumber) + 1 < kMaxSplitParts) {
            if (const int written = writePart(at); written != CMD_SUCCESS) return written;
        }
    }
    if (partStart < records.size()) return writePart(records.size());
    return CMD_SUCCESS;
}

}  // namespace orvosync
