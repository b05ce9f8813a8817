#pragma once

namespace velarun {

// Elapsed wall time and processor time, for the timing texts.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double wallSeconds() = 0;
    virtual double processSeconds() = 0;
};

}  // namespace velarun
