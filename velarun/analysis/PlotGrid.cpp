/*
 * Sets the plot grid spacing from the analysed extent, using metres per degree at the middle
 * latitude to turn the spans into metres. It does nothing when the automatic grid is off.
 */
#include "velarun/analysis/PlotGrid.h"

#include <algorithm>

namespace velarun {

void chooseGridSpacing(Session& session, const CCruncher& cruncher) {
    if (!session.plotGrid.autoGrid) return;
    const AnalysisExtent& extent = session.results.extent;
    const DegreeLengths scale = cruncher.MetersPerDegree((extent.minLatitude + extent.maxLatitude) / 2);
    // A tenth of twice the larger span: spans of 1200 m and 800 m give 240.
    double e = std::max((extent.maxLongitude - extent.minLongitude) * 2 * scale.longitude,
                        (extent.maxLatitude - extent.minLatitude) * 2 * scale.latitude) /
               10;
    e = std::clamp(e, 1.0, 100000.0);
    struct Step {
        double upTo;
        double spacing;
    };
    // The first step whose upTo reaches e wins: 240 falls under 400 and gets 200 m, and anything
    // above 30000 keeps 100 km.
    constexpr Step kSteps[] = {{3, 1}, {30, 10}, {150, 100}, {400, 200}, {800, 500}, {3000, 1000}, {30000, 10000}};
    double spacing = 100000;
    for (const Step& step : kSteps) {
        if (e <= step.upTo) {
            spacing = step.spacing;
            break;
        }
    }
    session.plotGrid.gridSpacing = spacing;
}

}  // namespace velarun
