/*
 * Draws the track plot into a QPainter from the session and plot settings. The background pass
 * fills the colour, scales the visible part of the picture, frames the plot, then draws the grid
 * and track. The overlay pass adds the selected run, the satellite display, the highlighted
 * point's speed, the waypoints and then each layer. Both passes translate to the area's top-left
 * corner, clip to it, build their own TrackProjection from the same inputs and restore the painter
 * when done. They can therefore be called separately, as the widget's paintBackground and
 * paintOverlay do, or in order through paintTrackPlot.
 */
#include "velarun/ui/plots/TrackPlotPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "velarun/analysis/Categories.h"
#include "velarun/model/Format.h"
#include "velarun/model/OneDataSet.h"
#include "velarun/ui/platform/QtImageDecoder.h"
#include "velarun/ui/plots/LineCanvas.h"
#include "velarun/ui/plots/PlotAxes.h"
#include "velarun/ui/plots/PlotPoints.h"
#include "velarun/ui/plots/PlotTexts.h"

namespace velarun {

namespace texts = plot_texts;

namespace {

constexpr double kPi = 3.14159265358979323846;

QPen solidPen(BgrColour colour, int width) {
    QPen pen(toQColor(colour));
    pen.setWidth(width);
    return pen;
}

// Fits the session's track extent into the area's size using the track plot state. The widget
// builds its projection from the same inputs, so pixels and mouse positions agree with what is
// drawn.
TrackProjection projectionFor(const QRect& area, const PlotInputs& in) {
    return TrackProjection(trackPlotExtent(in.session), in.plots.track, area.width(), area.height());
}

void drawPointCircle(QPainter& painter, QPointF at, double radius, BgrColour colour, bool outline) {
    // Where track lines are drawn the circle is an outline, otherwise it is filled. The rim uses
    // whatever pen the painter already holds.
    painter.setBrush(outline ? QBrush(Qt::NoBrush) : QBrush(toQColor(colour)));
    painter.drawEllipse(at, radius, radius);
}

double pointCircleRadius(const PlotInputs& in, const TrackPoint& p, double scale) {
    // With showHdop on, the radius is the point's hdop times the pixel scale; for example, hdop
    // 2.5 at scale 4 gives 10 pixels. Otherwise it is the fixed pointRadius from the track state.
    return in.plots.display.showHdop ? p.hdop * scale : in.plots.track.pointRadius;
}

void drawPicture(QPainter& painter, const QRect& client, const PlotInputs& in, const TrackProjection& projection) {
    const BackgroundImage& background = in.session.background;
    const QImage* image = pictureImage(background.picture.get());
    if (!image || image->isNull()) return;
    QRectF target;
    // A registered picture is placed by its left longitude and top latitude and sized by its width
    // in metres times the projection scale, keeping the image's aspect ratio. An unregistered one
    // sits at the stored pixel offset, scaled by imageZoom.
    if (background.isRegistered()) {
        const double width = projection.scale() * background.imageWidthMeters;
        target = QRectF(projection.pixelX(background.imageLonLeft) + 0.5, projection.pixelY(background.imageLatTop) + 0.5,
                        width, width * image->height() / image->width());
    } else {
        const double zoom = in.plots.track.imageZoom;
        target = QRectF(in.plots.track.imageOffsetX, in.plots.track.imageOffsetY, image->width() * zoom,
                        image->height() * zoom);
    }
    // Only the part in view is scaled: at high zoom the whole picture would be huge.
    const QRectF visible = target.intersected(QRectF(client));
    // The size checks also guard the divisions below.
    if (visible.isEmpty() || target.width() <= 0 || target.height() <= 0) return;
    // These are image pixels per drawn pixel. For example, a 1000-pixel-wide image drawn 4000 wide
    // gives fx 0.25, so a visible part starting 800 pixels into the target starts 200 pixels into
    // the image.
    const double fx = image->width() / target.width();
    const double fy = image->height() / target.height();
    const QRectF source((visible.left() - target.left()) * fx, (visible.top() - target.top()) * fy,
                        visible.width() * fx, visible.height() * fy);
    painter.drawImage(visible, *image, source);
}

void drawGrid(QPainter& painter, int width, int height, const PlotInputs& in, double scale) {
    QPen pen(toQColor(in.app.lineColour));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    const double spacing = in.session.plotGrid.gridSpacing;
    for (int y : trackGridLines(spacing, scale, height - 1)) painter.drawLine(1, y, width - 1, y);
    for (int x : trackGridLines(spacing, scale, width - 1)) painter.drawLine(x, 1, x, height - 1);
}

// Colours each point by its file's palette colour or, when files count as one, by a ramp over
// speed or altitude scaled to rampMaximum.
void drawTrack(QPainter& painter, int projectionWidth, int projectionHeight, const PlotInputs& in,
               const TrackProjection& projection) {
    const Session& session = in.session;
    const DisplaySwitches& display = in.plots.display;
    const bool tracks = session.view.tracks;
    const TimeRange range = trackTimeRange(session);
    const DrawnPoints drawn(in, range);
    const bool byValue = filesCountAsOne(session);
    const double maximum = rampMaximum(in, range);
    const int lineStyle = in.app.lineStyle;
    const bool filters = session.analysis.filtersOn;
    const double scale = projection.scale();
    // The ramp colours are looked up once, not per point.
    std::array<BgrColour, kRampTop + 1> ramp{};
    for (int a = 0; a <= kRampTop; ++a) ramp[static_cast<std::size_t>(a)] = rampColour(lineStyle, a);
    // With point circles the lines must stay in order with them: real lines then.
    LineCanvas canvas(painter, projectionWidth, projectionHeight, lineStyleWidth(lineStyle),
                      !display.showPoints);

    for (const PlotSegment& r : selectedRanges(session)) {
        const BgrColour fileColour = paletteColour(std::max(0, session.fileOfSegment(static_cast<std::size_t>(r.segment))));
        bool havePrevious = false;
        PixelPoint previous;
        double previousSpeed = 0.0;
        // The loop starts at first + 1, so the first point of each selected range is never drawn
        // here.
        for (std::size_t i = r.first + 1; i < r.end; ++i) {
            const TrackPoint& p = session.points[i];
            // A point that is not drawn breaks the line, so the next drawn point starts a new
            // piece instead of joining across the gap.
            if (!drawn(p)) {
                havePrevious = false;
                continue;
            }
            const PixelPoint at = projection.toPixel(p.latitude, p.longitude);
            // A point on the same pixel as the previous one is skipped entirely, so no zero-length
            // line or second circle is drawn; previous keeps the earlier point.
            if (havePrevious && at == previous) continue;
            BgrColour colour = fileColour;
            if (byValue)
                colour = ramp[static_cast<std::size_t>(rampIndex(display.showSpeed ? p.speed : p.altitude, maximum))];
            canvas.setColour(colour);
            if (tracks) {
                // A line is joined only when the previous point was drawn and its speed is not
                // negative. With filters on, a point with status bit 4 set is also not joined.
                const bool join = havePrevious && previousSpeed >= 0.0 && !(filters && (p.status & 4));
                if (join) canvas.line(previous.x, previous.y, at.x, at.y);
            }
            if (display.showPoints) drawPointCircle(painter, QPointF(at.x, at.y), pointCircleRadius(in, p, scale), colour, tracks);
            previous = at;
            previousSpeed = p.speed;
            havePrevious = true;
        }
    }
}

// The segment a point belongs to among the selected ones; -1 when it is in none.
int selectedSegmentOf(const std::vector<PlotSegment>& ranges, std::size_t index) {
    // Ranges are half-open [first, end), and the first match wins.
    for (const PlotSegment& r : ranges)
        if (index >= r.first && index < r.end) return r.segment;
    return -1;
}

// Draws the marked points as a 2-pixel line in the file colour of the first kept point's segment.
// It then adds their circles and, for alpha categories with showHdop on, the alpha radius around
// each point.
void drawSelectedRun(QPainter& painter, const PlotInputs& in, const TrackProjection& projection) {
    const Session& session = in.session;
    if (session.markedPoints.empty()) return;
    const std::vector<PlotSegment> ranges = selectedRanges(session);
    const TimeRange range = trackTimeRange(session);
    const int category = session.analysis.currentCategory;
    const int integration = IntegrationModeFor(session.analysis, category);
    const DisplaySwitches& display = in.plots.display;
    const bool tracks = session.view.tracks;
    const double scale = projection.scale();

    std::vector<std::size_t> run;
    std::size_t n = session.markedPoints.size();
    if (integration > 0 && n > 0) --n;  // the last point only closes the integrated span
    for (std::size_t k = 0; k < n; ++k) {
        const int index = session.markedPoints[k];
        if (index < 0 || static_cast<std::size_t>(index) >= session.pointCount()) continue;
        const TrackPoint& p = session.points[static_cast<std::size_t>(index)];
        // Skips indices that are out of range, have status 0, lie outside the plotted time range
        // or fall in no selected segment. The kept points stay in marked order.
        if (p.status == 0 || !range.contains(p.timeMs)) continue;
        if (selectedSegmentOf(ranges, static_cast<std::size_t>(index)) < 0) continue;
        run.push_back(static_cast<std::size_t>(index));
    }
    if (run.empty()) return;
    const int segment = selectedSegmentOf(ranges, run.front());
    const BgrColour colour = paletteColour(std::max(0, session.fileOfSegment(static_cast<std::size_t>(segment))));
    painter.setPen(solidPen(colour, 2));

    std::vector<QPointF> circles;
    // With device speeds and no integration, the line is a chain of steps built from ground speed
    // and course rather than from positions. The chain starts half a step back, so the first step
    // is centred on the first point; later circles sit at step midpoints.
    if (session.analysis.useDopplerSpeeds && integration == 0) {
        // The path the device speeds describe: each point's step along its course.
        const std::int32_t interval = session.sampleIntervalMs.empty() ? 0 : std::max(0, session.sampleIntervalMs[0]);
        const auto step = [&](std::size_t i) {
            const TrackPoint& p = session.points[i];
            // The step spans the gap to the previous point, or the first sample interval for point
            // 0 or a point with status bit 4. For example, groundSpeed 36 over 1000 ms gives 36 *
            // 1000 / 3600 = 10, which is then times the scale in pixels.
            const double dt = (i == 0 || (p.status & 4)) ? interval
                                                         : static_cast<double>(p.timeMs - session.points[i - 1].timeMs);
            const double pixels = p.groundSpeed * dt / 3600.0 * scale;
            const double c = p.course * kPi / 180.0;
            // Course turns clockwise from up: 0 points to negative y, and 90 points to the right.
            return QPointF(pixels * std::sin(c), -pixels * std::cos(c));
        };
        const TrackPoint& first = session.points[run.front()];
        QPointF at = QPointF(projection.pixelX(first.longitude) + 0.5, projection.pixelY(first.latitude) + 0.5) -
                     step(run.front()) / 2;
        for (std::size_t i : run) {
            const QPointF next = at + step(i);
            painter.drawLine(at, next);
            circles.push_back((at + next) / 2);
            at = next;
        }
    } else {
        QPointF previous;
        for (std::size_t k = 0; k < run.size(); ++k) {
            const PixelPoint px = projection.toPixel(session.points[run[k]].latitude, session.points[run[k]].longitude);
            const QPointF at(px.x, px.y);
            if (k > 0) painter.drawLine(previous, at);
            circles.push_back(at);
            previous = at;
        }
    }
    // Both branches push exactly one circle per run point, so circles[k] belongs to run[k].
    if (display.showPoints) {
        for (std::size_t k = 0; k < run.size(); ++k)
            drawPointCircle(painter, circles[k], pointCircleRadius(in, session.points[run[k]], scale), colour, tracks);
    }
    if (isAlphaCategory(category) && display.showHdop) {
        painter.setPen(solidPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
        // The alpha circles centre on the projected positions even when the line follows device
        // speeds.
        const double radius = session.analysis.alphaRadius * scale;
        for (std::size_t i : run) {
            const PixelPoint px = projection.toPixel(session.points[i].latitude, session.points[i].longitude);
            painter.drawEllipse(QPointF(px.x, px.y), radius, radius);
        }
    }
}

void drawText(QPainter& painter, int x, int baseline, BgrColour colour, const std::string& text) {
    painter.setPen(toQColor(colour));
    painter.drawText(x, baseline, QString::fromStdString(text));
}

// Works on the highlighted point. For sources other than GPX it draws signal bars per satellite in
// view with the fix text to their left. When the point's file has a GSV mask and some slot has a
// position, it also draws a sky plot.
void drawSatellites(QPainter& painter, int width, int height, const PlotInputs& in) {
    const Session& session = in.session;
    const int h = highlightedPoint(session);
    if (h < 0) return;
    const TrackPoint& p = session.points[static_cast<std::size_t>(h)];
    // Without a satellite reference, inView and used stay 0, so no loop below reads sky.
    const SatelliteSlots* sky = p.satelliteRef ? &session.satellites.at(p.satelliteRef) : nullptr;
    // Counts are clamped to kSatelliteSlots, the size of the slot arrays.
    const int inView = sky ? std::clamp(p.satsInView, 0, kSatelliteSlots) : 0;
    const int used = sky ? std::clamp(p.satsUsed, 0, kSatelliteSlots) : 0;
    const auto isUsed = [&](int prn) {
        for (int k = 0; k < used; ++k)
            if (sky->usedPrn[static_cast<std::size_t>(k)] == prn) return true;
        return false;
    };
    constexpr BgrColour kUsed = 0x00B400;
    constexpr BgrColour kUnused = 0x0000FF;
    const QFontMetrics metrics(painter.font());

    bool bars = false;
    // Bars grow leftwards from the right edge, 20 pixels each, so left ends at the last bar's left
    // edge, where the fix text is right-aligned.
    int left = width;
    if (session.format != SourceFormat::Gpx) {
        const int base = height - 20;
        for (int k = 0; k < inView; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            // Slots with negative elevation get no bar.
            if (sky->viewElevation[slot] < 0) continue;
            const int prn = sky->viewPrn[slot];
            const BgrColour colour = (isUsed(prn) || p.satsInView == 0) ? kUsed : kUnused;
            left -= 20;
            // The bar height is the SNR value in pixels, standing on a base 20 pixels above the
            // bottom.
            painter.fillRect(left, base - sky->viewSnr[slot], 20, sky->viewSnr[slot], toQColor(colour));
            drawText(painter, left + 2, height - 18 + metrics.ascent(), colour,
                     format(prn >= 100 ? texts::kSatellitePrnHex : texts::kSatellitePrn, prn));
            bars = true;
        }
        // The fix text comes from the last decimal digit of fixScore: 1 gives kNoFix, 2 gives
        // kFix2D and anything else kFix3D. Scores under 30 are drawn in the other colour.
        const char* fix = (p.fixScore % 10 == 1) ? texts::kNoFix : (p.fixScore % 10 == 2) ? texts::kFix2D : texts::kFix3D;
        drawText(painter, left - metrics.horizontalAdvance(fix) - 4, height - 18 + metrics.ascent(),
                 p.fixScore < 30 ? 0x0000FF : 0, fix);
    }

    const int file = session.sourceFileOfPoint(static_cast<std::size_t>(h));
    const bool gsv = file >= 0 && static_cast<std::size_t>(file) < session.fileFlags.size() &&
                     session.fileFlags[static_cast<std::size_t>(file)].gsvMask != 0;
    bool placed = false;
    for (int k = 0; k < inView; ++k)
        if (sky->viewAzimuth[static_cast<std::size_t>(k)] != 0 || sky->viewElevation[static_cast<std::size_t>(k)] >= 0)
            placed = true;
    if (!gsv || !placed) return;
    const QPointF centre(width - 85, (bars ? height - 60 : height - 25) - 75);
    painter.setPen(solidPen(0x3C3C3C, 1));
    painter.setBrush(Qt::NoBrush);
    for (double radius : {75.0, 50.0, 25.0}) painter.drawEllipse(centre, radius, radius);
    painter.drawLine(centre - QPointF(75, 0), centre + QPointF(75, 0));
    painter.drawLine(centre - QPointF(0, 75), centre + QPointF(0, 75));
    for (int k = 0; k < inView; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        // Elevation 90 maps to the centre and 0 to the 75-pixel ring; for example, 30 degrees
        // gives (1 - 30/90) * 75 = 50 pixels. Azimuth turns clockwise from up.
        const double r = (1.0 - sky->viewElevation[slot] / 90.0) * 75.0;
        const double azimuth = sky->viewAzimuth[slot] * 3.1416 / 180.0;
        const QPointF at = centre + QPointF(r * std::sin(azimuth), -r * std::cos(azimuth));
        const int prn = sky->viewPrn[slot];
        const std::string label = format(texts::kSatellitePrn, prn);
        drawText(painter, static_cast<int>(at.x()) - metrics.horizontalAdvance(QString::fromStdString(label)) / 2,
                 static_cast<int>(at.y()) + metrics.ascent() / 2, isUsed(prn) ? kUsed : kUnused, label);
    }
}

void drawHighlightSpeed(QPainter& painter, const PlotInputs& in, const TrackProjection& projection) {
    const Session& session = in.session;
    const int h = highlightedPoint(session);
    if (h < 0) return;
    const TrackPoint& p = session.points[static_cast<std::size_t>(h)];
    // Only a point with status bit 1 set gets a label, and only if it projects to non-negative
    // pixels. The shown speed is divided by unitFactor.
    if (!(p.status & 1)) return;
    const PixelPoint at = projection.toPixel(p.latitude, p.longitude);
    if (at.x < 0 || at.y < 0) return;
    drawText(painter, at.x + 5, at.y - 5, 0x00B400, format(texts::kHighlightSpeed, p.speed / session.analysis.unitFactor));
}

void drawWaypoints(QPainter& painter, const PlotInputs& in, const TrackProjection& projection) {
    const Session& session = in.session;
    // Waypoints are drawn when point circles are on, or when the session has fewer than two
    // points, for example a file of waypoints only.
    if (session.waypoints.empty() || !(in.plots.display.showPoints || session.pointCount() < 2)) return;
    const QFontMetrics metrics(painter.font());
    for (const Waypoint& w : session.waypoints) {
        const PixelPoint at = projection.toPixel(w.latitude, w.longitude);
        painter.setPen(solidPen(0x00F0FF, 2));
        painter.setBrush(Qt::NoBrush);
        // This is a 5-pixel square centred on the waypoint; names are cut to 6 characters.
        painter.drawRect(at.x - 2, at.y - 2, 5, 5);
        drawText(painter, at.x + 6, at.y + metrics.ascent() / 2, 0x00C800, w.name.substr(0, 6));
    }
}

}  // namespace

bool trackPlotHasContent(const Session& session) {
    return session.pointCount() >= 2 || session.waypoints.size() >= 2;
}

void paintEmptyPlot(QPainter& painter, const QRect& area, BgrColour background, const char* text) {
    painter.fillRect(area, toQColor(background));
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignCenter, QString::fromLatin1(text));
}

void paintTrackBackground(QPainter& painter, const QRect& area, const PlotInputs& in) {
    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(QRect(0, 0, area.width(), area.height()));
    const int width = area.width();
    const int height = area.height();
    const TrackProjection projection = projectionFor(area, in);
    painter.fillRect(0, 0, width, height, toQColor(in.app.backgroundColour));
    drawPicture(painter, QRect(0, 0, width, height), in, projection);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width - 1, height - 1);
    // The grid and track need valid projection bounds and at least one selected segment. The track
    // also needs either lines or point circles switched on.
    if (projection.boundsValid() && !in.session.selectedSegments.empty()) {
        drawGrid(painter, width, height, in, projection.scale());
        if (in.session.view.tracks || in.plots.display.showPoints) drawTrack(painter, width, height, in, projection);
    }
    painter.restore();
}

