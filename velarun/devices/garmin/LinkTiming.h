#pragma once

#include <chrono>

namespace velarun::garmin {

// How long the links wait for a receiver. The protocol itself waits forever; a receiver that
// was switched off or unplugged must not hang the program.
struct LinkTiming {
    std::chrono::milliseconds packetTimeout{5000};  // for one whole packet
    std::chrono::milliseconds ackTimeout{1000};     // for the acknowledgement of a sent packet
    int sendAttempts = 3;                           // a packet whose acknowledgement is lost is sent again
};

}  // namespace velarun::garmin
