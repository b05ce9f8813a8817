#pragma once

#include <chrono>

namespace velarun {

// How long the MTK exchanges wait. The loggers need these times; tests shorten them.
struct MtkTimings {
    std::chrono::milliseconds reply{2000};       // an awaited reply
    std::chrono::milliseconds dataLine{1000};    // one line of a memory read
    std::chrono::milliseconds eraseWait{30000};  // the erase command, whose reply is not awaited
    std::chrono::milliseconds shortPause{500};   // between a setting and its follow-up
    std::chrono::milliseconds settlePause{1000}; // before a changed setting is read back
    std::chrono::milliseconds erasePause{2000};  // between the steps of the erase sequence
    std::chrono::milliseconds eraseSettle{10000};// after the erase command
};

}  // namespace velarun
