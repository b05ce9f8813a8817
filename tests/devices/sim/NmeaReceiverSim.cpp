/*
 * Streams a fixed list of sentences from the device thread, shaped by the options: garbage before
 * chosen sentences, cut sentences, a byte-time delay, and a point after which nothing more is
 * sent. Piece builds the bytes for one sentence and is used by both Serve and Stream. As a result,
 * Stream matches what Serve writes unless stopping ends the stream early.
 */
#include "NmeaReceiverSim.h"

#include <algorithm>

namespace velarun::sim {

NmeaReceiverSim::NmeaReceiverSim(std::vector<std::string> sentences, NmeaStreamOptions options)
    : sentences_(std::move(sentences)), options_(std::move(options)) {
    // Started last so that Serve never sees unset members.
    Start();
}

NmeaReceiverSim::~NmeaReceiverSim() { Vanish(); }

void NmeaReceiverSim::Resume() { resumed_ = true; }

std::string NmeaReceiverSim::Piece(std::size_t index) const {
    std::string piece;
    if (const auto garbage = options_.garbageBefore.find(index); garbage != options_.garbageBefore.end()) {
        piece = garbage->second;
    }
    const std::string& sentence = sentences_[index];
    const bool cut = std::find(options_.cut.begin(), options_.cut.end(), index) != options_.cut.end();
    // A cut sentence keeps its first half, rounded down, with no CR LF: 11 characters keep 5,
    // which run straight into the next piece.
    return piece + (cut ? sentence.substr(0, sentence.size() / 2) : sentence + "\r\n");
}

std::string NmeaReceiverSim::Stream() const {
    std::string stream;
    for (std::size_t i = 0; i < sentences_.size() && i < options_.silentFrom; ++i) stream += Piece(i);
    return stream;
}

void NmeaReceiverSim::Serve() {
    while (!Stopping() && !resumed_) Sleep(std::chrono::milliseconds(5));
    for (std::size_t i = 0; i < sentences_.size() && !Stopping(); ++i) {
        if (i >= options_.silentFrom) break;
        const std::string piece = Piece(i);
        WriteAll(piece);
        if (options_.baud > 0) {
            // Ten bit times per byte: at 4800 baud, a 70-byte piece waits 70*10*1000/4800 = 145
            // ms.
            Sleep(std::chrono::milliseconds(piece.size() * 10 * 1000 / options_.baud));
        }
        ++sent_;
        Sleep(options_.interval);
    }
    // This is also reached when the loop ended because the device was stopping.
    finished_ = true;
    // Silent from here on: keep the line open until the test ends.
    while (!Stopping()) {
        ReadSome(std::chrono::milliseconds(20));
    }
}

}  // namespace velarun::sim
