/*
 * Paints the speed-over-time plot with Qt in two layers. The background holds the frame, the
 * marked run's span, the time and value grids, the extra traces (acceleration, satellites, HDOP,
 * device speed, speed error band) and the main speed or altitude trace. The overlay holds the
 * highlighted point's time and the time limits. Each layer builds its own SpeedPlotAxes from the
 * area size, so both map times and values the same way. withArea moves the painter's origin to the
 * area and clips to it. Trace draws every trace point by point and skips points that land on the
 * pixel just drawn.
 */
#include "velarun/ui/plots/SpeedPlotPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include <QPainter>

#include "velarun/analysis/Categories.h"
#include "velarun/analysis/RunSpeedError.h"
#include "velarun/model/Format.h"
#include "velarun/model/OneDataSet.h"
#include "velarun/model/SpeedUnits.h"
#include "velarun/model/UtcTime.h"
#include "velarun/ui/plots/LineCanvas.h"
#include "velarun/ui/plots/PlotAxes.h"
#include "velarun/ui/plots/PlotPoints.h"
#include "velarun/ui/plots/PlotTexts.h"
#include "velarun/ui/plots/SpeedPlotAxes.h"
#include "velarun/ui/plots/TrackPlotPainter.h"

namespace velarun {

namespace texts = plot_texts;

namespace {


// Clamping to ±1e6 keeps far off-screen values inside int range. pixel rounds to the nearest
// pixel, while column truncates toward zero.
int pixel(double v) { return static_cast<int>(std::floor(std::clamp(v, -1.0e6, 1.0e6) + 0.5)); }
int column(double x) { return static_cast<int>(std::clamp(x, -1.0e6, 1.0e6)); }

// Gives 0 when there are no intervals. Callers then treat the session as having no regular
// interval and draw no breaks at points with status bit 4.
std::int32_t firstInterval(const Session& session) {
    return session.sampleIntervalMs.empty() ? 0 : session.sampleIntervalMs[0];
}

// Draws one trace point by point: lines between the points, new lines where asked, circles. A
// point on the pixel of the last one is skipped.
class Trace {
public:
    // lineWidth goes to the canvas and the dotted pen. lines turns the joins on, circles turns the
    // point marks on, and outline keeps the marks hollow instead of filled. radius is the default
    // mark size. dotted sends lines through QPainter with a dotted pen.
    struct Look {
        int lineWidth = 1;
        bool lines = true;
        bool circles = false;
        bool outline = true;
        double radius = 2.0;
        bool dotted = false;
    };

    Trace(QPainter& painter, int width, int height, const Look& look)
        : painter_(painter), look_(look),
          // Dotted lines and circles in between are left to the painter.
          canvas_(painter, width, height, look.lineWidth, !look.circles && !look.dotted) {
        // The dotted pen gets only its width and style here; add() sets its colour when the colour
        // changes.
        if (look.dotted) {
            dottedPen_.setWidth(look.lineWidth);
            dottedPen_.setStyle(Qt::DotLine);
        }
    }

    // After a break, the next add starts a fresh line instead of joining to the last point.
    void breakLine() { open_ = false; }
    // The point would land on the pixel of the last one: nothing to draw.
    bool onLast(int x, int y) const { return open_ && last_.x() == x && last_.y() == y; }
    bool hasLast() const { return open_; }
    int lastX() const { return last_.x(); }

    // Line draws from the last point to the new one. Move draws no line. Level draws a horizontal
    // line at the new height, from the last point's column to the new one.
    enum class Join { Line, Move, Level };

