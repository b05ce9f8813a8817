/*
 * Registers a background picture against the track plot and stores the result.
 * RegisterBackgroundImage works out the ground position and width from the plot's scale and shift,
 * and StoreImageRegistration sets them on the session and writes them to the picture's coordinate
 * file. Any failure to write sets the width to 0.
 */
#include <algorithm>
#include <cmath>

#include "velarun/analysis/CCruncher.h"
#include "velarun/export/BackgroundImages.h"
#include "velarun/export/CoordinateFile.h"
#include "velarun/export/ExportTexts.h"
#include "velarun/model/Format.h"

namespace velarun {

namespace texts = export_texts;

void StoreImageRegistration(Session& session, double lonLeft, double latTop, double widthMeters, UserInterface& ui) {
    BackgroundImage& image = session.background;
    image.imageLonLeft = lonLeft;
    image.imageLatTop = latTop;
    image.imageWidthMeters = widthMeters;
    // Without a picture path the registration is kept only in the session.
    if (image.imagePath.empty()) return;
    const std::string path = coordinateFilePath(image.imagePath);
    switch (writeCoordinateFile(path, {lonLeft, latTop, widthMeters})) {
        case CoordinateWrite::Written: return;
        case CoordinateWrite::CannotOpen:
            ui.showMessage(format(texts::kCannotOpenCoordinateFile, path.c_str()));
            break;
        case CoordinateWrite::CannotWrite:
            ui.showMessage(format(texts::kCannotWriteCoordinateFile, path.c_str()));
            break;
    }
    image.imageWidthMeters = 0.0;
}

void RegisterBackgroundImage(Session& session, const TrackPlotPlacement& plot, UserInterface& ui) {
    BackgroundImage& image = session.background;
    // A picture that is already registered is unregistered here, so Ctrl+F toggles the state.
    // Fewer than two points give the plot no extent to measure.
    if (!image.picture || image.isRegistered() || session.pointCount() < 2) {
        image.imageWidthMeters = 0.0;
        return;
    }
    const AnalysisExtent& e = session.results.extent;
    const DegreeLengths m = CCruncher().MetersPerDegree((e.minLatitude + e.maxLatitude) / 2);
    // The plot's pixels per metre across: 801 pixels over 0.01 degrees at 70000 m per degree give
    // 800 / 700 ≈ 1.14.
    const double sx = (plot.widthPixels - 1) / ((e.maxLongitude - e.minLongitude) * m.longitude);
    const double sy = (plot.heightPixels - 1) / ((e.maxLatitude - e.minLatitude) * m.latitude);
    // Pixels per metre of the plot without the picture's own zoom: one picture pixel is 1/d m.
    const double d = std::min(sx, sy) * plot.trackZoom;
    // A track without extent (or a plot without pixels) gives no scale to register with.
    if (!std::isfinite(d) || !(d > 0.0)) {
        image.imageWidthMeters = 0.0;
        return;
    }
    // The shifts in metres become degrees, and latitude gains because a downward shift moves the
    // top edge north. A 1000-pixel picture at d = 2 gives a width of 500 m.
    StoreImageRegistration(session, e.minLongitude - plot.trackShiftX / m.longitude,
                           e.maxLatitude + plot.trackShiftY / m.latitude, image.picture->widthPixels() / d, ui);
}

}  // namespace velarun
