#pragma once

#include <cstdint>

#include "velarun/ui/plots/PlotInputs.h"
#include "velarun/ui/plots/PlotPoints.h"

namespace velarun {

// The axes of the speed-over-time plot for a plot of width × height pixels.
class SpeedPlotAxes {
public:
    SpeedPlotAxes(const PlotInputs& in, int width, int height);

    TimeRange time() const { return time_; }
    bool drawable() const { return time_.endMs > time_.startMs; }
    // Top of the value axis (km/h or metres) and the display divisor of its labels.
    double top() const { return top_; }
    double unit() const { return unit_; }
    // Top without the vertical zoom: what the ramp colours are measured against.
    double rampTop() const { return rampTop_; }

    double x(std::int64_t timeMs) const {
        return static_cast<double>(timeMs - time_.startMs) * (width_ - 1) / static_cast<double>(time_.endMs - time_.startMs) + 0.5;
    }
    double y(double value) const { return height_ - value * (height_ - 1) / top_; }
    // The time under a pixel column, rounded to the millisecond.
    std::int64_t timeAt(double x) const;

private:
    int width_;
    int height_;
    TimeRange time_;
    double top_ = 1.0;
    double unit_ = 1.0;
    double rampTop_ = 1.0;
};

// The time range of the plot: the person's window, the fastest run with "Ovl.", the time limits,
// or the analysed span.
TimeRange speedPlotTimeRange(const PlotInputs& in);

}  // namespace velarun