    // circle false leaves this point without a mark. A negative radius uses the Look's radius.
    void add(int x, int y, BgrColour colour, Join join, bool circle = true, double radius = -1.0) {
        if (open_ && last_ == QPoint(x, y)) return;
        if (look_.dotted) {
            // The pen is set only when the colour differs from the last one. dottedColour_ starts
            // at ~0u, so the first colour other than that value sets the pen.
            if (colour != dottedColour_) {
                dottedPen_.setColor(toQColor(colour));
                painter_.setPen(dottedPen_);
                dottedColour_ = colour;
            }
        } else {
            canvas_.setColour(colour);
        }
        if (look_.lines && open_ && join != Join::Move) {
            const int fromY = join == Join::Level ? y : last_.y();
            if (look_.dotted) painter_.drawLine(last_.x(), fromY, x, y);
            else canvas_.line(last_.x(), fromY, x, y);
        }
        if (look_.circles && circle) {
            const double r = radius >= 0.0 ? radius : look_.radius;
            // Hollow marks use no brush; otherwise the mark is filled in the point's colour.
            painter_.setBrush(look_.outline ? QBrush(Qt::NoBrush) : QBrush(toQColor(colour)));
            painter_.drawEllipse(QPointF(x, y), r, r);
        }
        // The stored position feeds both the next join and the onLast test.
        last_ = QPoint(x, y);
        open_ = true;
    }

private:
    QPainter& painter_;
    Look look_;
    LineCanvas canvas_;
    QPen dottedPen_;
    BgrColour dottedColour_ = ~0u;
    bool open_ = false;
    QPoint last_;
};

// Shades the time span of the marked points. Without Doppler speeds, the span starts one point
// before the first marked one. With Doppler speeds and integration mode 0, each end widens by half
// a step. The step is the first sample interval with filters on; otherwise it is the gap before
// the first marked point. Example: a step of 1 000 ms moves from back 500 ms and to forward 500
// ms.
void drawRunSpan(QPainter& painter, int width, int height, const PlotInputs& in, const SpeedPlotAxes& axes) {
    const Session& session = in.session;
    if (session.markedPoints.empty()) return;
    const auto valid = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < session.pointCount(); };
    int first = session.markedPoints.front();
    const int last = session.markedPoints.back();
    if (!valid(first) || !valid(last)) return;
    const bool doppler = session.analysis.useDopplerSpeeds;
    const int marked = first;
    if (!doppler && first > 0) --first;
    double from = static_cast<double>(session.points[static_cast<std::size_t>(first)].timeMs);
    double to = static_cast<double>(session.points[static_cast<std::size_t>(last)].timeMs);
    if (doppler && IntegrationModeFor(session.analysis, session.analysis.currentCategory) == 0) {
        double step = firstInterval(session);
        if (!session.analysis.filtersOn)
            step = marked > 0 ? static_cast<double>(session.points[static_cast<std::size_t>(marked)].timeMs -
                                                    session.points[static_cast<std::size_t>(marked - 1)].timeMs)
                              : 0.0;
        from -= step / 2;
        to += step / 2;
    }
    const auto xOf = [&](double t) { return axes.x(static_cast<std::int64_t>(std::llround(t))); };
    const double left = std::max(0.0, xOf(from));
    // The span is held inside the frame, between column 0 and width − 2; nothing is drawn if it
    // collapses.
    const double right = std::min(width - 2.0, xOf(to));
    if (right <= left) return;
    // The shade colour depends on whether runs are overlaid.
    const BgrColour colour = in.plots.display.overlayRuns ? 0xFFC8C8 : 0xC8C800;
    painter.fillRect(QRectF(left, 1, right - left, height - 2), toQColor(colour));
}

void drawTimeGrid(QPainter& painter, int width, int height, const PlotInputs& in, const SpeedPlotAxes& axes) {
    const TimeRange range = axes.time();
    const TimeGridPeriods periods = speedPlotTimeGrid(range.endMs - range.startMs);
    const QFontMetrics metrics(painter.font());
    const auto lines = [&](std::int64_t period, Qt::PenStyle style, std::int64_t skip) {
        QPen pen(toQColor(in.app.lineColour));
        pen.setStyle(style);
        for (std::int64_t t : gridTimes(range.startMs, range.endMs, period, skip)) {
            const int x = column(axes.x(t));
            // Lines on or beyond the frame columns are skipped together with their labels.
            if (x <= 0 || x >= width - 1) continue;
            painter.setPen(pen);
            painter.drawLine(x, 1, x, height - 2);
            const QString label = QString::fromStdString(clockLabel(t));
            painter.setPen(Qt::black);
            // The clock label is centred on its line, just below the top edge.
            painter.drawText(x - metrics.horizontalAdvance(label) / 2, 12 + metrics.ascent(), label);
        }
    };
    lines(periods.minorSeconds, Qt::DotLine, periods.majorSeconds);  // the dashed line wins where both fall
    lines(periods.majorSeconds, Qt::DashLine, 0);
}

// Works in display units: top is the axis top divided by unit, and each line's value is multiplied
// back by unit, matching axes.y. Example: height 201, top 100, unit 1, value 50 gives y = 201 −
// 50·200/100 = 101.
void drawValueGrid(QPainter& painter, int width, int height, const PlotInputs& in, const SpeedPlotAxes& axes) {
    const double top = axes.top() / axes.unit();
    const double step = valueAxisStep(top);
    QPen dashed(toQColor(in.app.lineColour));
    dashed.setStyle(Qt::DashLine);
    QPen dotted = dashed;
    dotted.setStyle(Qt::DotLine);
    for (const ValueGridLine& line : valueGridLines(top)) {
        const int y = static_cast<int>(height - line.value * (height - 1) * axes.unit() / axes.top() + 0.5);
        painter.setPen(line.major ? dashed : dotted);
        painter.drawLine(1, y, width - 2, y);
        if (line.major) {
            painter.setPen(Qt::black);
            // Only major lines get a label, placed 12 px below the line and formatted by the grid
            // step.
            painter.drawText(2, y + 12, QString::fromStdString(valueLabel(line.value, step)));
        }
    }
}

// One extra trace of every selected segment; `value` gives the point's value in km/h (or
// nothing to leave the point out), `from` the first point index of a segment range.
void drawExtraTrace(QPainter& painter, int width, int height, const PlotInputs& in, const SpeedPlotAxes& axes, BgrColour colour,
                    Qt::PenStyle style, const std::function<bool(std::size_t segmentFile)>& forFile,
                    const std::function<std::optional<double>(std::size_t i, const PlotSegment& r)>& value) {
    // Points are filtered by the whole track's time range, not the axes range. A point with status
    // 0 or outside that range breaks the line. A point whose value is nullopt is skipped without a
    // break.
    const Session& session = in.session;
    const DisplaySwitches& display = in.plots.display;
    const TimeRange range = trackTimeRange(session);
    const bool breakOnIrregular = firstInterval(session) > 0;
    // Marks are drawn when points are shown, hollow when tracks are on, and the lines are dotted
    // only for Qt::DotLine.
    Trace trace(painter, width, height,
                {lineStyleWidth(in.app.lineStyle), true, display.showPoints, session.view.tracks,
                 static_cast<double>(in.plots.track.pointRadius), style == Qt::DotLine});
    for (const PlotSegment& r : selectedRanges(session)) {
        // Segments with no file (negative index) or whose file forFile rejects are left out.
        const int file = session.fileOfSegment(static_cast<std::size_t>(r.segment));
        if (file < 0 || !forFile(static_cast<std::size_t>(file))) continue;
        trace.breakLine();
        for (std::size_t i = r.first; i < r.end; ++i) {
            const TrackPoint& p = session.points[i];
            if (p.status == 0 || !range.contains(p.timeMs)) {
                trace.breakLine();
                continue;
            }
            const std::optional<double> v = value(i, r);
            if (!v) continue;
            const int x = column(axes.x(p.timeMs));
            // Only the first point in each pixel column is drawn.
            if (trace.hasLast() && x == trace.lastX()) continue;
            // With a regular interval, status bit 4 starts a new line before the point.
            if (breakOnIrregular && (p.status & 4)) trace.breakLine();
            // With HDOP shown, each mark's radius grows with the point's HDOP.
            const double radius = display.showHdop ? p.hdop + 0.5 : -1.0;
            trace.add(x, pixel(axes.y(*v)), colour, Trace::Join::Line, true, radius);
        }
    }
}

void drawExtraTraces(QPainter& painter, int width, int height, const PlotInputs& in, const SpeedPlotAxes& axes) {
    const Session& session = in.session;
    const DisplaySwitches& display = in.plots.display;
    const double unit = axes.unit();
    const auto flags = [&](std::size_t file) -> const FileDataFlags& { return session.fileFlags.at(file); };
    const auto knownFile = [&](std::size_t file) { return file < session.fileFlags.size(); };
    const auto& points = session.points;
    // The acceleration trace is centred on a dashed line across the middle of the plot.
    if (display.showAccuracy) {
        const double middle = height / 2.0;
        QPen pen(toQColor(0xB400C8));
        pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(1, middle), QPointF(width - 2, middle));
        // One display unit of the axis stands for 0.1 m/s².
        drawExtraTrace(painter, width, height, in, axes, 0xB400C8, Qt::SolidLine, [](std::size_t) { return true; },
                       [&](std::size_t i, const PlotSegment& r) -> std::optional<double> {
                           // The first two points of each segment get no acceleration value, and
                           // neither do points with no time step.
                           if (i < r.first + 2) return std::nullopt;
                           const double dt = static_cast<double>(points[i].timeMs - points[i - 1].timeMs) / 1000.0;
                           if (!(dt > 0.0)) return std::nullopt;
                           // Dividing km/h by 3.6 gives m/s. Example: 36 to 39.6 km/h over 1 s is
                           // 1 m/s², which becomes 10 units.
                           const double units = 10.0 * (points[i].speed - points[i - 1].speed) / 3.6 / dt;
                           // Measured from the middle line instead of the axis' zero.
                           return units * unit + (height - middle) * axes.top() / (height - 1);
                       });
    }
    // Satellite counts are multiplied by unit so they read against the labels, which divide by
    // unit. Only files whose flags carry a GGA or GSA mask are drawn.
    if (session.view.sats)
        drawExtraTrace(painter, width, height, in, axes, 0x00B400, Qt::SolidLine,
                       [&](std::size_t f) { return knownFile(f) && (flags(f).ggaMask || flags(f).gsaMask); },
                       [&](std::size_t i, const PlotSegment&) -> std::optional<double> { return points[i].satsUsed * unit; });
    if (display.showHdop)
        drawExtraTrace(painter, width, height, in, axes, 0x3BB4FF, Qt::SolidLine,
                       [&](std::size_t f) { return knownFile(f) && flags(f).ggaMask; },
                       [&](std::size_t i, const PlotSegment&) -> std::optional<double> { return points[i].hdop * unit; });
    // The device speed trace is drawn only when the main trace is not already device speed. It is
    // plotted in km/h like the axis, so unit is not applied.
    if (display.showDoppler && !session.analysis.useDopplerSpeeds)
        drawExtraTrace(painter, width, height, in, axes, 0x3B3BC8, Qt::SolidLine,
                       [&](std::size_t f) { return knownFile(f) && flags(f).hasDeviceSpeed; },
                       [&](std::size_t i, const PlotSegment&) -> std::optional<double> { return points[i].groundSpeed; });
    // Two dotted traces bound the speed above and below by the accuracy of the chosen Doppler
    // variant.
    if (display.showDoppler && hasSpeedErrors(session)) {
        const int variant = session.analysis.dopplerVariant;
        for (double sign : {1.0, -1.0})
            drawExtraTrace(painter, width, height, in, axes, 0x141464, Qt::DotLine,
                           [&](std::size_t f) { return knownFile(f) && flags(f).hasDeviceSpeed; },
                           [&](std::size_t i, const PlotSegment&) -> std::optional<double> {
                               return points[i].speed + sign * speedAccuracyOf(points[i], variant);
                           });
    }
}

