/*
 * Draws the session's gate points on the track plot and works out the corridor around a start and
 * finish pair. Marks and lines use whole-pixel positions from the projection. The corridor
 * geometry uses sub-pixel Spot values, rounded only when the outline is returned. paintGates draws
 * the point marks, then the lines of entry-gate, multiple-gate or four-buoy layouts, then the
 * dotted outline from gateCorridorOutline with the start and finish line.
 */
#include "velarun/ui/plots/GatePainter.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include "velarun/analysis/Categories.h"
#include "velarun/model/Format.h"
#include "velarun/model/Sexagesimal.h"
#include "velarun/ui/plots/GatePlotTexts.h"
#include "velarun/ui/plots/PlotColours.h"

namespace velarun {

namespace texts = gate_plot_texts;

namespace {

constexpr BgrColour kEvenPoint = 0xFF0000;
constexpr BgrColour kOddPoint = 0x0000FF;
constexpr BgrColour kGateLine = 0x00FA00;
constexpr BgrColour kBuoyLine = 0x00C800;
constexpr BgrColour kLabel = 0x006400;
constexpr BgrColour kCorridor = 0x0000F0;
// Half the width of the start line in angle mode, metres.
constexpr double kAngleHalfWidth = 20.0;
constexpr double kRadiansPerDegree = 0.017453292522222223;

// A point of the plot at sub-pixel precision (x to the right, y downwards).
struct Spot {
    double x = 0.0;
    double y = 0.0;
};

// Vector arithmetic for the corridor geometry.
Spot operator+(Spot a, Spot b) { return {a.x + b.x, a.y + b.y}; }
Spot operator-(Spot a, Spot b) { return {a.x - b.x, a.y - b.y}; }
Spot operator*(double k, Spot a) { return {k * a.x, k * a.y}; }

// Rounded half away from zero, as positions are.
QPoint pixelOf(Spot s) { return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))}; }

// Keeps fractions of a pixel, where gatePixel takes whole pixels from toPixel.
Spot spotOf(const GateSetup& gates, int k, const TrackProjection& projection) {
    const auto i = static_cast<std::size_t>(k);
    return {projection.pixelX(gates.longitude[i]), projection.pixelY(gates.latitude[i])};
}

QPoint gatePixel(const GateSetup& gates, int k, const TrackProjection& projection) {
    const auto i = static_cast<std::size_t>(k);
    const PixelPoint p = projection.toPixel(gates.latitude[i], gates.longitude[i]);
    return {p.x, p.y};
}

// Keeps the count within 0..kMaxGatePoints before any array is indexed.
int pointsInUse(const GateSetup& gates) { return std::clamp(gates.gatePointCount, 0, kMaxGatePoints); }

void drawLine(QPainter& painter, const GateSetup& gates, const TrackProjection& projection, int a, int b) {
    painter.drawLine(gatePixel(gates, a, projection), gatePixel(gates, b, projection));
}

void drawPositionLabel(QPainter& painter, const GateSetup& gates, int k, const TrackProjection& projection) {
    const auto i = static_cast<std::size_t>(k);
    const double latitude = gates.latitude[i];
    const double longitude = gates.longitude[i];
    const Sexagesimal lat = sexagesimalOf(latitude);
    const Sexagesimal lon = sexagesimalOf(longitude);
    const QPoint at = gatePixel(gates, k, projection);
    // drawText takes a baseline, so adding the ascent puts a text's top at the given y: latitude
    // sits with its top 15 px above the point, longitude with its top level with it, both 6 px to
    // the right.
    const int ascent = QFontMetrics(painter.font()).ascent();
    painter.drawText(at.x() + 6, at.y() - 15 + ascent,
                     QString::fromLatin1(format(texts::kGateLatitude, lat.degrees, lat.minutes, lat.seconds,
                                                latitude >= 0 ? 'N' : 'S')));
    painter.drawText(at.x() + 6, at.y() + ascent,
                     QString::fromLatin1(format(texts::kGateLongitude, lon.degrees, lon.minutes, lon.seconds,
                                                longitude >= 0 ? 'E' : 'W')));
}

}  // namespace

