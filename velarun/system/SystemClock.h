#pragma once

#include "velarun/platform/Clock.h"

namespace velarun {

// Wall time from the steady clock, processor time of this process.
class SystemClock : public Clock {
public:
    double wallSeconds() override;
    double processSeconds() override;
};

}  // namespace velarun
