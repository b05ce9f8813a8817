/*
 * Plays a unit on the far side of a connection, over a serial pseudo-terminal and over USB pipes
 * held in memory. Unit::Answer turns one request into a list of reply frames, and both transports
 * share it. SerialReceiver runs a thread that reads the terminal, cuts frames out with NextFrame,
 * acknowledges each and sends the replies one at a time, each waiting for the host's
 * acknowledgement. UsbReceiver answers each write at once by queueing packets that readInterrupt
 * and readBulk hand out one transfer per call. The faults in `unit.faults` make the unit go quiet,
 * stop after some replies, or drop frames without acknowledging them.
 */
#include "support/GarminSimulator.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace garminsim {

namespace {

// A frame starts with DLE and ends with DLE ETX. A DLE inside the length, data or checksum is sent
// twice.
constexpr std::uint8_t kDle = 0x10;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::uint16_t kAckId = 6;
constexpr std::uint16_t kCommandId = 10;

void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Sends the float's bit pattern unchanged, low byte first.
void PutFloat(Bytes& b, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    Put32(b, v);
}
void PutText(Bytes& b, const std::string& text) {
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
}
// Overwrites four bytes in place, so `b` must already hold at + 4 bytes.
void Place32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Type 304 ends with a distance and three fixed bytes. Other types end with the depth, with a
// temperature as well for 302, and then the new-track flag.
Bytes PointData(const LogEntry& e, int type) {
    Bytes b;
    Put32(b, static_cast<std::uint32_t>(e.latitude));
    Put32(b, static_cast<std::uint32_t>(e.longitude));
    Put32(b, e.seconds);
    PutFloat(b, e.altitude);
    if (type == 304) {
        PutFloat(b, 1234.5f);  // distance
        b.insert(b.end(), {0, 0xFF, 0});
        return b;
    }
    PutFloat(b, 1.0e25f);  // no depth
    if (type == 302) PutFloat(b, 1.0e25f);  // no temperature
    b.push_back(e.newTrack ? 1 : 0);
    return b;
}

Bytes HeaderData(const LogEntry& e, bool indexed) {
    Bytes b;
    if (indexed) {
        Put16(b, e.index);
        return b;
    }
    b.push_back(1);     // displayed
    b.push_back(0xFF);  // default colour
    PutText(b, e.name);
    return b;
}

// The fixed part is zero-filled up to where the name begins: 48 bytes for type 108, 52 for 109, 62
// for any other type. The name and a comment follow as NUL-terminated strings.
Bytes WaypointData(const StoredWaypoint& w, int type) {
    const std::size_t nameAt = type == 108 ? 48 : type == 109 ? 52 : 62;
    Bytes b(nameAt, 0);
    b[4] = 0x12;  // symbol
    Place32(b, 24, static_cast<std::uint32_t>(w.latitude));
    Place32(b, 28, static_cast<std::uint32_t>(w.longitude));
    std::uint32_t altitude;
    std::memcpy(&altitude, &w.altitude, 4);
    Place32(b, 32, altitude);
    PutText(b, w.name);
    PutText(b, "a comment");
    return b;
}

Bytes SerialFrame(std::uint16_t id, const Bytes& data) {
    Bytes frame{kDle, static_cast<std::uint8_t>(id)};
    // The checksum makes id + size + data + checksum come to zero mod 256. For id 10 and data {6,
    // 0}, sum = 18 and the checksum is 238, giving 10 0A 02 06 00 EE 10 03. The id byte is never
    // doubled.
    std::uint8_t sum = static_cast<std::uint8_t>(id + data.size());
    auto stuffed = [&frame](std::uint8_t byte) {
        frame.push_back(byte);
        if (byte == kDle) frame.push_back(kDle);
    };
    stuffed(static_cast<std::uint8_t>(data.size()));
    for (std::uint8_t byte : data) {
        sum = static_cast<std::uint8_t>(sum + byte);
        stuffed(byte);
    }
    stuffed(static_cast<std::uint8_t>(0x100 - sum));
    frame.push_back(kDle);
    frame.push_back(kEtx);
    return frame;
}

// Takes one whole frame off the front of the buffer (bytes before a frame are dropped).
bool NextFrame(Bytes& buffer, std::uint16_t& id, Bytes& data) {
    // Frames whose length byte doesn't match the body are removed and the loop looks for the next
    // one. Only a buffer with no complete frame left returns false.
    for (;;) {
        const auto start = std::find(buffer.begin(), buffer.end(), kDle);
        buffer.erase(buffer.begin(), start);
        if (buffer.size() < 2) return false;
        Bytes body;
        std::size_t i = 2;
        bool ended = false;
        for (; i < buffer.size(); ++i) {
            if (buffer[i] != kDle) {
                body.push_back(buffer[i]);
                continue;
            }
            // A DLE as the last byte read may begin DLE ETX, so the partial frame stays for the
            // next read.
            if (i + 1 >= buffer.size()) return false;
            if (buffer[i + 1] == kEtx) {
                ended = true;
                i += 2;
                break;
            }
            body.push_back(kDle);
            ++i;
        }
        if (!ended) return false;
        id = buffer[1];
        // For body {02, 06, 00, EE}, 4 = 2 + 2, so the data is {6, 0}. The checksum byte is
        // dropped unread.
        const bool whole = !body.empty() && body.size() == static_cast<std::size_t>(body[0]) + 2;
        data = whole ? Bytes(body.begin() + 1, body.end() - 1) : Bytes{};
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(i));
        if (whole) return true;
    }
}

}  // namespace

