#pragma once

#include <QRect>

#include "velarun/ui/plots/PlotInputs.h"

class QPainter;

namespace velarun {

// The speed plot shows something only with 2 points over a positive span.
bool speedPlotHasContent(const Session& session);

// The static part: background, the selected run's span, the time and value grids, the extra
// traces and the speed (or altitude) trace.
void paintSpeedBackground(QPainter& painter, const QRect& area, const PlotInputs& in);
// Drawn over it on every repaint: the highlighted point's time and the time limits.
void paintSpeedOverlay(QPainter& painter, const QRect& area, const PlotInputs& in);
// Both, or the empty plot's text.
void paintSpeedPlot(QPainter& painter, const QRect& area, const PlotInputs& in);

}  // namespace velarun
