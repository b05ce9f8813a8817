#pragma once

#include <QRect>

#include "velarun/model/Session.h"
#include "velarun/ui/plots/PolarData.h"

class QPainter;

namespace velarun {

// The speed polar diagram: rings every 10 display units, the compass axes (turned so that the
// wind points up unless north is up), a curve per segment, the current velocity and the wind.
void paintSpeedPolar(QPainter& painter, const QRect& area, const PolarData& data, double unitFactor, bool northUp);

// Where the satellites stood in the sky during the selected points, the current point's on top.
void paintSatellitePolar(QPainter& painter, const QRect& area, const Session& session);
// When each satellite was in view: one row per PRN against time.
void paintSatelliteTime(QPainter& painter, const QRect& area, const Session& session);

}  // namespace velarun
