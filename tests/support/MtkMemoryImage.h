#pragma once
// MTK logger memory for tests: sectors of 64 KB that read 0xFF until written, a format word in
// the first sector's header, records and format markers written least significant byte first.
// Written independently of the decoder, so that a fault there is not mirrored here.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace velarun::testing {

struct MtkFixtureSatellite {
    std::uint8_t id = 0;
    bool used = false;
    std::uint16_t elevation = 0;
    std::uint16_t azimuth = 0;
    std::uint16_t snr = 0;
};

struct MtkFixtureRecord {
    std::uint32_t utc = 0;
    std::uint16_t valid = 2;
    double latitude = 0.0;
    double longitude = 0.0;
    float height = 0.0f;
    float speed = 0.0f;
    float heading = 0.0f;
    std::uint16_t pdop = 0;
    std::uint16_t hdop = 0;
    std::uint16_t vdop = 0;
    std::uint8_t inView = 0;
    std::uint8_t used = 0;
    std::vector<MtkFixtureSatellite> satellites;
    std::uint16_t satelliteCountField = 0xFFFF;  // the count written in the SID fields; 0xFFFF: the real count
    std::uint16_t milliseconds = 0;
};

class MtkMemoryImage {
public:
    static constexpr std::size_t kSector = 0x10000;
    // Format bits the fixtures use.
    static constexpr std::uint32_t kUtc = 1u << 0, kValid = 1u << 1, kLat = 1u << 2, kLon = 1u << 3,
                                   kHeight = 1u << 4, kSpeed = 1u << 5, kHeading = 1u << 6, kDsta = 1u << 7,
                                   kDage = 1u << 8, kPdop = 1u << 9, kHdop = 1u << 10, kVdop = 1u << 11,
                                   kNsat = 1u << 12, kSid = 1u << 13, kElevation = 1u << 14,
                                   kAzimuth = 1u << 15, kSnr = 1u << 16, kRcr = 1u << 17,
                                   kMillisecond = 1u << 18, kDistance = 1u << 19;

    MtkMemoryImage(std::uint32_t format, std::size_t sectors = 1) : format_(format), bytes_(sectors * kSector, '\xFF') {
        putLe(0, 2, 0);  // record count, not used
        putLe(2, 4, format);
        for (std::size_t at = 6; at < 20; ++at) bytes_[at] = '\0';
    }

    // Appends a format marker of the given type.
    MtkMemoryImage& marker(std::uint8_t type, std::uint32_t value) {
        std::string m(6, '\xAA');
        m += '\0';
        m += static_cast<char>(type);
        for (int i = 0; i < 4; ++i) m += static_cast<char>(value >> (8 * i));
        m += std::string(4, '\xBB');
        write(m);
        if (type == 2) format_ = value;
        return *this;
    }

    MtkMemoryImage& record(const MtkFixtureRecord& r) {
        std::string out;
        const auto le = [&out](std::uint64_t value, int size) {
            for (int i = 0; i < size; ++i) out += static_cast<char>(value >> (8 * i));
        };
        const std::uint32_t f = format_;
        if (f & kUtc) le(r.utc, 4);
        if (f & kValid) le(r.valid, 2);
        if (f & kLat) le(std::bit_cast<std::uint64_t>(r.latitude), 8);
        if (f & kLon) le(std::bit_cast<std::uint64_t>(r.longitude), 8);
        if (f & kHeight) le(std::bit_cast<std::uint32_t>(r.height), 4);
        if (f & kSpeed) le(std::bit_cast<std::uint32_t>(r.speed), 4);
        if (f & kHeading) le(std::bit_cast<std::uint32_t>(r.heading), 4);
        if (f & kDsta) le(0x1234, 2);
        if (f & kDage) le(0x55555555, 4);
        if (f & kPdop) le(r.pdop, 2);
        if (f & kHdop) le(r.hdop, 2);
        if (f & kVdop) le(r.vdop, 2);
        if (f & kNsat) le(static_cast<std::uint16_t>(r.inView | (r.used << 8)), 2);
        if (f & kSid) {
            const std::uint16_t count = r.satelliteCountField != 0xFFFF ? r.satelliteCountField
                                                                        : static_cast<std::uint16_t>(r.satellites.size());
            for (const MtkFixtureSatellite& s : r.satellites) {
                le(s.id, 1);
                le(s.used ? 1 : 0, 1);
                le(count, 2);
                if (f & kElevation) le(s.elevation, 2);
                if (f & kAzimuth) le(s.azimuth, 2);
                if (f & kSnr) le(s.snr, 2);
            }
        }
        if (f & kRcr) le(1, 2);
        if (f & kMillisecond) le(r.milliseconds, 2);
        if (f & kDistance) le(std::bit_cast<std::uint64_t>(12.5), 8);
        char sum = 0;
        for (char c : out) sum ^= c;
        out += '*';
        out += sum;
        write(out);
        return *this;
    }

    // Continues with the records of the next sector (the rest of this one stays unwritten).
    MtkMemoryImage& nextSector() {
        at_ = (at_ / kSector + 1) * kSector + 512;
        if (bytes_.size() < at_) bytes_.resize((at_ / kSector + 1) * kSector, '\xFF');
        return *this;
    }

    // Cuts or extends (with unwritten memory) the image to `size` bytes.
    MtkMemoryImage& resize(std::size_t size) {
        bytes_.resize(size, '\xFF');
        return *this;
    }

    const std::string& bytes() const { return bytes_; }
    std::size_t writeOffset() const { return at_; }

private:
    void putLe(std::size_t at, int size, std::uint64_t value) {
        for (int i = 0; i < size; ++i) bytes_[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    }
    void write(const std::string& chunk) {
        if (bytes_.size() < at_ + chunk.size()) bytes_.resize(at_ + chunk.size(), '\xFF');
        bytes_.replace(at_, chunk.size(), chunk);
        at_ += chunk.size();
    }

    std::uint32_t format_;
    std::string bytes_;
    std::size_t at_ = 512;
};

}  // namespace velarun::testing