// The speed or altitude of every drawn point; with "Ovl." each run moved onto the fastest.
void drawMainTrace(QPainter& painter, int width, int height, const PlotInputs& in, const SpeedPlotAxes& axes) {
    const Session& session = in.session;
    const DisplaySwitches& display = in.plots.display;
    const bool tracks = session.view.tracks;
    const bool filters = session.analysis.filtersOn;
    const bool doppler = session.analysis.useDopplerSpeeds;
    const bool irregularBreaks = firstInterval(session) > 0 && filters;
    // When files count as one, points are coloured by the value ramp; otherwise each segment's
    // file gets a palette colour.
    const bool byValue = filesCountAsOne(session);
    const int lineStyle = in.app.lineStyle;
    // The ramp colours are computed once here instead of once per point.
    std::array<BgrColour, kRampTop + 1> ramp{};
    for (int a = 0; a <= kRampTop; ++a) ramp[static_cast<std::size_t>(a)] = rampColour(lineStyle, a);
    const std::vector<PlotSegment> ranges = selectedRanges(session);
    // Skips the first one or two points of each segment. Without Doppler speeds the join test
    // reads i − 1 and i − 2, and skipping 2 keeps both inside the segment.
    const std::size_t skip = doppler ? 1 : 2;
    const auto used = [&](std::size_t i) { return (session.points[i].status & 1) != 0; };

    // One pass over the segments for the given time test and shift (templates: this runs for
    // every point of a long session).
    const auto pass = [&](const auto& drawn, std::int64_t shiftMs, const auto& colourOf, const auto& onFirst) {
        Trace trace(painter, width, height,
                    {lineStyleWidth(lineStyle), tracks, display.showPoints, tracks,
                     static_cast<double>(in.plots.track.pointRadius), false});
        bool first = true;
        for (const PlotSegment& r : ranges) {
            trace.breakLine();
            for (std::size_t i = r.first + skip; i < r.end; ++i) {
                const TrackPoint& p = session.points[i];
                if (!drawn(p)) {
                    trace.breakLine();
                    continue;
                }
                // onFirst runs once per pass, at the first drawn point, so a run with no points in
                // its window gets no legend line.
                if (first) {
                    onFirst();
                    first = false;
                }
                if (irregularBreaks && (p.status & 4)) trace.breakLine();
                const double value = display.showSpeed ? p.speed : p.altitude;
                // shiftMs moves overlaid runs onto the fastest run's times; it is 0 without
                // overlay.
                const int x = column(axes.x(p.timeMs + shiftMs));
                const int y = pixel(axes.y(value));
                if (trace.onLast(x, y)) continue;
                Trace::Join join = Trace::Join::Line;
                // With filters on, a point whose status is not exactly 1 starts without a line.
                // Without Doppler speeds, a point after an unused point (status bit 1 clear) is
                // joined by a level line.
                if (filters && p.status != 1) join = Trace::Join::Move;
                else if (!doppler && (!used(i - 1) || !used(i - 2))) join = Trace::Join::Level;
                const double radius = display.showHdop ? p.hdop + 0.5 : -1.0;
                // Points with negative speed get no mark.
                trace.add(x, y, colourOf(p, r), join, p.speed >= 0.0, radius);
            }
        }
    };

    // Without overlay there is a single pass over the points DrawnPoints accepts within the
    // track's time range.
    if (!display.overlayRuns) {
        const DrawnPoints drawn(in, trackTimeRange(session));
        const double top = axes.rampTop();
        pass([&](const TrackPoint& p) { return drawn(p); }, 0,
             [&](const TrackPoint& p, const PlotSegment& r) {
                 if (byValue) return ramp[static_cast<std::size_t>(rampIndex(display.showSpeed ? p.speed : p.altitude, top))];
                 return paletteColour(std::max(0, session.fileOfSegment(static_cast<std::size_t>(r.segment))));
             },
             [] {});
        return;
    }
    const int category = session.analysis.currentCategory;
    const std::vector<int> rows = overlaidRuns(in);
    if (rows.empty()) return;
    // The first row is the reference. Every run is shifted so its end meets this end time.
    // Example: the reference ends at 500 000 ms and a run at 300 000 ms, so the shift is +200 000
    // ms.
    const std::int64_t fastestEnd = session.results.bestRuns.at(category, rows.front()).endTimeMs;
    const QFontMetrics metrics(painter.font());
    for (int rank : rows) {
        const BestRun& run = session.results.bestRuns.at(category, rank);
        // The same 20 s padding that speedPlotTimeRange puts around the fastest run.
        const std::int64_t from = run.endTimeMs - run.durationMs - 20'000;
        const std::int64_t to = run.endTimeMs + 20'000;
        const BgrColour colour = paletteColour(rank);
        pass([&](const TrackPoint& p) { return p.timeMs >= from && p.timeMs <= to; }, fastestEnd - run.endTimeMs,
             [&](const TrackPoint&, const PlotSegment&) { return colour; },
             [&] {
                 const CalendarTime end = calendarFromMs(run.endTimeMs);
                 painter.setPen(toQColor(colour));
                 // Each rank gets its own legend line, 16 px further down per rank.
                 painter.drawText(2, 16 * (rank + 1),
                                  QString::fromStdString(format(texts::kRunLegend, end.hour, end.minute, end.second,
                                                                run.speed / session.analysis.unitFactor)));
             });
    }
}

