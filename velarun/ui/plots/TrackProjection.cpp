/*
 * Builds the north-up metric map of the track plot and zooms it. The constructor fits the extent
 * into the plot at one scale for both axes, with metres per degree taken at the middle latitude,
 * then multiplies in both zoom factors. The pixel and geographic conversions invert each other
 * through the same scale and shift. trackPlotExtent picks the bounds to fit, and ZoomPlot changes
 * one zoom factor and moves the shift so the next projection keeps the plot's middle in place.
 */
#include "velarun/ui/plots/TrackProjection.h"

#include <algorithm>
#include <cmath>

#include "velarun/analysis/CCruncher.h"

namespace velarun {

TrackProjection::TrackProjection(const AnalysisExtent& extent, const TrackPlotState& state, int width, int height)
    : minLon_(extent.minLongitude), maxLat_(extent.maxLatitude), shiftX_(state.trackShiftX),
      shiftY_(state.trackShiftY) {
    const DegreeLengths m = CCruncher().MetersPerDegree((extent.minLatitude + extent.maxLatitude) / 2);
    mLon_ = m.longitude;
    mLat_ = m.latitude;
    valid_ = extent.maxLongitude > extent.minLongitude && extent.maxLatitude > extent.minLatitude;
    if (!valid_) {
        // Nothing to fit: one metre per pixel keeps the arithmetic finite.
        fitted_ = 1.0;
    } else {
        // The fit uses width-1 and height-1 so the far bound lands on the last pixel. Example: 501
        // pixels across 700 m gives 500/700 ≈ 0.71 px/m; the smaller axis scale wins so the whole
        // extent fits.
        const double sx = (width - 1) / ((extent.maxLongitude - extent.minLongitude) * mLon_);
        const double sy = (height - 1) / ((extent.maxLatitude - extent.minLatitude) * mLat_);
        fitted_ = std::min(sx, sy);
        // Catches zero, negative and NaN, e.g. a plot 1 pixel wide.
        if (!(fitted_ > 0.0)) fitted_ = 1.0;
    }
    scale_ = fitted_ * state.trackZoom * state.imageZoom;
}

PixelPoint TrackProjection::toPixel(double latitude, double longitude) const {
    // Truncated like the integer pixel of the drawing calls; far-off points stay in int range.
    const auto whole = [](double v) { return static_cast<int>(std::clamp(v + 0.5, -1.0e9, 1.0e9)); };
    return {whole(pixelX(longitude)), whole(pixelY(latitude))};
}

GeoPoint TrackProjection::toGeo(double x, double y) const {
    return {maxLat_ - southMetres(y) / mLat_, minLon_ + eastMetres(x) / mLon_};
}

AnalysisExtent trackPlotExtent(const Session& session) {
    // Waypoints bound the map only with fewer than 2 points and at least one waypoint; a single
    // waypoint gives an empty extent, which the projection marks invalid.
    if (session.pointCount() >= 2 || session.waypoints.empty()) return session.results.extent;
    AnalysisExtent extent;
    extent.minLatitude = extent.maxLatitude = session.waypoints.front().latitude;
    extent.minLongitude = extent.maxLongitude = session.waypoints.front().longitude;
    for (const Waypoint& w : session.waypoints) {
        extent.minLatitude = std::min(extent.minLatitude, w.latitude);
        extent.maxLatitude = std::max(extent.maxLatitude, w.latitude);
        extent.minLongitude = std::min(extent.minLongitude, w.longitude);
        extent.maxLongitude = std::max(extent.maxLongitude, w.longitude);
    }
    return extent;
}

void ZoomPlot(TrackPlotState& state, const AnalysisExtent& extent, int width, int height, bool zoomIn, bool fine,
              bool imageFactor) {
    const double before = TrackProjection(extent, state, width, height).scale();
    double& factor = imageFactor ? state.imageZoom : state.trackZoom;
    const double step = fine ? 1.01 : 1.2;
    const double old = factor;
    factor = std::clamp(zoomIn ? factor * step : factor / step, kMinPlotZoom, kMaxPlotZoom);
    const double m = factor / old;
    // Keeps the middle pixel c = (width-1)/2 on the same metre: c/(before·m) - s' = c/before - s.
    // Example: width 501, before 0.5, m 1.2 moves the shift by -83.3 m; a clamped factor gives m 1
    // and no move.
    state.trackShiftX += (width - 1) * (1 - m) / (2 * m * before);
    state.trackShiftY += (height - 1) * (1 - m) / (2 * m * before);
}

}  // namespace velarun
