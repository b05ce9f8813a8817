/*
 * Simulates the logger's end of the serial link for the orvosync tests. A background thread reads
 * the pseudo-terminal, splits the byte stream into framed packets and handles each one under the
 * mutex. It answers from LoggerState, and the configured Faults can change, delay, corrupt,
 * precede or suppress a reply. Tests change state and faults through Configure, and read back a
 * copy of the state and the packets received, so every access to shared data goes through the same
 * lock. The record builders at the top produce the 32-byte records the logger stores, for seeding
 * that state.
 */
#include "SimulatedLogger.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace orvosim {

namespace {

// Erase granularity of command 0x11: 131072 bytes, so one erase at 0x400e0000 clears up to
// 0x400fffff.
constexpr std::uint32_t kSector = 131072;
constexpr std::uint8_t kStrayType = 0x7E;

// Reads past the end yield 0 instead of failing, so a short request packet is read as address or
// length 0.
std::uint32_t Le32At(const Bytes& b, std::size_t at) {
    if (b.size() < at + 4) return 0;
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Le16At(const Bytes& b, std::size_t at) {
    if (b.size() < at + 2) return 0;
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
void PutLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Builds A0 A2, a little-endian length counting the type byte plus the data, the type, the data, a
// 15-bit sum of type and data bytes, then B0 B3. For example, type 0x0C with no data gives A0 A2
// 01 00 0C 0C 00 B0 B3. Setting corrupt flips one bit in each checksum byte, so the frame keeps
// its size but fails the check.
Bytes Frame(std::uint8_t type, const Bytes& data, bool corrupt) {
    Bytes out = {0xA0, 0xA2};
    const std::size_t length = data.size() + 1;
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(type);
    out.insert(out.end(), data.begin(), data.end());
    unsigned sum = type;
    for (std::uint8_t b : data) sum += b;
    sum &= 0x7FFF;
    if (corrupt) sum ^= 0x0101;
    out.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    out.push_back(static_cast<std::uint8_t>(sum >> 8));
    out.push_back(0xB0);
    out.push_back(0xB3);
    return out;
}

// Counts down a per-type fault budget; a missing entry or one already at zero means the fault does
// not apply.
bool Consume(std::map<std::uint8_t, int>& counters, std::uint8_t type) {
    auto it = counters.find(type);
    if (it == counters.end() || it->second <= 0) return false;
    --it->second;
    return true;
}

// Takes complete packets off the front of the buffer; garbage and broken frames are skipped a byte
// at a time.
bool NextPacket(Bytes& buffer, std::uint8_t& type, Bytes& data) {
    for (;;) {
        // Drops everything before the first 0xA0 in one step; a buffer with no 0xA0 is emptied.
        buffer.erase(buffer.begin(), std::find(buffer.begin(), buffer.end(), std::uint8_t{0xA0}));
        if (buffer.size() < 4) return false;
        if (buffer[1] != 0xA2) {
            buffer.erase(buffer.begin());
            continue;
        }
        const std::size_t length = Le16At(buffer, 2);
        // A zero length cannot hold a type byte. Lengths above 40000 are treated as a false start,
        // so a stray 0xA0 0xA2 does not make the loop wait for a huge frame.
        if (length == 0 || length > 40000) {
            buffer.erase(buffer.begin());
            continue;
        }
        // A whole frame is 2 start bytes, 2 length bytes, length bytes of type and data, 2
        // checksum bytes and 2 end bytes. A partial frame stays in the buffer for the next read.
        if (buffer.size() < length + 8) return false;
        unsigned sum = 0;
        for (std::size_t i = 0; i < length; ++i) sum += buffer[4 + i];
        const bool good = (sum & 0x7FFF) == Le16At(buffer, 4 + length) && buffer[length + 6] == 0xB0 &&
                          buffer[length + 7] == 0xB3;
        if (!good) {
            buffer.erase(buffer.begin());
            continue;
        }
        type = buffer[4];
        data.assign(buffer.begin() + 5, buffer.begin() + static_cast<std::ptrdiff_t>(4 + length));
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length + 8));
        return true;
    }
}

}  // namespace