// Saves the painter, moves its origin to the area and clips to it, so the drawing code works in
// coordinates starting at 0. Restoring afterwards leaves the caller's painter state unchanged.
void withArea(QPainter& painter, const QRect& area, const std::function<void(int, int)>& draw) {
    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(QRect(0, 0, area.width(), area.height()));
    draw(area.width(), area.height());
    painter.restore();
}

}  // namespace

bool speedPlotHasContent(const Session& session) {
    // Both a point count of 2 and a positive analysed span are needed.
    return session.pointCount() >= 2 && session.results.extent.firstTimeMs < session.results.extent.lastTimeMs;
}

void paintSpeedBackground(QPainter& painter, const QRect& area, const PlotInputs& in) {
    withArea(painter, area, [&](int width, int height) {
        painter.fillRect(0, 0, width, height, toQColor(in.app.backgroundColour));
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, width - 1, height - 1);
        const SpeedPlotAxes axes(in, width, height);
        // With no positive time span, only the background and frame are drawn.
        if (!axes.drawable()) return;
        drawRunSpan(painter, width, height, in, axes);
        // With overlay, runs are shifted in time, so the time grid is left out.
        if (!in.plots.display.overlayRuns) drawTimeGrid(painter, width, height, in, axes);
        drawValueGrid(painter, width, height, in, axes);
        // The extra traces are drawn only in speed mode and without overlay.
        if (in.plots.display.showSpeed && !in.plots.display.overlayRuns) drawExtraTraces(painter, width, height, in, axes);
        // The main trace is drawn when either lines (tracks) or point marks are on.
        if (in.session.view.tracks || in.plots.display.showPoints) drawMainTrace(painter, width, height, in, axes);
    });
}

