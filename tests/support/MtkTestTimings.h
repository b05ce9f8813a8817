#pragma once

#include "velarun/devices/mtk/MtkTimings.h"

namespace velarun::testing {

// The logger's waits, shortened for a simulated logger that answers at once.
inline MtkTimings fastMtkTimings() {
    using std::chrono::milliseconds;
    MtkTimings t;
    t.reply = milliseconds(400);
    t.dataLine = milliseconds(250);
    t.eraseWait = milliseconds(100);
    t.shortPause = milliseconds(5);
    t.settlePause = milliseconds(5);
    t.erasePause = milliseconds(5);
    t.eraseSettle = milliseconds(5);
    return t;
}

}  // namespace velarun::testing
