#pragma once
// The waits and time-outs of the link. Every value is written in the code as the device needs it
// (milliseconds); a scale below 1 shortens them all so that the tests against the simulated logger
// run quickly. Scaled time-outs never drop below 100 ms, so that a reply still has time to arrive
// on a busy machine.

#include <chrono>

namespace orvosync {

class Timing {
public:
    explicit Timing(double scale = 1.0);

    // How long to wait for a reply the device owes us.
    std::chrono::microseconds Timeout(int milliseconds) const;
    // A pause that paces the device or the display.
    std::chrono::microseconds Pause(int milliseconds) const;
    void Sleep(int milliseconds) const;
    double Scale() const { return scale_; }

private:
    double scale_;
};

// Reads a scale from the text of an environment variable: a number above 0 and at most 1; anything
// else gives 1 (the real timing).
double ParseTimeScale(const char* text);

}  // namespace orvosync
