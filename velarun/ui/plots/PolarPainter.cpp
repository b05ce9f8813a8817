/*
 * Paints the three diagrams of the polar and satellite windows with QPainter into a given
 * rectangle. Each entry point goes through withArea, which moves the origin to the rectangle,
 * clips to it and fills it white, so the drawing code uses local coordinates and leaves the
 * painter as it found it. atBearing turns a compass bearing and a distance into screen positions.
 * The speed diagram draws only from a prepared PolarData; the satellite diagrams walk the selected
 * points through forEachUsedPoint and find each point's slots with skyOf.
 */
#include "velarun/ui/plots/PolarPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QPainter>
#include <QPolygonF>

#include "velarun/model/Format.h"
#include "velarun/ui/plots/PlotAxes.h"
#include "velarun/ui/plots/PlotColours.h"
#include "velarun/ui/plots/PlotPoints.h"

namespace velarun {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A point at a compass bearing (degrees) and distance from the centre, east right, north up.
QPointF atBearing(QPointF centre, double bearing, double distance) {
    const double b = bearing * kPi / 180.0;
    // Screen y grows downwards, so north is -y: bearing 0 points straight up and bearing 90 to the
    // right.
    return centre + QPointF(distance * std::sin(b), -distance * std::cos(b));
}

void drawRings(QPainter& painter, QPointF centre, const std::vector<double>& radii) {
    QPen pen(toQColor(0x646464));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(toQColor(0xFFE6E6));
    // Each filled ellipse covers what lies under it, so a larger ring drawn after a smaller one
    // would hide it.
    for (double r : radii) painter.drawEllipse(centre, r, r);  // largest first
}

void drawAxes(QPainter& painter, QPointF centre, double radius, double rotation, bool letters) {
    painter.setPen(toQColor(0x646464));
    // Four lines through the centre give eight spokes 45 degrees apart, turned by rotation.
    for (double bearing : {0.0, 45.0, 90.0, 135.0})
        painter.drawLine(atBearing(centre, bearing + rotation, radius), atBearing(centre, bearing + rotation + 180, radius));
    if (!letters) return;
    const QFontMetrics metrics(painter.font());
    painter.setPen(Qt::black);
    const std::pair<double, const char*> kLetters[] = {{0, "N"}, {90, "E"}, {180, "S"}, {270, "W"}};
    for (const auto& [bearing, letter] : kLetters) {
        // Letters sit half a text height outside the radius, centred horizontally and, through
        // half the ascent, roughly vertically on that point.
        const QPointF at = atBearing(centre, bearing + rotation, radius + metrics.height() / 2.0);
        const QString text = QString::fromLatin1(letter);
        painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(text) / 2.0, at.y() + metrics.ascent() / 2.0), text);
    }
}

// Every used point of the selected segments inside the time limits.
void forEachUsedPoint(const Session& session, const std::function<void(const TrackPoint&)>& visit) {
    for (const PlotSegment& r : selectedRanges(session)) {
        for (std::size_t i = r.first; i < r.end; ++i) {
            const TrackPoint& p = session.points[i];
            // Only points whose lowest status bit is set count, including the first points of each
            // segment.
            if ((p.status & 1) && session.insideTimeLimits(p.timeMs)) visit(p);
        }
    }
}

const SatelliteSlots* skyOf(const Session& session, const TrackPoint& p) {
    // A satelliteRef of 0 means the point has no satellite record.
    return p.satelliteRef ? &session.satellites.at(p.satelliteRef) : nullptr;
}

// Clamped so that slot loops stay within the kSatelliteSlots entries whatever count the point
// carries.
int inViewCount(const TrackPoint& p) { return std::clamp(p.satsInView, 0, kSatelliteSlots); }

void withArea(QPainter& painter, const QRect& area, const std::function<void(int, int)>& draw) {
    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(QRect(0, 0, area.width(), area.height()));
    painter.fillRect(0, 0, area.width(), area.height(), Qt::white);
    draw(area.width(), area.height());
    painter.restore();
}

}  // namespace