void paintTrackOverlay(QPainter& painter, const QRect& area, const PlotInputs& in,
                       std::span<TrackPlotLayer* const> layers) {
    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(QRect(0, 0, area.width(), area.height()));
    const TrackProjection projection = projectionFor(area, in);
    drawSelectedRun(painter, in, projection);
    if (in.session.view.sats) drawSatellites(painter, area.width(), area.height(), in);
    drawHighlightSpeed(painter, in, projection);
    drawWaypoints(painter, in, projection);
    const TrackPlotFrame frame{in.session, projection, QRect(0, 0, area.width(), area.height())};
    // Each layer gets its own save/restore, so a pen, brush or transform set by one layer never
    // reaches the next. The frame's area starts at (0, 0) because the painter is already
    // translated.
    for (TrackPlotLayer* layer : layers) {
        painter.save();
        layer->paint(painter, frame);
        painter.restore();
    }
    painter.restore();
}

void paintTrackPlot(QPainter& painter, const QRect& area, const PlotInputs& in,
                    std::span<TrackPlotLayer* const> layers) {
    if (!trackPlotHasContent(in.session)) {
        paintEmptyPlot(painter, area, in.app.backgroundColour, texts::kEmptyTrackPlot);
        return;
    }
    paintTrackBackground(painter, area, in);
    paintTrackOverlay(painter, area, in, layers);
}

}  // namespace velarun
