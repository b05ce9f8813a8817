#pragma once

#include <span>

#include <QRect>

#include "velarun/ui/plots/PlotColours.h"
#include "velarun/ui/plots/PlotInputs.h"
#include "velarun/ui/plots/TrackPlotLayer.h"

class QPainter;

namespace velarun {

// The track plot shows something only with 2 points or 2 waypoints.
bool trackPlotHasContent(const Session& session);

// The static part: background colour, picture, frame, grid and the track. `area` may start
// anywhere; everything is drawn relative to its top-left corner.
void paintTrackBackground(QPainter& painter, const QRect& area, const PlotInputs& in);

// Drawn over the background on every repaint: the selected run, the satellites and the speed of
// the highlighted point, the waypoints, then the layers in order.
void paintTrackOverlay(QPainter& painter, const QRect& area, const PlotInputs& in,
                       std::span<TrackPlotLayer* const> layers = {});

// Both, or the empty plot's text.
void paintTrackPlot(QPainter& painter, const QRect& area, const PlotInputs& in,
                    std::span<TrackPlotLayer* const> layers = {});

// Fills with the background colour and writes the text in the middle.
void paintEmptyPlot(QPainter& painter, const QRect& area, BgrColour background, const char* text);

}  // namespace velarun