void paintSpeedPolar(QPainter& painter, const QRect& area, const PolarData& data, double unitFactor, bool northUp) {
    withArea(painter, area, [&](int width, int height) {
        const QFontMetrics metrics(painter.font());
        // The diameter leaves room for the width of a W and one text height, so the compass
        // letters drawn outside the radius stay inside the area.
        const double radius = std::min(width - metrics.horizontalAdvance(QLatin1Char('W')), height - metrics.height()) / 2.0;
        const QPointF centre(width / 2.0, height / 2.0);
        // Turning by minus the wind puts the wind at the top: with wind 90, wind plus rotation is
        // 0.
        const double rotation = northUp ? 0.0 : -data.windDirection;
        const bool hasData = !data.bins.empty() && data.maximumSpeed > 0.0;
        const int top = polarTopRing(data.maximumSpeed / unitFactor);
        if (hasData) {
            std::vector<double> radii;
            // Rings every 10 display units from the top ring down to 10, each at its share of top,
            // so ring 20 of top 40 sits at half the radius.
            for (int ring = top; ring >= 10; ring -= 10) radii.push_back(ring * radius / top);
            drawRings(painter, centre, radii);
        }
        drawAxes(painter, centre, radius, rotation, true);
        if (!hasData) return;
        // Pixels per km/h: dividing by unitFactor gives display units, which radius / top scales;
        // with top 40, radius 200 and unitFactor 1, 30 km/h lands 150 pixels out.
        const double perKmh = radius / (top * unitFactor);
        painter.setBrush(Qt::NoBrush);
        for (std::size_t s = 0; s < data.bins.size(); ++s) {
            QPen pen(toQColor(paletteColour(static_cast<int>(s))));
            pen.setWidth(2);
            painter.setPen(pen);
            QPolygonF curve;
            // Bin k is drawn at bearing 2k, and drawPolygon closes the curve from bin 179 back to
            // bin 0; a bin without points stays 0 and pulls the curve to the centre.
            for (int k = 0; k < kPolarBins; ++k)
                curve << atBearing(centre, 2.0 * k + rotation, data.bins[s][static_cast<std::size_t>(k)] * perKmh);
            painter.drawPolygon(curve);
        }
        const CourseAgainstWind course = courseAgainstWind(data);
        QPen current(toQColor(0x4040FF));
        current.setWidth(2);
        painter.setPen(current);
        // The current, or else the fastest, velocity as a line whose length is its speed on the
        // curves' scale.
        painter.drawLine(centre, atBearing(centre, course.course + rotation, course.speed * perKmh));
        QPen wind(Qt::red);
        wind.setWidth(3);
        // With width 3 this gives 20-pixel dashes and 15-pixel gaps.
        wind.setDashPattern({20.0 / 3, 15.0 / 3});  // dash lengths count in pen widths
        painter.setPen(wind);
        // The wind line spans the whole diameter, from the opposite side to the wind side.
        painter.drawLine(atBearing(centre, data.windDirection + rotation + 180, radius),
                         atBearing(centre, data.windDirection + rotation, radius));
    });
}

void paintSatellitePolar(QPainter& painter, const QRect& area, const Session& session) {
    withArea(painter, area, [&](int width, int height) {
        // b is pixels per degree: the zenith sits at the centre and the horizon at 90 × b, half
        // the smaller side.
        const double b = std::min(width, height) / 2.0 / 90.0;
        const QPointF centre(width / 2.0, height / 2.0);
        drawRings(painter, centre, {90 * b, 60 * b, 30 * b});
        drawAxes(painter, centre, 90 * b, 0.0, false);
        const auto dot = [&](const SatelliteSlots& sky, int k) {
            const auto slot = static_cast<std::size_t>(k);
            // The distance is 90 minus the elevation, so elevation 30 lands on the 60 × b ring and
            // elevation 60 on the 30 × b ring.
            return atBearing(centre, sky.viewAzimuth[slot], (90 - sky.viewElevation[slot]) * b);
        };
        forEachUsedPoint(session, [&](const TrackPoint& p) {
            const SatelliteSlots* sky = skyOf(session, p);
            if (!sky) return;
            for (int k = 0; k < inViewCount(p); ++k) {
                // The colour follows the PRN, so one satellite keeps its colour across points and
                // its dots trace its path.
                const QColor colour = toQColor(paletteColour(sky->viewPrn[static_cast<std::size_t>(k)]));
                painter.setPen(colour);
                painter.setBrush(colour);
                painter.drawEllipse(dot(*sky, k), 2, 2);
            }
        });
        // The highlighted point's satellites are drawn last and larger, so they lie on top of the
        // other dots.
        const int h = highlightedPoint(session);
        if (h < 0) return;
        const TrackPoint& p = session.points[static_cast<std::size_t>(h)];
        const SatelliteSlots* sky = skyOf(session, p);
        if (!sky) return;
        const int used = std::clamp(p.satsUsed, 0, kSatelliteSlots);
        for (int k = 0; k < inViewCount(p); ++k) {
            const int prn = sky->viewPrn[static_cast<std::size_t>(k)];
            // A satellite counts as used when its PRN is among the first `used` entries of
            // usedPrn; used and unused ones get different fills.
            const bool isUsed = std::find(sky->usedPrn.begin(), sky->usedPrn.begin() + used, prn) != sky->usedPrn.begin() + used;
            painter.setPen(toQColor(0x323232));
            painter.setBrush(toQColor(isUsed ? 0x32FF32 : 0x3232FF));
            painter.drawEllipse(dot(*sky, k), 4, 4);
        }
    });
}

