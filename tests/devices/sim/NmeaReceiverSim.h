#pragma once
// A simulated GPS receiver streaming NMEA sentences, one every `interval`, with the line's
// byte time at `baud`. On request it sends garbage, cuts sentences short or falls silent.
// It waits for Resume() before it sends anything, so that a test can open its port first.

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "PtyDevice.h"

namespace velarun::sim {

struct NmeaStreamOptions {
    std::chrono::milliseconds interval{0};
    unsigned baud = 0;  // 0: as fast as the terminal takes it
    // Bytes sent before the sentence with this index.
    std::map<std::size_t, std::string> garbageBefore;
    // Sentences sent without their second half and without CR LF.
    std::vector<std::size_t> cut;
    // Falls silent (keeps the line open, sends nothing) before the sentence with this index.
    std::size_t silentFrom = static_cast<std::size_t>(-1);
};

class NmeaReceiverSim : public PtyDevice {
public:
    // Sentences without CR LF.
    NmeaReceiverSim(std::vector<std::string> sentences, NmeaStreamOptions options);
    ~NmeaReceiverSim() override;

    void Resume();
    // Sentences sent so far (cut ones included).
    std::size_t Sent() const { return sent_; }
    bool Finished() const { return finished_; }
    // The bytes of the whole stream as it is sent.
    std::string Stream() const;

protected:
    void Serve() override;

private:
    std::string Piece(std::size_t index) const;

    std::vector<std::string> sentences_;
    NmeaStreamOptions options_;
    std::atomic<bool> resumed_{false};
    std::atomic<std::size_t> sent_{0};
    std::atomic<bool> finished_{false};
};

}  // namespace velarun::sim
