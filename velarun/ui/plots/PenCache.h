#pragma once

#include <unordered_map>

#include <QPen>

#include "velarun/ui/plots/PlotColours.h"

namespace velarun {

// Pens of one width made once per colour: a long track changes colour at almost every point,
// and making a pen each time would cost more than drawing the line.
class PenCache {
public:
    explicit PenCache(int width) : width_(width) {}
    const QPen& forColour(BgrColour colour) {
        const auto it = pens_.find(colour);
        if (it != pens_.end()) return it->second;
        QPen pen(toQColor(colour));
        pen.setWidth(width_);
        return pens_.emplace(colour, pen).first->second;
    }

private:
    int width_;
    std::unordered_map<BgrColour, QPen> pens_;
};

}  // namespace velarun