// ---- memory ----------------------------------------------------------------------------------------

// Whole pages at a time: a sector erase or a backup must not keep the logger busy.
Bytes SparseMemory::Read(std::uint32_t address, std::uint32_t length) const {
    // Untouched pages are not stored, so their bytes keep the 0xFF fill. Each step is limited to
    // the rest of the current page: address 4090 with length 10 copies 6 bytes from page 0, then 4
    // from page 1.
    Bytes out(length, 0xFF);
    for (std::uint32_t done = 0; done < length;) {
        const std::uint32_t a = address + done;
        const std::uint32_t n = std::min(length - done, kPage - a % kPage);
        if (auto it = pages_.find(a / kPage); it != pages_.end()) {
            std::copy_n(it->second.begin() + a % kPage, n, out.begin() + done);
        }
        done += n;
    }
    return out;
}

void SparseMemory::Write(std::uint32_t address, const Bytes& bytes) {
    const std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
    for (std::uint32_t done = 0; done < length;) {
        const std::uint32_t a = address + done;
        const std::uint32_t n = std::min(length - done, kPage - a % kPage);
        auto [it, inserted] = pages_.try_emplace(a / kPage);
        // A new page starts as erased flash, so the bytes around the written range read 0xFF.
        if (inserted) it->second.fill(0xFF);
        std::copy_n(bytes.begin() + done, n, it->second.begin() + a % kPage);
        done += n;
    }
}

void SparseMemory::Erase(std::uint32_t address, std::uint32_t length) {
    for (std::uint32_t done = 0; done < length;) {
        const std::uint32_t a = address + done;
        const std::uint32_t n = std::min(length - done, kPage - a % kPage);
        if (auto it = pages_.find(a / kPage); it != pages_.end()) {
            // A fully covered page is dropped from the map, which reads the same as a page of 0xFF
            // and frees the memory. Pages that were never written are skipped.
            if (n == kPage) {
                pages_.erase(it);
            } else {
                std::fill_n(it->second.begin() + a % kPage, n, 0xFF);
            }
        }
        done += n;
    }
}

// ---- records ---------------------------------------------------------------------------------------

Record MakeWaypoint(std::uint16_t number, const std::string& name, std::int32_t latE7, std::int32_t lonE7,
                    std::int16_t altitudeFeet, std::uint8_t symbol) {
    Record r{};
    PutLe16(&r[0], 0x4000);
    PutLe16(&r[2], number);
    // Names are cut to 7 bytes. The rest of the name field stays zero from the value-initialised
    // record.
    std::memcpy(&r[4], name.data(), std::min<std::size_t>(name.size(), 7));
    PutLe32(&r[12], static_cast<std::uint32_t>(latE7));
    PutLe32(&r[16], static_cast<std::uint32_t>(lonE7));
    PutLe16(&r[20], static_cast<std::uint16_t>(altitudeFeet));
    // The same date fields as in MakeTrackPoint (year minus 2000, month, day, hour, minute,
    // second), here fixed at 2024-05-17 09:30:00.
    r[22] = 24;
    r[23] = 5;
    r[24] = 17;
    r[25] = 9;
    r[26] = 30;
    r[27] = 0;
    r[28] = symbol;
    r[30] = 'Z';
    r[31] = '~';
    return r;
}

Record MakeTrackPoint(std::int32_t latE7, std::int32_t lonE7, std::int16_t altitudeFeet, int year, int month, int day,
                      int hour, int minute, int second, std::uint8_t speedUnits, std::uint16_t course) {
    Record r{};
    PutLe16(&r[2], course);
    PutLe32(&r[12], static_cast<std::uint32_t>(latE7));
    PutLe32(&r[16], static_cast<std::uint32_t>(lonE7));
    PutLe16(&r[20], static_cast<std::uint16_t>(altitudeFeet));
    r[22] = static_cast<std::uint8_t>(year - 2000);
    r[23] = static_cast<std::uint8_t>(month);
    r[24] = static_cast<std::uint8_t>(day);
    r[25] = static_cast<std::uint8_t>(hour);
    r[26] = static_cast<std::uint8_t>(minute);
    r[27] = static_cast<std::uint8_t>(second);
    r[29] = speedUnits;
    r[30] = 'Z';
    r[31] = '~';
    return r;
}