LogEntry Header(const std::string& name) {
    LogEntry e;
    e.header = true;
    e.name = name;
    return e;
}

LogEntry IndexHeader(std::uint16_t index) {
    LogEntry e;
    e.header = true;
    e.index = index;
    return e;
}

LogEntry Point(std::int32_t latitude, std::int32_t longitude, std::uint32_t seconds, float altitude, bool newTrack) {
    LogEntry e;
    e.latitude = latitude;
    e.longitude = longitude;
    e.seconds = seconds;
    e.altitude = altitude;
    e.newTrack = newTrack;
    return e;
}

// A silent unit returns nothing. Request 254 gets two replies, 255 with the product fields and 253
// with the protocol list. Any other request id, or a command with fewer than two bytes, gets none.
// Each command is logged in `commands`, even one with no reply.
std::vector<Unit::Reply> Unit::Answer(std::uint16_t id, const Bytes& data) {
    if (faults.silent) return {};
    std::vector<Reply> replies;
    if (id == 254) {
        Bytes product;
        Put16(product, state.productId);
        Put16(product, static_cast<std::uint16_t>(state.software));
        PutText(product, state.description);
        Bytes protocols;
        for (const auto& [tag, number] : state.protocols) {
            protocols.push_back(static_cast<std::uint8_t>(tag));
            Put16(protocols, number);
        }
        return {{255, product}, {253, protocols}};
    }
    if (id != kCommandId || data.size() < 2) return {};
    const std::uint16_t command = static_cast<std::uint16_t>(data[0] | data[1] << 8);
    commands.push_back(command);
    if (command == 6) {
        // Header entries carry only an index when the protocol list holds D311; otherwise they
        // carry a name.
        const bool indexed = std::any_of(state.protocols.begin(), state.protocols.end(),
                                         [](const auto& p) { return p.first == 'D' && p.second == 311; });
        int points = 0;
        for (const LogEntry& e : state.trackLog) points += e.header ? 0 : 1;
        Bytes count;
        // By default only point entries are counted: two headers and three points announce 3. A
        // non-negative announcedPoints replaces the count.
        Put16(count, static_cast<std::uint16_t>(state.announcedPoints >= 0 ? state.announcedPoints : points));
        replies.push_back({27, count});
        for (const LogEntry& e : state.trackLog)
            replies.push_back(e.header ? Reply{99, HeaderData(e, indexed)} : Reply{34, PointData(e, state.trackPointType)});
        replies.push_back({12, {6, 0}});
    } else if (command == 7) {
        Bytes count;
        const int announced = state.announcedWaypoints >= 0 ? state.announcedWaypoints
                                                            : static_cast<int>(state.waypoints.size());
        Put16(count, static_cast<std::uint16_t>(announced));
        replies.push_back({27, count});
        for (const StoredWaypoint& w : state.waypoints) replies.push_back({35, WaypointData(w, state.waypointType)});
        replies.push_back({12, {7, 0}});
    }
    // With silentAfter 2, a track transfer sends only the count and the first entry.
    if (faults.silentAfter >= 0 && replies.size() > static_cast<std::size_t>(faults.silentAfter))
        replies.resize(static_cast<std::size_t>(faults.silentAfter));
    return replies;
}

// ---- serial ---------------------------------------------------------------------------------

SerialReceiver::SerialReceiver() {
    thread_ = std::thread([this] { Serve(); });
}

SerialReceiver::~SerialReceiver() {
    // Serve and WriteAll check stop_ on every pass, and poll waits at most 20 ms, so the join
    // doesn't hang.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void SerialReceiver::Serve() {
    Bytes buffer;
    std::uint8_t chunk[1024];
    while (!stop_) {
        pollfd pfd{pty_.master, POLLIN, 0};
        if (poll(&pfd, 1, 20) <= 0) continue;
        const ssize_t n = read(pty_.master, chunk, sizeof chunk);
        // A failed or empty read waits 5 ms rather than spinning.
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        buffer.insert(buffer.end(), chunk, chunk + n);
        std::uint16_t id = 0;
        Bytes data;
        while (NextFrame(buffer, id, data)) {
            std::lock_guard lock(mutex_);
            Handle(id, data);
        }
    }
}