std::vector<QPoint> gateCorridorOutline(const Session& session, const TrackProjection& projection) {
    const GateSetup& gates = session.gates;
    const int count = pointsInUse(gates);
    // A pair exists with exactly two points, or with more when several gates are set.
    const bool pair = count == 2 || (count > 2 && gates.multipleGates);
    if (!pair || gates.entryGate || gates.gateWidth == 0) return {};
    // Widths and lengths in metres are multiplied by the projection's scale to get pixels.
    const double s = projection.scale();
    const Spot p0 = spotOf(gates, 0, projection);
    const Spot p1 = spotOf(gates, 1, projection);
    const double d = std::hypot(p1.x - p0.x, p1.y - p0.y);
    // Coincident points give d = 0; u and q then stay zero instead of dividing by zero.
    const Spot u = d > 0 ? (1.0 / d) * (p1 - p0) : Spot{};
    const Spot q{u.y, -u.x};  // to the left of u on the screen
    // The sign of trackLength chooses the layout below; its magnitude is the corridor length.
    const double L = std::fabs(gates.trackLength) * s;

    if (gates.gateWidth > 0) {
        const Spot halfWidth = (gates.gateWidth * s / 2) * q;
        Spot start = p0;
        Spot finish = p0 + L * u;
        // With trackLength 0 or less the corridor runs L from the start point in the
        // start-to-finish direction.
        if (gates.trackLength > 0) {
            // The constrained analysis counts the points between the two gate points.
            const bool constrained =
                session.analysis.constrainToGates && session.analysis.currentCategory != kCategoryGates;
            const Spot middle = 0.5 * (p0 + p1);
            // Example: p0 at x 0, p1 at x 100, L 60: unconstrained it spans 20 to 80 around the
            // middle, constrained it spans 0 to 100 and ignores L.
            start = constrained ? p0 : middle - (L / 2) * u;
            finish = constrained ? p1 : middle + (L / 2) * u;
        }
        // The corners go round the rectangle in order, so the polygon never crosses itself.
        return {pixelOf(start + halfWidth), pixelOf(start - halfWidth), pixelOf(finish - halfWidth),
                pixelOf(finish + halfWidth)};
    }

    // Angle mode stores degrees as a negative width: -90 gives alpha = π/2, and the outer rays
    // open alpha/2 either side of the start-to-finish axis.
    const double alpha = -gates.gateWidth * kRadiansPerDegree;
    const double theta = std::atan2(u.y, u.x);  // grows clockwise on the screen
    const auto ray = [L](double angle) { return L * Spot{std::cos(angle), std::sin(angle)}; };
    const Spot side = (kAngleHalfWidth * s) * q;
    const Spot a = p0 + side;
    const Spot b = p0 - side;
    const Spot finish = p0 + L * u;
    // Eight corners in order: the start line ends a and b, two rays from b, the far ends at the
    // finish, then two rays from a back towards a.
    return {pixelOf(a),
            pixelOf(b),
            pixelOf(b + ray(theta + alpha / 2)),
            pixelOf(b + ray(theta + alpha / 4)),
            pixelOf(finish - side),
            pixelOf(finish + side),
            pixelOf(a + ray(theta - alpha / 4)),
            pixelOf(a + ray(theta - alpha / 2))};
}

void paintGates(QPainter& painter, const TrackPlotFrame& frame) {
    const GateSetup& gates = frame.session.gates;
    const TrackProjection& projection = frame.projection;
    const int count = pointsInUse(gates);
    if (count <= 0) return;
    painter.setBrush(Qt::NoBrush);
    for (int k = 0; k < count; ++k) {
        // Point marks alternate colours by index parity, so the two points of a pair differ.
        painter.setPen(QPen(toQColor(k % 2 == 0 ? kEvenPoint : kOddPoint), 2));
        const QPoint at = gatePixel(gates, k, projection);
        painter.drawRect(at.x() - 2, at.y() - 2, 4, 4);
    }

    painter.setPen(QPen(toQColor(kGateLine), 1));
    // In entry-gate mode each pair 0-1, 2-3, … gets a line; an odd last point stays unjoined.
    if (gates.entryGate)
        for (int k = 1; k < count; k += 2) drawLine(painter, gates, projection, k, k - 1);
    if (gates.multipleGates) {
        // With several gates the pairs from 2-3 on get lines and coordinate labels; pair 0-1 is
        // drawn with the corridor.
        for (int k = 3; k < count; k += 2) drawLine(painter, gates, projection, k, k - 1);
        painter.setPen(toQColor(kLabel));
        for (int k = 3; k < count; k += 2) {
            drawPositionLabel(painter, gates, k, projection);
            drawPositionLabel(painter, gates, k - 1, projection);
        }
    }
    // Buoy course: exactly four points with width 0, joined 0-1, 1-3, 3-2, 2-0 into a closed
    // quadrilateral.
    if (gates.gateWidth == 0 && count == 4) {
        painter.setPen(QPen(toQColor(kBuoyLine), 1));
        for (const auto& [a, b] : {std::pair{0, 1}, {0, 2}, {2, 3}, {3, 1}}) drawLine(painter, gates, projection, a, b);
    }

    const std::vector<QPoint> outline = gateCorridorOutline(frame.session, projection);
    if (outline.empty()) return;
    painter.setPen(QPen(toQColor(kCorridor), 1, Qt::DotLine));
    painter.drawPolygon(outline.data(), static_cast<int>(outline.size()));
    // The start and finish line uses the same dotted corridor pen.
    drawLine(painter, gates, projection, 0, 1);
}

}  // namespace velarun