std::vector<Record> MakeRoute(std::uint16_t number, const std::string& name, const std::vector<std::uint16_t>& waypoints) {
    // The header record carries 0x2000, the route number and up to 11 name bytes. Each following
    // 0x2010 record holds 14 waypoint numbers.
    std::vector<Record> records(1);
    Record& first = records.front();
    first.fill(0);
    PutLe16(&first[0], 0x2000);
    PutLe16(&first[2], number);
    std::memcpy(&first[4], name.data(), std::min<std::size_t>(name.size(), 11));
    first[30] = '{';
    first[31] = '~';
    for (std::size_t start = 0; start < waypoints.size(); start += 14) {
        Record r{};
        PutLe16(&r[0], 0x2010);
        for (std::size_t i = 0; i < 14; ++i) {
            // Unused slots in the last record are padded with 0xFFFF. For example, 20 waypoints
            // give one full record followed by 6 numbers and 8 pads.
            PutLe16(&r[2 + 2 * i], start + i < waypoints.size() ? waypoints[start + i] : 0xFFFF);
        }
        // Only the last continuation record is marked '}', and earlier ones '|'. A route without
        // waypoints consists of the header record alone.
        r[30] = start + 14 >= waypoints.size() ? '}' : '|';
        r[31] = '~';
        records.push_back(r);
    }
    return records;
}

Bytes Concat(const std::vector<Record>& records) {
    Bytes out;
    for (const Record& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

// ---- the logger ------------------------------------------------------------------------------------

SimulatedLogger::SimulatedLogger() {
    // The thread is started in the body, after every member is initialised. thread_ is declared
    // last, so nothing it uses is constructed after it.
    thread_ = std::thread([this] { Serve(); });
}

SimulatedLogger::~SimulatedLogger() {
    // Serve polls with a 20 ms timeout, so it sees stop_ within about that time and the join does
    // not hang on a quiet port.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void SimulatedLogger::Configure(const std::function<void(LoggerState&, Faults&)>& f) {
    std::lock_guard lock(mutex_);
    f(state_, faults_);
}

LoggerState SimulatedLogger::State() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so a test can inspect it after the lock is released while the thread goes on
    // changing the state.
    return state_;
}

std::vector<ReceivedPacket> SimulatedLogger::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::size_t SimulatedLogger::CountReceived(std::uint8_t type) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(received_.begin(), received_.end(),
                                                  [type](const ReceivedPacket& p) { return p.type == type; }));
}

void SimulatedLogger::Serve() {
    Bytes buffer;
    std::uint8_t chunk[4096];
    while (!stop_) {
        pollfd pfd{pty_.master, POLLIN, 0};
        // A timeout or poll error simply loops, which keeps stop_ checked regularly.
        if (poll(&pfd, 1, 20) <= 0) continue;
        const ssize_t n = read(pty_.master, chunk, sizeof chunk);
        if (n <= 0) {
            // A failed read (for example while no program holds the other end open) is retried
            // after a short pause instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        buffer.insert(buffer.end(), chunk, chunk + n);
        std::uint8_t type = 0;
        Bytes data;
        while (NextPacket(buffer, type, data)) {
            // The lock is held while a packet is handled, including reply delays and writes.
            // Configure, State and Received therefore wait until the reply has been sent.
            std::lock_guard lock(mutex_);
            received_.push_back({type, data});
            HandlePacket(type, data);
        }
    }
}

void SimulatedLogger::WriteAll(const Bytes& bytes) {
    std::size_t done = 0;
    // Gives up after three seconds or on stop, so a reader that never drains the terminal cannot
    // keep the thread or the destructor stuck.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (done < bytes.size() && !stop_ && std::chrono::steady_clock::now() < giveUp) {
        const ssize_t n = write(pty_.master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // Nothing was written, so the loop waits up to 20 ms for room before trying again.
        pollfd pfd{pty_.master, POLLOUT, 0};
        poll(&pfd, 1, 20);
    }
}

namespace {
struct ReplyPlan {
    bool drop = false;
    bool corrupt = false;
    bool stray = false;
};
}  // namespace

void SimulatedLogger::Reply(std::uint8_t request, std::uint8_t type, Bytes data) {
    // Every fault is looked up by the request type, not by the reply type. The replacements apply
    // to every reply, while the stray and corrupt counts are used up one reply at a time.
    if (auto it = faults_.replyData.find(request); it != faults_.replyData.end()) data = it->second;
    if (auto it = faults_.replyType.find(request); it != faults_.replyType.end()) type = it->second;
    if (auto it = faults_.replyDelayMs.find(request); it != faults_.replyDelayMs.end()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(it->second));
    }
    // The unrelated packet goes out first and carries a valid checksum, so the tool must skip it
    // while waiting for the real answer.
    if (Consume(faults_.strayPackets, request)) WriteAll(Frame(kStrayType, {1, 2, 3}, false));
    WriteAll(Frame(type, data, Consume(faults_.corruptReplies, request)));
}