void paintSpeedOverlay(QPainter& painter, const QRect& area, const PlotInputs& in) {
    const Session& session = in.session;
    // With no marked points, neither the highlight line nor the limit lines are drawn.
    if (session.markedPoints.empty()) return;
    withArea(painter, area, [&](int width, int height) {
        const SpeedPlotAxes axes(in, width, height);
        if (!axes.drawable()) return;
        QPen pen(toQColor(0x0000FF));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        const auto vertical = [&](std::int64_t t) {
            const int x = column(axes.x(t));
            painter.drawLine(x, 1, x, height - 2);
        };
        // The highlighted point's line is drawn only when its time is inside the shown range.
        const int h = highlightedPoint(session);
        if (h >= 0 && axes.time().contains(session.points[static_cast<std::size_t>(h)].timeMs))
            vertical(session.points[static_cast<std::size_t>(h)].timeMs);
        const AnalysisExtent& extent = session.results.extent;
        // Limits are stored in seconds, and 0 means unset, which falls back to the analysed
        // extent's edge. A limit line is drawn only strictly inside the frame.
        for (std::int64_t t : {session.startLimit ? session.startLimit * 1000 : extent.firstTimeMs,
                               session.stopLimit ? session.stopLimit * 1000 : extent.lastTimeMs}) {
            const int x = column(axes.x(t));
            if (x > 0 && x < width - 1) vertical(t);
        }
    });
}

void paintSpeedPlot(QPainter& painter, const QRect& area, const PlotInputs& in) {
    if (!speedPlotHasContent(in.session)) {
        // Without content, only the background and the empty-plot text are shown.
        paintEmptyPlot(painter, area, in.app.backgroundColour, texts::kEmptySpeedPlot);
        return;
    }
    paintSpeedBackground(painter, area, in);
    paintSpeedOverlay(painter, area, in);
}

}  // namespace velarun