void paintSatelliteTime(QPainter& painter, const QRect& area, const Session& session) {
    withArea(painter, area, [&](int width, int height) {
        const QFontMetrics metrics(painter.font());
        // The 32 PRN rows share the height left after half a text height and 10 pixels of margin.
        const double row = (height - metrics.height() / 2.0 - 10) / 32.0;
        // PRN 1 sits in the bottom row and 32 in the top row; PRNs outside 1 to 32 are clamped
        // onto those edge rows.
        const auto rowY = [&](int prn) { return height - 5 - (std::clamp(prn, 1, 32) - 0.5) * row; };
        std::int64_t first = 0, last = 0;
        bool any = false;
        // Indexed by PRN 1 to 32; slot 0 is never set.
        std::array<bool, 33> seen{};
        forEachUsedPoint(session, [&](const TrackPoint& p) {
            // first starts from the first visited point, so the minimum is not pinned at 0.
            if (!any) first = p.timeMs;
            first = std::min(first, p.timeMs);
            last = std::max(last, p.timeMs);
            any = true;
            if (const SatelliteSlots* sky = skyOf(session, p))
                for (int k = 0; k < inViewCount(p); ++k)
                    seen[static_cast<std::size_t>(std::clamp<int>(sky->viewPrn[static_cast<std::size_t>(k)], 1, 32))] = true;
        });
        painter.setPen(Qt::black);
        for (int prn = 1; prn <= 32; ++prn)
            if (seen[static_cast<std::size_t>(prn)])
                painter.drawText(QPointF(0, rowY(prn) + metrics.ascent() / 2.0), QString::asprintf("%02d", prn));
        // Without points there is no time span, so nothing beyond the row labels is drawn.
        if (!any) return;
        const double left = metrics.horizontalAdvance(QStringLiteral("32")) + 2;
        // At least 1 ms, so points that all share one time do not divide by zero.
        const double span = static_cast<double>(std::max<std::int64_t>(1, last - first));
        // first maps just right of the labels and last maps to width - 1.
        const auto xOf = [&](std::int64_t t) { return left + (t - first) * (width - 1 - left) / span; };
        const TimeGridPeriods periods = satelliteTimeGrid(last - first);
        const auto grid = [&](std::int64_t period, Qt::PenStyle style, bool labelled, std::int64_t skip) {
            QPen pen(toQColor(0x646464));
            pen.setStyle(style);
            for (std::int64_t t : gridTimes(first, last, period, skip)) {
                painter.setPen(pen);
                painter.drawLine(QPointF(xOf(t), 0), QPointF(xOf(t), height));
                if (!labelled) continue;
                painter.setPen(Qt::black);
                const QString label = QString::fromStdString(clockLabel(t));
                painter.drawText(QPointF(xOf(t) - metrics.horizontalAdvance(label) / 2.0, metrics.ascent()), label);
            }
        };
        // The minor grid is drawn dotted and labelled first, then the major grid dashed over it,
        // labelled only when labelMajor is set.
        grid(periods.minorSeconds, Qt::DotLine, true, periods.majorSeconds);
        grid(periods.majorSeconds, Qt::DashLine, periods.labelMajor, 0);
        // A second pass draws the dots after the grid, so they lie on top of it.
        forEachUsedPoint(session, [&](const TrackPoint& p) {
            const SatelliteSlots* sky = skyOf(session, p);
            if (!sky) return;
            for (int k = 0; k < inViewCount(p); ++k) {
                const int prn = sky->viewPrn[static_cast<std::size_t>(k)];
                const QColor colour = toQColor(paletteColour(prn));
                painter.setPen(colour);
                painter.setBrush(colour);
                painter.drawEllipse(QPointF(xOf(p.timeMs), rowY(prn)), 2, 2);
            }
        });
    });
}

}  // namespace velarun
