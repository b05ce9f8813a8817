#pragma once

#include "velarun/model/Session.h"
#include "velarun/ui/plots/PlotState.h"

namespace velarun {

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct GeoPoint {
    double latitude = 0.0;
    double longitude = 0.0;
};

// The metric map of the track plot: north up, one scale for both axes, the bounds of the
// analysed points fitted into the plot and then zoomed and shifted.
class TrackProjection {
public:
    TrackProjection(const AnalysisExtent& extent, const TrackPlotState& state, int width, int height);

    // Pixels per metre.
    double scale() const { return scale_; }
    double metresPerDegreeLongitude() const { return mLon_; }
    double metresPerDegreeLatitude() const { return mLat_; }
    // Scale of the fitted map before any zoom (pixels per metre).
    double fittedScale() const { return fitted_; }
    // The bounds span an area (neither extent is empty).
    bool boundsValid() const { return valid_; }

    PixelPoint toPixel(double latitude, double longitude) const;
    // Without truncation: for lines and shapes drawn at sub-pixel precision.
    double pixelX(double longitude) const { return ((longitude - minLon_) * mLon_ + shiftX_) * scale_; }
    double pixelY(double latitude) const { return ((maxLat_ - latitude) * mLat_ + shiftY_) * scale_; }
    GeoPoint toGeo(double x, double y) const;
    // Metres east of the west bound and south of the north bound of a pixel.
    double eastMetres(double x) const { return x / scale_ - shiftX_; }
    double southMetres(double y) const { return y / scale_ - shiftY_; }

private:
    double minLon_, maxLat_, mLon_, mLat_, shiftX_, shiftY_;
    double fitted_ = 0.0;
    double scale_ = 0.0;
    bool valid_ = false;
};

// The bounds the map fits: those of the analysed points, or of the waypoints when the session
// has fewer than 2 points (the plot then shows the waypoints alone).
AnalysisExtent trackPlotExtent(const Session& session);

// Zoom of the map ("+", "-", the wheel, Ctrl-drag, and the picture keys on imageZoom): the
// factor changes by 1.2 (1.01 when fine) within its limits, and the shift moves so that the
// middle of the plot stays in place.
void ZoomPlot(TrackPlotState& state, const AnalysisExtent& extent, int width, int height, bool zoomIn, bool fine,
              bool imageFactor);

}  // namespace velarun