void SimulatedLogger::HandlePacket(std::uint8_t type, const Bytes& data) {
    if (faults_.silent) return;
    // Old firmware ignores everything except 0xF0, which it acknowledges with 0x0C.
    if (faults_.oldFirmware) {
        if (type == 0xF0) Reply(type, 0x0C, {});
        return;
    }
    // A request whose reply is to be lost is treated as lost as a whole: the logger does nothing.
    // Acknowledgements and data packets are no requests; a data packet belongs to the announcement
    // before it, which made the decision.
    const bool isRequest = type != 0x0C && type != 0x00 && type != 0x03;
    // answerFirst is used up before dropReplies is touched. With answerFirst[0x14]=2 and
    // dropReplies[0x14]=1, the first two 0x14 requests are answered, the third is dropped and the
    // fourth is answered again.
    if (isRequest && !Consume(faults_.answerFirst, type) && Consume(faults_.dropReplies, type)) {
        // Clearing the pending announcement makes the data packet that follows a dropped 0x16 or
        // 0x31 be ignored as well.
        pendingDataFor_ = 0;
        return;
    }
    LoggerState& s = state_;
    switch (type) {
        case 0xD6: Reply(type, 0x0C, {}); break;
        case 0xFE: {
            Bytes text(s.firmware.begin(), s.firmware.end());
            text.push_back(0);
            Reply(type, 0x03, text);
            break;
        }
        case 0x20: {
            // 32-byte information block: waypoint count, route count, track flag, track address,
            // serial number, track point count, version, then up to 15 bytes of user name.
            Bytes r(32, 0);
            PutLe16(&r[0], static_cast<std::uint16_t>(s.waypoints.size()));
            r[2] = static_cast<std::uint8_t>(s.routes.size());
            r[3] = s.trackDataFlag;
            PutLe32(&r[4], s.trackAddress);
            PutLe32(&r[8], s.serialNumber);
            PutLe16(&r[12], s.trackPointCount);
            PutLe16(&r[14], s.version);
            std::memcpy(&r[16], s.userName.data(), std::min<std::size_t>(s.userName.size(), 15));
            Reply(type, 0x03, r);
            break;
        }
        case 0x1C: {
            Bytes r(16, 0);
            PutLe32(&r[0], s.loggerStart);
            PutLe32(&r[4], s.loggerSize);
            PutLe32(&r[8], s.readPosition);
            PutLe32(&r[12], s.writePosition);
            Reply(type, 0x03, r);
            break;
        }
        case 0x14: Reply(type, 0x03, s.memory.Read(Le32At(data, 0), Le16At(data, 4))); break;
        case 0x11: {
            const std::uint32_t address = Le32At(data, 0);
            s.memory.Erase(address, kSector);
            // Erasing the sector that holds the track address also empties the track point count.
            if (s.trackAddress >= address && s.trackAddress < address + kSector) s.trackPointCount = 0;
            Reply(type, 0xF3, {});
            break;
        }
        case 0x16:
        case 0x31:
            // These requests are only answered after the following 0x03 data packet. The
            // announcement is kept until then.
            pendingDataFor_ = type;
            pendingRequest_ = data;
            break;
        case 0x03:
            if (pendingDataFor_ == 0x16) {
                // Only as many bytes as the announcement gave as length are written. A shorter
                // data packet writes only what it holds.
                Bytes chunk(data.begin(), data.begin() + std::min<std::size_t>(data.size(), Le16At(pendingRequest_, 4)));
                s.memory.Write(Le32At(pendingRequest_, 0), chunk);
                Reply(0x16, 0xF3, {});
            } else if (pendingDataFor_ == 0x31) {
                // Only whole 32-byte records are stored, and a trailing remainder is ignored.
                for (std::size_t at = 0; at + 32 <= data.size(); at += 32) {
                    Record r;
                    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), 32, r.begin());
                    s.waypoints.push_back(r);
                }
                // Both replies fall under the faults for 0x31. For example, corruptReplies[0x31]=1
                // corrupts only the acknowledgement.
                Reply(0x31, 0x0C, {});
                Reply(0x31, 0x03, {0x01});
            }
            // A 0x03 packet arriving without an announcement is ignored. After any data packet, a
            // further one is ignored too.
            pendingDataFor_ = 0;
            break;
        case 0x24: {
            const std::uint32_t index = Le32At(data, 0);
            // An index past the last route gets a reply with empty data, not silence.
            Reply(type, 0x03, index < s.routes.size() ? Concat(s.routes[index]) : Bytes());
            break;
        }
        case 0x28: {
            const std::uint32_t first = Le32At(data, 0);
            const std::uint32_t count = Le16At(data, 4);
            std::vector<Record> part;
            // The range is clipped to the stored waypoints, so asking beyond the end returns fewer
            // records, or none.
            for (std::uint32_t i = first; i < first + count && i < s.waypoints.size(); ++i) part.push_back(s.waypoints[i]);
            Reply(type, 0x03, Concat(part));
            break;
        }
        case 0x32: {
            std::vector<Record> route;
            for (std::size_t at = 0; at + 32 <= data.size(); at += 32) {
                Record r;
                std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), 32, r.begin());
                route.push_back(r);
            }
            s.routes.push_back(route);
            Reply(type, 0x0C, {});
            Reply(type, 0x03, {0x01});
            break;
        }
        case 0x35: s.routes.clear(); Reply(type, 0x0C, {}); break;
        case 0x37: s.waypoints.clear(); Reply(type, 0x0C, {}); break;
        case 0x42: {
            Bytes name(s.userName.begin(), s.userName.end());
            name.push_back(0);
            Reply(type, 0x03, name);
            break;
        }
        // The name is stored byte for byte as sent, including any terminator in the data.
        case 0x43: s.userName.assign(data.begin(), data.end()); Reply(type, 0x0C, {}); break;
        case 0x44: Reply(type, 0x03, s.settings); break;
        case 0x45: s.settings = data; Reply(type, 0x0C, {}); break;
        case 0x46: ++s.settingsResets; Reply(type, 0x0C, {}); break;
        case 0x47: s.secondSettings = data; Reply(type, 0x0C, {}); break;
        case 0x48: Reply(type, 0x03, s.speedHistoryBinary); break;
        case 0x49: Reply(type, 0x03, Bytes(s.speedHistoryText.begin(), s.speedHistoryText.end())); break;
        case 0x50: Reply(type, 0x03, s.sbpHeader); break;
        case 0x51: ++s.speedMaxClears; Reply(type, 0x0C, {}); break;
        case 0x52: ++s.speedMaxAvgClears; Reply(type, 0x0C, {}); break;
        case 0x55: Reply(type, 0x0C, {}); break;
        default: break;  // acknowledgements, the end of a restore and unknown commands get no answer
    }
}

}  // namespace orvosim
