// plot-draw: how long the plots take to draw a long session offscreen (bench/plot-draw).
//
//   plot-draw FILE [--runs N] [--pictures DIR]
//
// Loads and analyses FILE as the program does, then times a full rebuild of the track plot's
// cached layer (fitted, and zoomed in on the middle), of the speed plot's layer, and an overlay
// repaint (the highlighted point moved: the layer copied and the overlay drawn) of both plots.
// With --pictures it also draws both layers with real lines (as an SVG would get them), writes
// both versions and counts the pixels in which they differ.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include "QuietUserInterface.h"
#include "velarun/analysis/DetermineMaxSpeed.h"
#include "velarun/load/LoadFiles.h"
#include "velarun/platform/Clock.h"
#include "velarun/platform/UserInterface.h"
#include "velarun/ui/plots/PlotInputs.h"
#include "velarun/ui/plots/SpeedPlotPainter.h"
#include "velarun/ui/plots/TrackPlotPainter.h"

using namespace velarun;
using velarun::tools::QuietUserInterface;

namespace {

class SteadyClock : public Clock {
public:
    double wallSeconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    double processSeconds() override { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
};

double milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double processMilliseconds(const std::function<void()>& work) {
    const std::clock_t start = std::clock();
    work();
    return static_cast<double>(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}

// Fastest and median wall time of `runs` timings, and the fastest processor time (which a busy
// machine disturbs less).
void report(const char* what, int runs, const std::function<void()>& work) {
    std::vector<double> wall, cpu;
    for (int k = 0; k < runs; ++k) {
        double w = 0.0;
        cpu.push_back(processMilliseconds([&] { w = milliseconds(work); }));
        wall.push_back(w);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-42s wall fastest %8.2f ms  median %8.2f ms   cpu fastest %8.2f ms\n", what, wall.front(),
                wall[wall.size() / 2], cpu.front());
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::string file;
    std::string pictures;
    int runs = 5;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--runs" && k + 1 < argc) runs = std::max(1, std::atoi(argv[++k]));
        else if (a == "--pictures" && k + 1 < argc) pictures = argv[++k];
        else file = a;
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: plot-draw FILE [--runs N] [--pictures DIR]\n");
        return 2;
    }

    Session session;
    AppSettings settings;
    QuietUserInterface ui;
    SteadyClock clock;
    AnalysisServices analysis{ui, clock, nullptr};
    LoadServices load{ui, settings, [&](Session& loaded) { DetermineMaxSpeed(loaded, settings, settings.maxRows, analysis); }, {}};
    const double loadMs = milliseconds([&] { LoadFiles(session, {file}, load); });
    std::printf("%s: %zu points, loaded and analysed in %.1f s\n", file.c_str(), session.pointCount(), loadMs / 1000);
    if (session.pointCount() < 2) return 1;

    PlotSettings plots;
    const PlotInputs in{session, settings, plots};
    const QRect trackArea(0, 0, 1000, 650);
    const QRect speedArea(0, 0, 1000, 300);
    QImage trackLayer(trackArea.size(), QImage::Format_ARGB32_Premultiplied);
    QImage speedLayer(speedArea.size(), QImage::Format_ARGB32_Premultiplied);
    QImage screen(trackArea.size(), QImage::Format_ARGB32_Premultiplied);
    const auto draw = [](QImage& image, const std::function<void(QPainter&)>& paint) {
        QPainter painter(&image);
        paint(painter);
    };

    report("track plot layer, fitted (1000 x 650)", runs,
           [&] { draw(trackLayer, [&](QPainter& p) { paintTrackBackground(p, trackArea, in); }); });
    plots.track.trackZoom = 20;
    plots.track.trackShiftX = -0.475 * (trackArea.width() - 1) / TrackProjection(session.results.extent, {}, 1000, 650).scale();
    report("track plot layer, zoomed 20 x", runs,
           [&] { draw(trackLayer, [&](QPainter& p) { paintTrackBackground(p, trackArea, in); }); });
    plots.track = {};
    draw(trackLayer, [&](QPainter& p) { paintTrackBackground(p, trackArea, in); });
    report("speed plot layer, whole day (1000 x 300)", runs,
           [&] { draw(speedLayer, [&](QPainter& p) { paintSpeedBackground(p, speedArea, in); }); });

    // The highlighted point walks along; each repaint copies the layer and draws the overlay.
    std::size_t step = 0;
    const auto moveHighlight = [&] {
        session.markedPoints.assign(1, static_cast<int>((session.pointCount() / 7 + 997 * step++) % session.pointCount()));
    };
    report("track plot overlay repaint (point moved)", runs * 10, [&] {
        moveHighlight();
        draw(screen, [&](QPainter& p) {
            p.drawImage(0, 0, trackLayer);
            paintTrackOverlay(p, trackArea, in);
        });
    });
    report("speed plot overlay repaint (point moved)", runs * 10, [&] {
        moveHighlight();
        draw(screen, [&](QPainter& p) {
            p.drawImage(0, 0, speedLayer);
            paintSpeedOverlay(p, speedArea, in);
        });
    });

    if (!pictures.empty()) {
        // The same layers drawn with real lines (recorded, then replayed into a picture), to
        // compare with the pixel-set lines.
        session.markedPoints.clear();
        const auto compare = [&](const char* name, const QRect& area, const std::function<void(QPainter&)>& paint) {
            QImage fast(area.size(), QImage::Format_RGB32);
            QImage lines(area.size(), QImage::Format_RGB32);
            draw(fast, paint);
            QPicture recorded;
            {
                QPainter painter(&recorded);
                paint(painter);
            }
            const double ms = milliseconds([&] { draw(lines, [&](QPainter& p) { p.drawPicture(0, 0, recorded); }); });
            // Neighbouring ramp colours differ by a few units per channel; a change of more than 24
            // in a channel is one the eye sees.
            long differing = 0, visibly = 0;
            for (int y = 0; y < fast.height(); ++y)
                for (int x = 0; x < fast.width(); ++x) {
                    const QRgb a = fast.pixel(x, y), b = lines.pixel(x, y);
                    if (a == b) continue;
                    ++differing;
                    if (std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24 ||
                        std::abs(qBlue(a) - qBlue(b)) > 24)
                        ++visibly;
                }
            fast.save(QString::fromStdString(pictures + "/" + name + "-pixels.png"));
            lines.save(QString::fromStdString(pictures + "/" + name + "-lines.png"));
            std::printf("%s with real lines: %.0f ms; of %d pixels %ld differ from the pixel-set lines, %ld by more "
                        "than 24 in a channel\n",
                        name, ms, fast.width() * fast.height(), differing, visibly);
        };
        compare("track", trackArea, [&](QPainter& p) { paintTrackBackground(p, trackArea, in); });
        compare("speed", speedArea, [&](QPainter& p) { paintSpeedBackground(p, speedArea, in); });
    }
    return 0;
}