// An acknowledgement releases the front reply only when its first byte matches that reply's id;
// the next reply goes out then. A lostAcks count for an id swallows that many of its frames with
// no acknowledgement or answer. Every other frame is acknowledged before its replies are queued.
void SerialReceiver::Handle(std::uint16_t id, const Bytes& data) {
    if (unit_.faults.silent) return;
    if (id == kAckId) {
        ++acksReceived_;
        if (awaitingAck_ && !outgoing_.empty() && !data.empty() && data[0] == outgoing_.front().id) {
            outgoing_.pop_front();
            awaitingAck_ = false;
            SendNext();
        }
        return;
    }
    if (auto lost = unit_.faults.lostAcks.find(id); lost != unit_.faults.lostAcks.end() && lost->second > 0) {
        --lost->second;
        return;
    }
    WriteAll(SerialFrame(kAckId, {static_cast<std::uint8_t>(id), 0}));
    for (Unit::Reply& reply : unit_.Answer(id, data)) outgoing_.push_back(std::move(reply));
    SendNext();
}

void SerialReceiver::SendNext() {
    // Only one reply is in flight at a time until the host acknowledges it.
    if (awaitingAck_ || outgoing_.empty()) return;
    WriteAll(SerialFrame(outgoing_.front().id, outgoing_.front().data));
    awaitingAck_ = true;
}

void SerialReceiver::WriteAll(const Bytes& bytes) {
    std::size_t done = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Keeps going after partial writes. When nothing can be written it waits up to 20 ms for room,
    // and it gives up after 3 s or on stop.
    while (done < bytes.size() && !stop_ && std::chrono::steady_clock::now() < giveUp) {
        const ssize_t n = write(pty_.master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        pollfd pfd{pty_.master, POLLOUT, 0};
        poll(&pfd, 1, 20);
    }
}

// ---- USB ------------------------------------------------------------------------------------

long UsbReceiver::Take(std::deque<Bytes>& queue, std::span<std::uint8_t> buffer) {
    // Each call takes one queued transfer. A transfer longer than the buffer is cut short and the
    // rest is lost; an empty queue gives 0.
    if (queue.empty()) return 0;
    Bytes transfer = std::move(queue.front());
    queue.pop_front();
    const std::size_t count = std::min(transfer.size(), buffer.size());
    std::copy(transfer.begin(), transfer.begin() + static_cast<long>(count), buffer.begin());
    return static_cast<long>(count);
}

// The timeout is ignored, so an empty queue returns at once.
long UsbReceiver::readInterrupt(std::span<std::uint8_t> buffer, std::chrono::milliseconds) {
    return Take(interrupt_, buffer);
}

long UsbReceiver::readBulk(std::span<std::uint8_t> buffer, std::chrono::milliseconds) { return Take(bulk_, buffer); }

void UsbReceiver::Queue(std::uint8_t type, std::uint16_t id, const Bytes& data) {
    // The 12-byte packet header holds the type, three zero bytes, the 16-bit id, two zero bytes
    // and the 32-bit data length.
    Bytes packet{type, 0, 0, 0};
    Put16(packet, id);
    packet.insert(packet.end(), {0, 0});
    Put32(packet, static_cast<std::uint32_t>(data.size()));
    packet.insert(packet.end(), data.begin(), data.end());
    if (type == 20 && !applicationOnInterrupt) {
        bulk_.push_back(packet);
        return;
    }
    // The interrupt pipe carries 64 bytes a transfer; a whole last piece is followed by an
    // empty one.
    for (std::size_t at = 0; at < packet.size(); at += 64)
        interrupt_.push_back(Bytes(packet.begin() + static_cast<long>(at),
                                   packet.begin() + static_cast<long>(std::min(packet.size(), at + 64))));
    // A 52-byte payload makes a 64-byte packet: one full piece and then an empty one. A 70-byte
    // packet gives pieces of 64 and 6 bytes.
    if (packet.size() % 64 == 0) interrupt_.push_back({});
}

bool UsbReceiver::write(std::span<const std::uint8_t> bytes) {
    writes.emplace_back(bytes.begin(), bytes.end());
    // Every write is recorded first. Writes shorter than a packet header, or to a silent unit, get
    // no answer.
    if (bytes.size() < 12 || unit.faults.silent) return true;
    const std::uint8_t type = bytes[0];
    const std::uint16_t id = static_cast<std::uint16_t>(bytes[4] | bytes[5] << 8);
    const Bytes data(bytes.begin() + 12, bytes.end());
    if (type == 0 && id == 5) {
        Bytes unitId;
        Put32(unitId, unit.state.unitId);
        Queue(0, 6, unitId);
        return true;
    }
    const std::vector<Unit::Reply> replies = unit.Answer(id, data);
    if (replies.empty()) return true;
    // Replies are preceded by an empty type-0 packet with id 2, unless application packets also go
    // on the interrupt pipe.
    if (!applicationOnInterrupt) Queue(0, 2, {});
    for (const Unit::Reply& reply : replies) Queue(20, reply.id, reply.data);
    return true;
}

}  // namespace garminsim
