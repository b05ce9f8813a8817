// plot-screenshots: the plots of a session grabbed from their widgets, for review
// (scripts/screenshots-plots).
//
//   plot-screenshots FILE OUTDIR
//
// Writes track-by-speed.png (the fastest 10 s run selected), track-zoomed.png (zoomed in with
// point and HDoP circles), speed-traces.png (with the extra traces), polar.png,
// satellites-polar.png, satellites-time.png and track-image.png (a registered chart under the
// track).
#include <cstdio>
#include <string>

#include <QApplication>
#include <QDir>
#include <QPainter>

#include "QuietUserInterface.h"
#include "velarun/analysis/DetermineMaxSpeed.h"
#include "velarun/export/BackgroundImages.h"
#include "velarun/load/LoadFiles.h"
#include "velarun/platform/Clock.h"
#include "velarun/platform/SettingsStore.h"
#include "velarun/platform/UserInterface.h"
#include "velarun/ui/platform/QtImageDecoder.h"
#include "velarun/ui/plots/PlotPoints.h"
#include "velarun/ui/plots/PolarWindows.h"
#include "velarun/ui/plots/SpeedPlotWidget.h"
#include "velarun/ui/plots/TrackPlotWidget.h"

using namespace velarun;
using velarun::tools::QuietUserInterface;

namespace {

// A clock whose wall and processor times are always 0; the screenshots need no timing, so any
// duration measured through it comes out as 0.
class NoClock : public Clock {
public:
    double wallSeconds() override { return 0; }
    double processSeconds() override { return 0; }
};

// A store with nothing in it: every read gives no value, and every write or removal reports
// success without keeping anything, so image loading here starts from defaults.
class NoSettings : public SettingsStore {
public:
    std::optional<std::int32_t> readInt(const std::string&) override { return std::nullopt; }
    std::optional<std::string> readString(const std::string&) override { return std::nullopt; }
    bool writeInt(const std::string&, std::int32_t) override { return true; }
    bool writeString(const std::string&, const std::string&) override { return true; }
    bool remove(const std::string&) override { return true; }
};

// The widget is shown and pending events are processed before the grab, so it is painted at its
// set size. A failed write is only reported on stderr and does not change the exit status.
void save(QWidget& widget, const QString& path) {
    widget.show();
    QApplication::processEvents();
    if (!widget.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    widget.hide();
}

}  // namespace

// Exit status: 2 for too few arguments, 1 when loading fails or gives fewer than two points,
// otherwise 0.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: plot-screenshots FILE OUTDIR\n");
        return 2;
    }
    // mkpath creates OUTDIR with any missing parents. Its result is not checked, so a failure only
    // shows up as the "cannot write" messages.
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    Session session;
    AppSettings settings;
    QuietUserInterface ui;
    NoClock clock;
    AnalysisServices analysis{ui, clock, nullptr};
    // After loading, the session is analysed through this callback, so the category results exist
    // before the plots are built.
    LoadServices load{ui, settings, [&](Session& s) { DetermineMaxSpeed(s, settings, settings.maxRows, analysis); }, {}};
    if (!LoadFiles(session, {argv[1]}, load) || session.pointCount() < 2) return 1;

    PlotSettings plots;
    PlotHub hub(session, settings, plots);
    TrackPlotWidget track(hub);
    SpeedPlotWidget speed(hub);
    track.resize(720, 480);
    speed.resize(720, 240);

    // Category 8 is the 10 s duration. markRun fills markedPoints, which the zoom step below
    // reads.
    session.analysis.currentCategory = 8;  // 10 s
    markRun(session, 8, 0);
    save(track, out + "/track-by-speed.png");

    plots.display.showDoppler = true;
    plots.display.showHdop = true;
    plots.display.showAccuracy = true;
    save(speed, out + "/speed-traces.png");

    // Zoomed in on the selected run, with the points and their HDoP circles.
    plots.display.showPoints = true;
    // The marked point halfway along the list; with 101 marked points this is index 50.
    const TrackPoint& middle = session.points[static_cast<std::size_t>(session.markedPoints[session.markedPoints.size() / 2])];
    plots.track.trackZoom = 60;
    // The projection is taken after the zoom is set to 60, so the pixel positions already reflect
    // it. The point's offset from the centre (360, 240 is half of 720 x 480) is divided by the
    // scale to get shift units, then subtracted.
    TrackProjection p = track.projection();
    plots.track.trackShiftX -= (p.pixelX(middle.longitude) - 360) / p.scale();
    plots.track.trackShiftY -= (p.pixelY(middle.latitude) - 240) / p.scale();
    // The rebuild makes the widget use the new zoom and shift.
    hub.rebuild();
    save(track, out + "/track-zoomed.png");

    // Plot settings go back to their defaults, so zoom, shift, points and traces do not carry over
    // into the polar windows.
    plots = PlotSettings{};
    hub.rebuild();
    PolarWindow polar(hub);
    save(polar, out + "/polar.png");
    SatelliteWindow satellites(hub);
    save(satellites, out + "/satellites-polar.png");
    // The same window is grabbed a second time, now showing the time diagram.
    satellites.showTimeDiagram(true);
    save(satellites, out + "/satellites-time.png");

    // A chart drawn for the area, registered where it lies under the fitted track.
    const QString chartPath = out + "/chart.png";
    // The chart has the track widget's size. The sea fill, a sand-coloured ellipse at the lower
    // left and the word drawn down the right edge make it easy to recognise under the track.
    QImage chart(720, 480, QImage::Format_RGB32);
    chart.fill(QColor(170, 210, 235));
    {
        QPainter painter(&chart);
        painter.setBrush(QColor(235, 220, 170));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(60, 420), 220, 140);
        painter.setPen(QColor(60, 90, 140));
        for (int y = 40; y < 480; y += 80) painter.drawText(600, y, QStringLiteral("chart"));
    }
    chart.save(chartPath);
    QtImageDecoder decoder;
    NoSettings store;
    ImageServices images{ui, decoder, store, settings, {}};
    // The recent-image list holds only the chart's path; the image services read these same
    // settings.
    settings.recentImages = {chartPath.toStdString()};
    LoadBackgroundImage(session, 0, images);
    track.registerImage(ui);
    save(track, out + "/track-image.png");
    // The temporary chart is removed, so OUTDIR keeps only the screenshots.
    QFile::remove(chartPath);
    return 0;
}
