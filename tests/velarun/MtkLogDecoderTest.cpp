// Decoding of MTK logger memory: fields, satellites, markers, sectors, track splits, failures,
// and real loggers' memory against gpsbabel's decode of it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/MtkMemoryImage.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/devices/mtk/MtkLogDecoder.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/model/UtcTime.h"

namespace velarun {
namespace {

using testing::MtkFixtureRecord;
using testing::MtkFixtureSatellite;
using testing::MtkMemoryImage;

// Result of one decode, together with the scripted interface that collected its messages; it is
// kept on the heap and handed back by pointer.
struct Decoded {
    bool ok = false;
    Session session;
    testing::ScriptedUserInterface ui;
};

// Writes the bytes to MTKData.bin in a directory that lives only for this call, parses that file,
// and keeps the success flag, the session and any messages.
std::unique_ptr<Decoded> decode(const std::string& bytes) {
    testing::TempDir dir;
    auto result = std::make_unique<Decoded>();
    result->ok = ParseMtkLogFile(dir.write("MTKData.bin", bytes), result->session, result->ui);
    return result;
}

// A record at the given UTC second and millisecond with a fixed position; every other field keeps
// MtkFixtureRecord's default.
MtkFixtureRecord at(std::uint32_t utc, std::uint16_t ms = 0) {
    MtkFixtureRecord r;
    r.utc = utc;
    r.milliseconds = ms;
    r.latitude = 52.5;
    r.longitude = -1.25;
    return r;
}

// 2009-01-01 00:00:00 UTC in Unix seconds.
constexpr std::uint32_t kNewYear2009 = 1230768000;

TEST(MtkLogDecoder, FieldsOfAFullRecordBecomeThePoint) {
    // Every per-record field except the satellite block is switched on, so each one must land in
    // its own TrackPoint member.
    const std::uint32_t format = MtkMemoryImage::kUtc | MtkMemoryImage::kValid | MtkMemoryImage::kLat |
                                 MtkMemoryImage::kLon | MtkMemoryImage::kHeight | MtkMemoryImage::kSpeed |
                                 MtkMemoryImage::kHeading | MtkMemoryImage::kDsta | MtkMemoryImage::kDage |
                                 MtkMemoryImage::kPdop | MtkMemoryImage::kHdop | MtkMemoryImage::kVdop |
                                 MtkMemoryImage::kNsat | MtkMemoryImage::kRcr | MtkMemoryImage::kMillisecond |
                                 MtkMemoryImage::kDistance;
    MtkFixtureRecord r = at(kNewYear2009, 250);
    r.latitude = -33.8765432101;
    r.longitude = 151.2345678901;
    r.height = -12.5f;
    r.speed = 63.75f;
    r.heading = 271.5f;
    r.pdop = 231;
    r.hdop = 95;
    r.vdop = 180;
    r.inView = 11;
    r.used = 7;
    const auto d = decode(MtkMemoryImage(format).record(r).bytes());
    ASSERT_TRUE(d->ok);
    EXPECT_TRUE(d->ui.messages.empty());
    ASSERT_EQ(d->session.pointCount(), 1u);
    const TrackPoint& p = d->session.points[0];
    // The logged UTC is taken as it stands: 2009-01-01 00:00:00.250.
    EXPECT_EQ(p.timeMs, 1230768000250);
    EXPECT_EQ(p.fixScore, 43);
    EXPECT_DOUBLE_EQ(p.latitude, -33.8765432101);
    EXPECT_DOUBLE_EQ(p.longitude, 151.2345678901);
    EXPECT_DOUBLE_EQ(p.altitude, -12.5);
    EXPECT_DOUBLE_EQ(p.groundSpeed, 63.75);
    EXPECT_DOUBLE_EQ(p.course, 271.5);
    // DOP values are logged in hundredths: 231 becomes 2.31, 95 becomes 0.95.
    EXPECT_DOUBLE_EQ(p.pdop, 2.31);
    EXPECT_DOUBLE_EQ(p.hdop, 0.95);
    EXPECT_DOUBLE_EQ(p.vdop, 1.8);
    EXPECT_EQ(p.satsInView, 11);
    EXPECT_EQ(p.satsUsed, 7);
    // This format has no satellite block, so no satellite slot is allocated and the reference
    // stays 0.
    EXPECT_EQ(p.satelliteRef, 0u);

    const FileDataFlags& flags = d->session.fileFlags.at(0);
    // The masks say which NMEA sentence fields the file can supply; with no satellite ids in the
    // format, gsvMask stays empty.
    EXPECT_EQ(flags.ggaMask, gga::quality | gga::altitude | gga::hdop | gga::satellites);
    EXPECT_EQ(flags.gsaMask, gsa::mode | gsa::fixType | gsa::hdop | gsa::usedList);
    EXPECT_EQ(flags.gsvMask, 0u);
    EXPECT_TRUE(flags.hasDeviceSpeed);
    EXPECT_TRUE(flags.hasHdop);
    EXPECT_EQ(d->session.fileCount, 1);
    ASSERT_EQ(d->session.segments.size(), 1u);
    ASSERT_EQ(d->session.trackInfos.size(), 1u);
    EXPECT_EQ(d->session.segments[0].pointCount, 1);
}

TEST(MtkLogDecoder, SatelliteBlockKeepsTheFirstSixteenValidIds) {
    const std::uint32_t format = MtkMemoryImage::kUtc | MtkMemoryImage::kSid | MtkMemoryImage::kElevation |
                                 MtkMemoryImage::kAzimuth | MtkMemoryImage::kSnr;
    MtkFixtureRecord many = at(kNewYear2009);
    for (int k = 0; k < 34; ++k) {
        // Entries 0 and 1 carry ids 0 and 128, which the decoder skips; every other entry has id
        // k, and every even k is marked as used.
        const int id = k == 0 ? 0 : (k == 1 ? 128 : k);  // id 0 and 128 are not stored
        many.satellites.push_back({static_cast<std::uint8_t>(id), k % 2 == 0, static_cast<std::uint16_t>(k),
                                   static_cast<std::uint16_t>(10 * k), static_cast<std::uint16_t>(20 + k)});
    }
    // Only 32 entries are read: build a record of exactly 32 announced as 34 and check what follows.
    MtkFixtureRecord capped = at(kNewYear2009);
    capped.satellites.assign(many.satellites.begin(), many.satellites.begin() + 32);
    // The count field announces 34 entries while only 32 are written; the decoder reads 32, so the
    // next record must still start at the right place, which the second point's time shows.
    capped.satelliteCountField = 34;
    const auto c = decode(MtkMemoryImage(format).record(capped).record(at(kNewYear2009 + 5)).bytes());
    ASSERT_TRUE(c->ok);
    ASSERT_EQ(c->session.pointCount(), 2u);
    EXPECT_EQ(c->session.points[1].timeMs, (kNewYear2009 + 5) * 1000LL);
    const TrackPoint& p = c->session.points[0];
    ASSERT_NE(p.satelliteRef, 0u);
    const SatelliteSlots& slots = c->session.satellites.at(p.satelliteRef);
    // Entries 2 to 17 are the first sixteen with an id from 1 to 127.
    for (int k = 0; k < 16; ++k) {
        // For k = 0 this is entry 2: prn 2, elevation 2, azimuth 20 and SNR 22.
        EXPECT_EQ(slots.viewPrn[static_cast<std::size_t>(k)], k + 2);
        EXPECT_EQ(slots.viewElevation[static_cast<std::size_t>(k)], k + 2);
        EXPECT_EQ(slots.viewAzimuth[static_cast<std::size_t>(k)], 10 * (k + 2));
        EXPECT_EQ(slots.viewSnr[static_cast<std::size_t>(k)], 22 + k);
    }
    // A seventeenth valid entry is not kept, so slot 16 stays empty.
    EXPECT_EQ(slots.viewPrn[16], 0);
    // Used are the even entries: 2, 4, ... 16.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(slots.usedPrn[static_cast<std::size_t>(k)], 2 + 2 * k);
    // Entry 0 is even but has id 0, so eight used ids fill slots 0 to 7.
    EXPECT_EQ(slots.usedPrn[8], 0);
    EXPECT_EQ(p.satsInView, 0);  // only NSAT sets the count
    const FileDataFlags& flags = c->session.fileFlags.at(0);
    EXPECT_EQ(flags.gsaMask, gsa::usedList);
    // A satellite block supplies both the used list for GSA and every GSV field, but not the NSAT
    // counts.
    EXPECT_EQ(flags.gsvMask, gsv::count | gsv::prn | gsv::elevation | gsv::azimuth | gsv::snr);
}

TEST(MtkLogDecoder, TracksSplitAtGapsLongerThanAnHour) {
    struct Case {
        std::int64_t gapMs;
        std::size_t tracks;
    };
    // Gaps between the second and third point: exactly one hour stays a single track, one
    // millisecond more splits it, and a step back in time does not split at all.
    for (const Case c : {Case{3600000, 1}, Case{3600001, 2}, Case{-5000, 1}}) {
        const std::uint32_t format = MtkMemoryImage::kUtc | MtkMemoryImage::kMillisecond | MtkMemoryImage::kLat;
        // Time of the third point in milliseconds, then split into seconds and milliseconds for
        // the record; e.g. a gap of 3600001 gives 1230771601 s and 1 ms.
        const std::int64_t second = kNewYear2009 * 1000LL + 1000 + c.gapMs;
        const auto d = decode(MtkMemoryImage(format)
                                  .record(at(kNewYear2009))
                                  .record(at(kNewYear2009 + 1))
                                  .record(at(static_cast<std::uint32_t>(second / 1000), static_cast<std::uint16_t>(second % 1000)))
                                  .record(at(static_cast<std::uint32_t>(second / 1000) + 1))
                                  .bytes());
        ASSERT_TRUE(d->ok) << c.gapMs;
        ASSERT_EQ(d->session.pointCount(), 4u);
        ASSERT_EQ(d->session.segments.size(), c.tracks) << c.gapMs;
        ASSERT_EQ(d->session.trackInfos.size(), c.tracks);
        if (c.tracks == 2) {
            EXPECT_EQ(d->session.segments[0].pointCount, 2);
            EXPECT_EQ(d->session.segments[1].pointCount, 2);
            EXPECT_EQ(d->session.segments[1].trackInfo, 1);
            // A segment takes its name from the text of its track info.
            EXPECT_EQ(d->session.segments[0].name, d->session.trackInfos[0].text);
        }
    }
}

TEST(MtkLogDecoder, MarkersAndUnwrittenSpaceAreWalkedOver) {
    const std::uint32_t first = MtkMemoryImage::kUtc | MtkMemoryImage::kLat | MtkMemoryImage::kLon;
    const std::uint32_t second = first | MtkMemoryImage::kSpeed;
    MtkFixtureRecord fast = at(kNewYear2009 + 20);
    fast.speed = 36.0f;
    // Three sectors, so that the record written after nextSector lands in sector 1 and there is
    // still room behind it.
    MtkMemoryImage image(first, 3);
    image.marker(7, 0x1234)                 // other marker types are skipped
        .record(at(kNewYear2009))
        .marker(2, second)                  // the format changes between records
        .record(fast)
        .nextSector()                       // the rest of sector 0 is unwritten
        .record(at(kNewYear2009 + 40));
    std::string bytes = image.bytes();
    // A damaged marker (no trailing 0xBB) in place of a record is passed over as 16 bytes.
    const std::size_t next = image.writeOffset();
    // These 16 bytes look like the start of a marker but lack its closing 0xBB, so the decoder
    // steps over exactly 16 bytes and reads on.
    bytes.replace(next, 16, std::string(6, '\xAA') + std::string(10, '\x01'));
    MtkMemoryImage tail(second);
    tail.record(at(kNewYear2009 + 60));
    // Places the 26 bytes at offset 512 of a one-record image in the second format, the record at
    // +60, right after the damaged marker.
    bytes.replace(next + 16, 26, tail.bytes().substr(512, 26));

    const auto d = decode(bytes);
    ASSERT_TRUE(d->ok);
    ASSERT_EQ(d->session.pointCount(), 4u);
    // Speed is read only because the marker switched the format to include it before this record.
    EXPECT_DOUBLE_EQ(d->session.points[1].groundSpeed, 36.0);
    // The unwritten rest of sector 0 is skipped, and reading carries on at the record in sector 1.
    EXPECT_EQ(d->session.points[2].timeMs, (kNewYear2009 + 40) * 1000LL);
    EXPECT_EQ(d->session.points[3].timeMs, (kNewYear2009 + 60) * 1000LL);
    // The flags follow the format the memory starts with.
    EXPECT_FALSE(d->session.fileFlags.at(0).hasDeviceSpeed);
}

TEST(MtkLogDecoder, EmptyMissingAndZeroSizeFiles) {
    // A memory holding a format but no records still decodes successfully, to no points and no
    // tracks.
    const auto empty = decode(MtkMemoryImage(MtkMemoryImage::kUtc).bytes());
    EXPECT_TRUE(empty->ok);
    EXPECT_EQ(empty->session.pointCount(), 0u);
    EXPECT_TRUE(empty->session.trackInfos.empty());

    // A zero-byte file fails, unlike an empty memory image.
    const auto zero = decode("");
    EXPECT_FALSE(zero->ok);
    EXPECT_EQ(zero->ui.messages, std::vector<std::string>{"file has zero-size"});

    testing::ScriptedUserInterface ui;
    Session session;
    EXPECT_FALSE(ParseMtkLogFile("/nonexistent/MTKData.bin", session, ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"cannot open file"});

    // Garbage and a cut last record never read past the end.
    std::string cut = MtkMemoryImage(0xFFFFF).record(at(kNewYear2009)).bytes().substr(0, 600);
    const auto short_ = decode(cut);
    EXPECT_TRUE(short_->ok);
    EXPECT_EQ(short_->session.pointCount(), 0u);
}

// Real loggers' memory (kept outside the repository; VELARUN_REAL_DATA names the folder that
// holds babel/mtk) decodes to the points gpsbabel reads from it: same count, same UTC times to
// the millisecond, positions to the printed six decimals, height and speed to the printed three.
TEST(MtkLogDecoder, RealLoggerMemoryEqualsGpsbabelsDecode) {
    const char* root = std::getenv("VELARUN_REAL_DATA");
    if (root == nullptr || !std::filesystem::exists(std::filesystem::path(root) / "babel/mtk")) {
        GTEST_SKIP() << "VELARUN_REAL_DATA not set";
    }
    const std::filesystem::path mtk = std::filesystem::path(root) / "babel/mtk";
    // Both loggers are checked in the same way against their own expected CSV.
    for (const char* name : {"mtk_logger", "mtk_logger_bt-qt1000xt"}) {
        testing::ScriptedUserInterface ui;
        Session session;
        ASSERT_TRUE(ParseMtkLogFile((mtk / (std::string(name) + ".bin")).string(), session, ui)) << name;
        std::ifstream csv(mtk / "expected" / (std::string(name) + ".csv"));
        std::string line;
        // The first line holds the column captions.
        std::getline(csv, line);  // captions
        std::size_t index = 0;
        while (std::getline(csv, line)) {
            std::vector<std::string> f;
            std::stringstream fields(line);
            for (std::string item; std::getline(fields, item, ',');) f.push_back(item);
            ASSERT_LT(index, session.pointCount()) << name;
            const TrackPoint& p = session.points[index];
            int year, month, day, hour, minute, second, ms;
            // Columns 2 and 3 hold the date and the time as y/m/d and h:m:s.ms; columns 5 to 10
            // hold latitude, hemisphere, longitude, hemisphere, height and speed.
            ASSERT_EQ(std::sscanf((f[2] + " " + f[3]).c_str(), "%d/%d/%d %d:%d:%d.%d", &year, &month, &day, &hour,
                                  &minute, &second, &ms),
                      7);
            EXPECT_EQ(p.timeMs, utcSeconds(year, month, day, hour, minute, second) * 1000 + ms) << name << " " << index;
            // The CSV prints unsigned degrees with a hemisphere letter, so the decoded sign is
            // removed before comparing, to within half of the last printed digit.
            EXPECT_NEAR(p.latitude * (f[6] == "S" ? -1 : 1), std::stod(f[5]), 0.5e-6) << name << " " << index;
            EXPECT_NEAR(p.longitude * (f[8] == "W" ? -1 : 1), std::stod(f[7]), 0.5e-6) << name << " " << index;
            EXPECT_NEAR(p.altitude, std::stod(f[9]), 0.5e-3) << name << " " << index;
            EXPECT_NEAR(p.groundSpeed, std::stod(f[10]), 0.5e-3) << name << " " << index;
            ++index;
        }
        // Equal counts mean that no decoded point is left over after the last CSV row.
        EXPECT_EQ(index, session.pointCount()) << name;
    }
}

}  // namespace
}  // namespace velarun
