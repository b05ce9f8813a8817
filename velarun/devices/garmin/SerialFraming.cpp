#include "velarun/devices/garmin/SerialFraming.h"

namespace velarun::garmin {

namespace {

void appendStuffed(Bytes& out, std::uint8_t byte) {
    out.push_back(byte);
    if (byte == kDle) out.push_back(kDle);
}

}  // namespace

Bytes encodeSerialPacket(std::uint16_t id, const Bytes& data) {
    const auto idByte = static_cast<std::uint8_t>(id & 0xFF);
    const auto size = static_cast<std::uint8_t>(data.size());
    unsigned sum = idByte + size;
    Bytes out{kDle, idByte};
    appendStuffed(out, size);
    for (const std::uint8_t byte : data) {
        sum += byte;
        appendStuffed(out, byte);
    }
    appendStuffed(out, static_cast<std::uint8_t>(-sum & 0xFF));
    out.push_back(kDle);
    out.push_back(kEtx);
    return out;
}

void SerialFrameDecoder::reset() {
    state_ = State::Idle;
    body_.clear();
    overflow_ = false;
}

std::optional<Packet> SerialFrameDecoder::push(std::uint8_t byte) {
    switch (state_) {
    case State::Idle:
        if (byte == kDle) state_ = State::Id;
        return std::nullopt;
    case State::Id:
        // DLE DLE or DLE ETX cannot open a frame: we came in on the tail of one.
        if (byte == kDle || byte == kEtx) {
            state_ = byte == kDle ? State::Id : State::Idle;
            return std::nullopt;
        }
        id_ = byte;
        body_.clear();
        overflow_ = false;
        state_ = State::Body;
        return std::nullopt;
    case State::Body:
        if (byte == kDle) {
            state_ = State::BodyDle;
            return std::nullopt;
        }
        break;
    case State::BodyDle:
        if (byte == kEtx) {
            state_ = State::Idle;
            // size, data, checksum: at least the size and the checksum.
            if (overflow_ || body_.size() < 2) return std::nullopt;
            const std::size_t available = body_.size() - 2;
            const std::size_t size = std::min<std::size_t>(body_[0], available);
            Packet packet{kApplicationLayer, id_, Bytes(body_.begin() + 1, body_.begin() + 1 + static_cast<long>(size))};
            return packet;
        }
        if (byte != kDle) {
            // A lone DLE inside a frame: the frame was broken, and this DLE starts the next one.
            id_ = byte;
            body_.clear();
            overflow_ = false;
            state_ = State::Body;
            return std::nullopt;
        }
        state_ = State::Body;
        break;
    }
    if (body_.size() < kSerialReceiveBuffer)
        body_.push_back(byte);
    else
        overflow_ = true;
    return std::nullopt;
}

}  // namespace velarun::garmin
