/*
 * Drives the track plot, the speed plot and the plot menu commands against sessions built from
 * steady synthetic segments and analysed, checking both pure layout helpers and widget behaviour.
 * Each case builds its own session through analysedSession or SessionBuilder, wraps it in a
 * PlotDocument so a PlotHub sees the session, app settings and plot settings together, then sends
 * keys or mouse events to a widget and reads the resulting state back from those structures.
 * Picture checks paint the track background into an off-screen image through the hub's inputs, so
 * they need no visible window. Stored pictures are compared pixel by pixel after a format
 * conversion.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "support/Analysis.h"
#include "support/MemorySettingsStore.h"
#include "support/ScriptedUserInterface.h"
#include "support/SessionBuilder.h"
#include "support/TempDir.h"
#include "velarun/analysis/Categories.h"
#include "velarun/export/BackgroundImages.h"
#include "velarun/export/CoordinateFile.h"
#include "velarun/ui/platform/QtImageDecoder.h"
#include "velarun/ui/plots/PlotAxes.h"
#include "velarun/ui/plots/PlotColours.h"
#include "velarun/ui/plots/DocumentPlots.h"
#include "velarun/ui/plots/PlotCommands.h"
#include "velarun/ui/plots/PlotHub.h"
#include "velarun/ui/plots/PolarData.h"
#include "velarun/ui/plots/SpeedPlotAxes.h"
#include "velarun/ui/plots/SpeedPlotWidget.h"
#include "velarun/ui/plots/TrackPlotPainter.h"
#include "velarun/ui/plots/TrackPlotWidget.h"

using namespace velarun;
using velarun::testing::SessionBuilder;
using velarun::testing::TempDir;

namespace {

// Start time shared by every built segment; point indices are later derived from offsets to it at
// one point a second.
constexpr std::int64_t kStart = velarun::testing::kTestStart;

// A reach to the north-east and back, analysed: a track with an extent in both directions.
Session analysedSession(int steps = 120) {
    using velarun::testing::steady;
    Session session = SessionBuilder()
                          .file(1000)
                          .segment(kStart, steady(steps, 1000, 36.0, 45.0) + steady(steps, 1000, 30.0, 225.0))
                          .take();
    // Set before analysing so the results are computed with this option on.
    session.analysis.useDopplerSpeeds = true;
    velarun::testing::analyse(session);
    return session;
}

// A document with its plots, as the window keeps them.
struct PlotDocument {
    Session session;
    AppSettings app;
    PlotSettings plots;
    PlotHub hub{session, app, plots};
    explicit PlotDocument(Session s) : session(std::move(s)) {}
};

// Paints into a fresh RGB32 image through the supplied callback, giving it the full image
// rectangle; the default size is 160 by 120.
QImage render(const std::function<void(QPainter&, const QRect&)>& paint, QSize size = {160, 120}) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paint(painter, QRect(QPoint(0, 0), size));
    return image;
}

QString goldenPath(const char* name) { return QStringLiteral(VELARUN_TEST_DATA "/plots/") + QLatin1String(name); }

// Compares a rendered picture with the stored one; VELARUN_UPDATE_PICTURES=1 writes it instead
// (look at it before committing it).
void compareWithStored(const QImage& image, const char* name) {
    // The file lies under the test data's plots directory, named as the data row gives it.
    const QString path = goldenPath(name);
    // When updating, the new picture is saved before it is read back, so the comparison that
    // follows passes by construction.
    if (qEnvironmentVariableIsSet("VELARUN_UPDATE_PICTURES")) QVERIFY(image.save(path));
    QImage stored(path);
    QVERIFY2(!stored.isNull(), qPrintable(path));
    // Both sides are converted to RGB32 so a stored file in another pixel format still compares by
    // colour alone.
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32), stored.convertToFormat(QImage::Format_RGB32));
}

}  // namespace

class PlotsTest : public QObject {
    Q_OBJECT

private slots:
    void projectionRoundTrip_data();
    void projectionRoundTrip();
    void wideFlatTrackFillsTheWidth();
    void zoomStepsAndStopsAtItsLimit();
    void gridLines_data();
    void gridLines();
    void gridStaysWhenTheTrackIsDragged();
    void rampColours_data();
    void rampColours();
    void timeGridPeriods_data();
    void timeGridPeriods();
    void valueAxisOfThirtyKnots();
    void valueAxisOfSeveralFilesReachesTheirTopSpeed();
    void polarRings_data();
    void polarRings();
    void windLiesAcrossTheSailingAxis();
    void registrationRoundTripThroughTheCoordinateFile();
    void speedPlotZoomOutStopsFifteenMinutesOut();
    void twoShiftClicksSetAscendingLimits();
    void stepsOfTheHighlightedPoint();
    void storedPictures_data();
    void storedPictures();
    void plotCommands();
};

// Three projection states: the fitted default, a zoomed and shifted one, and a far zoomed-out one
// with large shifts, to show the round trip holds across scales.
void PlotsTest::projectionRoundTrip_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("shiftX");
    QTest::addColumn<double>("shiftY");
    QTest::newRow("fitted") << 1.0 << 0.0 << 0.0;
    QTest::newRow("zoomed and shifted") << 37.5 << -120.0 << 55.5;
    QTest::newRow("far out") << 0.002 << 4000.0 << -9000.0;
}

void PlotsTest::projectionRoundTrip() {
    QFETCH(double, zoom);
    QFETCH(double, shiftX);
    QFETCH(double, shiftY);
    const Session session = analysedSession();
    TrackPlotState state;
    state.trackZoom = zoom;
    state.trackShiftX = shiftX;
    state.trackShiftY = shiftY;
    // A 640 by 480 projection of the analysed extent under the fetched zoom and shift.
    const TrackProjection p(session.results.extent, state, 640, 480);
    // Every seventeenth point is projected to pixels and back; both coordinates must return within
    // 1e-9 degrees.
    for (std::size_t i = 0; i < session.pointCount(); i += 17) {
        const TrackPoint& point = session.points[i];
        const GeoPoint back = p.toGeo(p.pixelX(point.longitude), p.pixelY(point.latitude));
        QVERIFY(std::fabs(back.latitude - point.latitude) < 1e-9);
        QVERIFY(std::fabs(back.longitude - point.longitude) < 1e-9);
    }
    // The north-west corner of the bounds sits at the shift.
    const AnalysisExtent& e = session.results.extent;
    // The expected pixel is the shift times the projection's scale rounded half up, e.g. a shift
    // of 55.5 at scale 2 gives 111.
    QCOMPARE(p.toPixel(e.maxLatitude, e.minLongitude),
             (PixelPoint{static_cast<int>(shiftX * p.scale() + 0.5), static_cast<int>(shiftY * p.scale() + 0.5)}));
}

void PlotsTest::wideFlatTrackFillsTheWidth() {
    AnalysisExtent e;
    e.minLongitude = 8.0;
    e.maxLongitude = 8.1;  // about 7 km
    e.minLatitude = 50.0;
    e.maxLatitude = 50.005;  // about 550 m
    // With the default state and a 401 by 301 widget, the long east-west side limits the scale, so
    // the east edge lands on the last column, 400.
    const TrackProjection p(e, {}, 401, 301);
    QCOMPARE(p.toPixel(e.minLatitude, e.maxLongitude).x, 400);
    QVERIFY(p.toPixel(e.minLatitude, e.maxLongitude).y < 100);  // an empty band below
}

void PlotsTest::zoomStepsAndStopsAtItsLimit() {
    PlotDocument doc(analysedSession());
    TrackPlotWidget plot(doc.hub);
    plot.resize(400, 300);
    // The geographic point under the widget's centre, taken before zooming to check that zooming
    // keeps it in place.
    const GeoPoint middle = plot.projection().toGeo(399 / 2.0, 299 / 2.0);
    QTest::keyClick(&plot, Qt::Key_Plus);
    // A plain plus key multiplies the track zoom by 1.2, from 1.0 to 1.2.
    QCOMPARE(doc.plots.track.trackZoom, 1.2);
    const GeoPoint after = plot.projection().toGeo(399 / 2.0, 299 / 2.0);
    QVERIFY(std::fabs(after.latitude - middle.latitude) < 1e-9);
    QVERIFY(std::fabs(after.longitude - middle.longitude) < 1e-9);
    // Shift with plus takes the fine step of 1.01, so the zoom becomes 1.212.
    QTest::keyClick(&plot, Qt::Key_Plus, Qt::ShiftModifier);
    QVERIFY(std::fabs(doc.plots.track.trackZoom - 1.2 * 1.01) < 1e-12);
    // Sixty more coarse steps would pass any sensible maximum, so the zoom must have been clamped
    // to kMaxPlotZoom; the hundred minus presses below likewise clamp to kMinPlotZoom.
    for (int k = 0; k < 60; ++k) QTest::keyClick(&plot, Qt::Key_Plus);
    QCOMPARE(doc.plots.track.trackZoom, kMaxPlotZoom);
    for (int k = 0; k < 100; ++k) QTest::keyClick(&plot, Qt::Key_Minus);
    QCOMPARE(doc.plots.track.trackZoom, kMinPlotZoom);
    // The picture keys zoom the other factor.
    QTest::keyClick(&plot, Qt::Key_Z);
    QCOMPARE(doc.plots.track.imageZoom, 1.2);
}

void PlotsTest::gridLines_data() {
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QList<int>>("lines");
    // Lines fall at multiples of spacing times scale, rounded, below the 99 pixel limit: 100 times
    // 0.25 gives 25, 50 and 75; 10 times 3.26 gives 32.6, 65.2 and 97.8, rounded to 33, 65 and 98.
    QTest::newRow("every 25 px") << 100.0 << 0.25 << QList<int>{25, 50, 75};
    QTest::newRow("rounded") << 10.0 << 3.26 << QList<int>{33, 65, 98};
    // Two-pixel spacing yields no lines, and a spacing of zero yields none either.
    QTest::newRow("2 px is too dense") << 1.0 << 2.0 << QList<int>{};
    QTest::newRow("none set") << 0.0 << 5.0 << QList<int>{};
}

void PlotsTest::gridLines() {
    QFETCH(double, spacing);
    QFETCH(double, scale);
    QFETCH(QList<int>, lines);
    const std::vector<int> got = trackGridLines(spacing, scale, 99);
    QCOMPARE(QList<int>(got.begin(), got.end()), lines);
}

void PlotsTest::gridStaysWhenTheTrackIsDragged() {
    PlotDocument doc(analysedSession());
    doc.session.plotGrid.gridSpacing = 100;
    // Each call renders the current track background afresh, so pictures taken before and after a
    // change can be compared.
    const auto picture = [&] {
        return render([&](QPainter& p, const QRect& r) { paintTrackBackground(p, r, doc.hub.inputs()); });
    };
    doc.session.view.tracks = false;  // the grid alone
    const QImage before = picture();
    TrackPlotWidget plot(doc.hub);
    plot.resize(160, 120);
    QTest::mousePress(&plot, Qt::LeftButton, {}, QPoint(50, 50));
    // The move is built by hand so its buttons field holds the left button, which makes the widget
    // treat it as a drag from the press at 50,50 to 80,70.
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 70), QPointF(80, 70), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&plot, &move);
    QVERIFY(doc.plots.track.trackShiftX > 0);
    QVERIFY(doc.plots.track.trackShiftY > 0);
    // The grid picture is unchanged although the shift moved, so grid lines stay fixed in the
    // widget while the track moves.
    QCOMPARE(picture(), before);
    // The track itself moves.
    doc.session.view.tracks = true;
    const QImage shifted = picture();
    // Resetting the plot state to its defaults must change the picture once tracks are drawn,
    // proving the drag shifted the track.
    doc.plots.track = {};
    QVERIFY(picture() != shifted);
}

void PlotsTest::rampColours_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("index");
    // Expected colours are plain integers in the byte order noted below, compared directly with
    // rampColour's return.
    QTest::addColumn<uint>("colour");
    // 0xBBGGRR
    QTest::newRow("0 low") << 0 << 0 << 0x000000u;
    QTest::newRow("0 middle") << 1 << 128 << 0x0081FFu;  // red, green 129
    QTest::newRow("0 top") << 0 << 255 << 0xFFFFFFu;
    QTest::newRow("2 low") << 2 << 0 << 0xFF0000u;
    QTest::newRow("3 middle") << 3 << 128 << 0x0000FFu;
    QTest::newRow("2 top") << 2 << 255 << 0x00FEFFu;
    QTest::newRow("4 low") << 4 << 0 << 0xFF4000u;
    QTest::newRow("5 middle") << 5 << 128 << 0x00FF00u;
    QTest::newRow("4 top") << 4 << 255 << 0x0000FFu;
    QTest::newRow("6 top") << 6 << 255 << 0x00FF00u;
    QTest::newRow("8 middle") << 8 << 128 << 0x7FFF7Fu;
    QTest::newRow("11 top") << 11 << 255 << 0x0000FFu;
}

void PlotsTest::rampColours() {
    QFETCH(int, style);
    QFETCH(int, index);
    QFETCH(uint, colour);
    QCOMPARE(rampColour(style, index), colour);
}

void PlotsTest::timeGridPeriods_data() {
    // Each row gives the plotted span in minutes and the expected minor and major grid periods in
    // seconds; zero means that grid is not drawn, e.g. a 40-day span has neither.
    QTest::addColumn<qint64>("spanMinutes");
    QTest::addColumn<qint64>("minor");
    QTest::addColumn<qint64>("major");
    QTest::newRow("9 min") << 9ll << 60ll << 3600ll;
    QTest::newRow("45 min") << 45ll << 300ll << 3600ll;
    QTest::newRow("2 h") << 120ll << 900ll << 3600ll;
    QTest::newRow("5 h") << 300ll << 0ll << 3600ll;
    QTest::newRow("15 h") << 900ll << 0ll << 7200ll;
    QTest::newRow("2 days") << 2880ll << 0ll << 21600ll;
    QTest::newRow("40 days") << 57600ll << 0ll << 0ll;
}

void PlotsTest::timeGridPeriods() {
    QFETCH(qint64, spanMinutes);
    QFETCH(qint64, minor);
    QFETCH(qint64, major);
    // The span is converted from minutes to milliseconds.
    const TimeGridPeriods periods = speedPlotTimeGrid(spanMinutes * 60'000);
    QCOMPARE(periods.minorSeconds, minor);
    QCOMPARE(periods.majorSeconds, major);
    if (spanMinutes != 45) return;
    // 12:40 to 13:25 UTC: dotted lines every 5 minutes from 12:45, the full hour dashed.
    const std::int64_t t0 = 1700000000000 - 1700000000000 % 86'400'000 + (12 * 60 + 40) * 60'000;
    // Five-minute lines strictly inside 12:40 to 13:25 are 12:45 through 13:20, eight in all, with
    // the fifth at 13:05.
    const std::vector<std::int64_t> minorTimes = gridTimes(t0, t0 + 45 * 60'000, minor);
    QCOMPARE(minorTimes.size(), std::size_t{8});
    QCOMPARE(clockLabel(minorTimes.front()), std::string("12:45"));
    QCOMPARE(clockLabel(minorTimes[4]), std::string("13:05"));
    const std::vector<std::int64_t> hours = gridTimes(t0, t0 + 45 * 60'000, major);
    QCOMPARE(hours.size(), std::size_t{1});
    QCOMPARE(clockLabel(hours.front()), std::string("13:00"));
    // Where both fall the dashed line is drawn, not a dotted one under it.
    QCOMPARE(gridTimes(t0, t0 + 45 * 60'000, minor, major).size(), std::size_t{7});
}

void PlotsTest::valueAxisOfThirtyKnots() {
    // Thirty knots converted to km/h and back, so the axis top is 30.
    const double top = 30 * 1.852 / 1.852;
    QCOMPARE(valueAxisStep(top), 10.0);
    std::vector<double> dashed, dotted;
    // Each grid line is sorted by its major flag: major lines are drawn dashed and minor lines
    // dotted.
    for (const ValueGridLine& line : valueGridLines(top)) (line.major ? dashed : dotted).push_back(line.value);
    // With a step of 10 the major lines sit at its multiples up to the top, and the minor lines at
    // the half steps between them.
    QCOMPARE(dashed, (std::vector<double>{10, 20, 30}));
    QCOMPARE(dotted, (std::vector<double>{5, 15, 25}));
    // The label's decimals follow the step: a step of 10 gives none and a step of 0.1 gives one.
    QCOMPARE(valueLabel(20, 10), std::string("20"));
    QCOMPARE(valueLabel(0.5, 0.1), std::string("0.5"));
    QCOMPARE(valueAxisStep(0.8), 0.1);
    QCOMPARE(valueAxisStep(4999), 1000.0);
}

void PlotsTest::valueAxisOfSeveralFilesReachesTheirTopSpeed() {
    using velarun::testing::steady;
    // Two files, one steady at 36 and one at 30, each with its own segment starting at kStart.
    Session session = SessionBuilder()
                          .file(1000)
                          .segment(kStart, steady(120, 1000, 36.0, 45.0))
                          .file(1000)
                          .segment(kStart, steady(120, 1000, 30.0, 225.0))
                          .take();
    velarun::testing::analyse(session);
    // Several files are ranked: the maximum category has no row of its own.
    QVERIFY(session.results.bestRuns.at(kCategoryMaximum, 0).empty());
    PlotDocument doc(std::move(session));
    const SpeedPlotAxes axes(doc.hub.inputs(), 400, 200);
    // The axis top must still reach about the faster file's 36, between 35.5 and 37.
    QVERIFY2(axes.top() > 35.5 && axes.top() < 37.0, qPrintable(QString::number(axes.top())));
}

void PlotsTest::polarRings_data() {
    // The speed is given in km/h and divided by unit, 1.852 for knots, before picking the
    // outermost polar ring.
    QTest::addColumn<double>("kmh");
    QTest::addColumn<double>("unit");
    QTest::addColumn<int>("top");
    // 38 km/h is about 20.5 knots and gets a ring of 30, while exactly 20 knots keeps a ring of
    // 20; about 10.8 knots gets 10 and 11 km/h gets 20.
    QTest::newRow("38 km/h in knots") << 38.0 << 1.852 << 30;
    QTest::newRow("below 11") << 20.0 << 1.852 << 10;
    QTest::newRow("exactly 20 knots") << 20 * 1.852 << 1.852 << 20;
    QTest::newRow("11 km/h") << 11.0 << 1.0 << 20;
    QTest::newRow("72.3 km/h") << 72.3 << 1.0 << 80;
}

void PlotsTest::polarRings() {
    QFETCH(double, kmh);
    QFETCH(double, unit);
    QFETCH(int, top);
    QCOMPARE(polarTopRing(kmh / unit), top);
}

void PlotsTest::windLiesAcrossTheSailingAxis() {
    // Reaches back and forth along bearing 45/225, a few off the axis; the fastest one heads
    // north-east. The wind blows across: from 135 or 315 degrees.
    std::vector<PlaneVelocity> velocities;
    // Each component of a unit vector on bearing 45.
    const double s = std::sqrt(0.5);
    // Fifty pairs: an outbound reach at 30 to 36 with a small wobble of up to 0.05 off the axis,
    // and a return reach at 0.8 of that speed on the opposite bearing.
    for (int k = 0; k < 50; ++k) {
        const double speed = 30 + k % 7;
        const double wobble = (k % 3 - 1) * 0.05;
        velocities.push_back({(s + wobble) * speed, (s - wobble) * speed});
        velocities.push_back({-s * speed * 0.8, -(s + wobble) * speed * 0.8});
    }
    // The fastest velocity passed, 40 along bearing 45, tells the estimate which way along the
    // axis is fastest; the wind must lie within 2 degrees of one of the two perpendiculars.
    const int wind = estimateWind(principalAxes(velocities), {s * 40, s * 40});
    QVERIFY2(std::abs(wind - 135) <= 2 || std::abs(wind - 315) <= 2, qPrintable(QString::number(wind)));
    // All equal values give the identity.
    const AxisFrame frame = principalAxes({{3, 3}, {3, 3}});
    QCOMPARE(frame.v[0][0], 1.0);
    QCOMPARE(frame.v[0][1], 0.0);
}

void PlotsTest::registrationRoundTripThroughTheCoordinateFile() {
    TempDir dir;
    const std::string picturePath = dir.path("chart.png");
    // A 40 by 30 picture with a yellow 10 by 8 block at 5,5 on dark cyan, so pixel 10,10 is yellow
    // and 20,25 is background.
    QImage chart(40, 30, QImage::Format_RGB32);
    chart.fill(Qt::darkCyan);
    QPainter(&chart).fillRect(5, 5, 10, 8, Qt::yellow);
    QVERIFY(chart.save(QString::fromStdString(picturePath)));

    PlotDocument doc(analysedSession());
    doc.session.view.tracks = false;
    doc.plots.track.trackZoom = 3.0;  // the registration keeps the zoom and the shift
    doc.plots.track.trackShiftX = 40.0;
    doc.plots.track.trackShiftY = 25.0;
    // The picture is the only recent image, so loading index 0 picks it.
    doc.app.recentImages = {picturePath};
    velarun::testing::ScriptedUserInterface ui;
    QtImageDecoder decoder;
    velarun::testing::MemorySettingsStore settings;
    ImageServices services{ui, decoder, settings, doc.app, {}};
    // Loading fails while the picture has no coordinate file and reports it with exactly one
    // message.
    QVERIFY(!LoadBackgroundImage(doc.session, 0, services));  // no coordinate file yet
    QCOMPARE(ui.messages.size(), std::size_t{1});

    TrackPlotWidget plot(doc.hub);
    plot.resize(160, 120);
    const auto picture = [&] {
        return render([&](QPainter& p, const QRect& r) { paintTrackBackground(p, r, doc.hub.inputs()); });
    };
    const QImage unregistered = picture();
    // Unregistered, the picture is painted so its yellow block covers widget pixel 10,10.
    QCOMPARE(unregistered.pixelColor(10, 10), QColor(Qt::yellow));
    // Registering ties the picture to geographic coordinates taken from the current zoom and
    // shift, which is why the view was zoomed and shifted first.
    plot.registerImage(ui);
    QVERIFY(doc.session.background.isRegistered());
    // Registered, the picture is drawn where it was shown unregistered (within a pixel's rounding).
    const QImage registered = picture();
    QCOMPARE(registered.pixelColor(10, 10), QColor(Qt::yellow));
    QCOMPARE(registered.pixelColor(20, 25), unregistered.pixelColor(20, 25));

    // Registration writes a coordinate file beside the picture, which must read back in the Read
    // state.
    const CoordinateFileContents written = readCoordinateFile(coordinateFilePath(picturePath));
    QCOMPARE(static_cast<int>(written.state), static_cast<int>(CoordinateFileContents::State::Read));
    // A new session with default plot settings loads the same picture and must get the same width
    // and top-left corner from that file.
    Session again = analysedSession();
    QVERIFY(LoadBackgroundImage(again, 0, services));
    QCOMPARE(again.background.imageWidthMeters, written.registration.widthMeters);
    QVERIFY(std::fabs(again.background.imageLonLeft - doc.session.background.imageLonLeft) < 1e-8);
    QVERIFY(std::fabs(again.background.imageLatTop - doc.session.background.imageLatTop) < 1e-8);
    // Ctrl+F again removes the registration.
    plot.registerImage(ui);
    QVERIFY(!doc.session.background.isRegistered());
}

void PlotsTest::speedPlotZoomOutStopsFifteenMinutesOut() {
    PlotDocument doc(analysedSession());
    SpeedPlotWidget plot(doc.hub);
    plot.resize(300, 100);
    // One plus key opens a time window whose start moves in by a tenth of the data span from the
    // first time.
    QTest::keyClick(&plot, Qt::Key_Plus);
    const AnalysisExtent& e = doc.session.results.extent;
    const std::int64_t span = e.lastTimeMs - e.firstTimeMs;
    QCOMPARE(doc.plots.speed.windowStartMs, e.firstTimeMs + std::llround(span * 0.1));
    // Forty minus presses are enough to hit the limit: the window then ends fifteen minutes beyond
    // each end of the data.
    for (int k = 0; k < 40; ++k) QTest::keyClick(&plot, Qt::Key_Minus);
    QCOMPARE(doc.plots.speed.windowStartMs, e.firstTimeMs - 15 * 60'000);
    QCOMPARE(doc.plots.speed.windowEndMs, e.lastTimeMs + 15 * 60'000);
}

void PlotsTest::twoShiftClicksSetAscendingLimits() {
    PlotDocument doc(analysedSession());
    SpeedPlotWidget plot(doc.hub);
    const AnalysisExtent& e = doc.session.results.extent;
    // The width is the span in seconds plus one, so each pixel column is one second from the first
    // time.
    plot.resize(static_cast<int>((e.lastTimeMs - e.firstTimeMs) / 1000) + 1, 100);  // 1 s per pixel
    QSignalSpy limitsSet(&doc.hub, &PlotHub::timeLimitsSet);
    // A window is set so the test can check that setting limits clears it.
    doc.plots.speed.windowStartMs = doc.session.results.extent.firstTimeMs;  // a window that the limits clear
    doc.plots.speed.windowEndMs = doc.session.results.extent.lastTimeMs;
    // The first shift-click only records a pending limit and emits nothing.
    QTest::mouseClick(&plot, Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 50));
    QCOMPARE(doc.plots.speed.limitPending, 1);
    QCOMPARE(limitsSet.count(), 0);
    // The second click at an earlier time completes the pair; the limits are sorted, giving start
    // at first plus 30 s and stop at first plus 200 s in seconds.
    QTest::mouseClick(&plot, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 50));
    QCOMPARE(limitsSet.count(), 1);
    QCOMPARE(doc.session.startLimit, e.firstTimeMs / 1000 + 30);
    QCOMPARE(doc.session.stopLimit, e.firstTimeMs / 1000 + 200);
    QVERIFY(!doc.plots.speed.hasWindow());
    QCOMPARE(doc.plots.speed.limitPending, 0);
}

void PlotsTest::stepsOfTheHighlightedPoint() {
    PlotDocument doc(analysedSession());
    TrackPlotWidget plot(doc.hub);
    SpeedPlotWidget speed(doc.hub);
    const AnalysisExtent& e = doc.session.results.extent;
    // One second per pixel, as in the limits test, so x is seconds after the first time.
    speed.resize(static_cast<int>((e.lastTimeMs - e.firstTimeMs) / 1000) + 1, 100);  // 1 s per pixel
    QSignalSpy changed(&doc.hub, &PlotHub::highlightChanged);
    QTest::mouseClick(&speed, Qt::LeftButton, {}, QPoint(100, 50));
    // A click at x 100 is 100 s after the first time; with one point a second from kStart, its
    // index is the offset of the first time in seconds plus 100.
    const int clicked = static_cast<int>((e.firstTimeMs - kStart) / 1000) + 100;  // one point a second
    QCOMPARE(doc.session.markedPoints, std::vector<int>{clicked});
    // Two forward steps on the track plot and one back on the speed plot leave the mark one past
    // the click, since both widgets share the hub.
    QTest::keyClick(&plot, Qt::Key_N);
    QTest::keyClick(&plot, Qt::Key_N);
    QTest::keyClick(&speed, Qt::Key_B);
    QCOMPARE(doc.session.markedPoints, std::vector<int>{clicked + 1});
    // The click and each of the three steps emit one highlight change.
    QCOMPARE(changed.count(), 4);
    doc.session.markedPoints = {0};
    // Stepping back from index 0 is refused and the mark stays.
    QTest::keyClick(&plot, Qt::Key_B);
    QCOMPARE(doc.session.markedPoints, std::vector<int>{0});
    // Past the end of the time range the step is refused.
    doc.plots.speed.windowStartMs = kStart;
    doc.plots.speed.windowEndMs = kStart + 10'000;
    doc.session.markedPoints = {10};
    QVERIFY(!doc.hub.stepHighlight(1));
    QCOMPARE(doc.session.markedPoints, std::vector<int>{10});
}

void PlotsTest::storedPictures_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("three files") << "three-files.png";
    QTest::newRow("speed ramp, a gap at rejected points") << "ramp-and-gap.png";
}

void PlotsTest::storedPictures() {
    using velarun::testing::steady;
    QFETCH(QString, name);
    Session session;
    if (name == "three-files.png") {
        // Three files side by side: green, red and blue, whatever the line style.
        SessionBuilder b;
        // Three files of forty points each at 30, on bearings 30, 60 and 90.
        for (int f = 0; f < 3; ++f) b.file(1000).segment(kStart, steady(40, 1000, 30.0, 30.0 + 30 * f));
        session = b.take();
    } else {
        // Slow (dark red), fast (yellow), then middling (orange) under the default line style.
        session = SessionBuilder()
                      .file(1000)
                      .segment(kStart, steady(20, 1000, 15.0, 60.0) + steady(20, 1000, 40.0, 60.0) +
                                           steady(20, 1000, 28.0, 100.0))
                      .take();
    }
    session.analysis.useDopplerSpeeds = true;
    velarun::testing::analyse(session);
    if (name != "three-files.png")
        for (std::size_t i = 44; i < 48; ++i) session.points[i].status = 0;  // rejected: the line breaks
    PlotDocument doc(std::move(session));
    doc.session.plotGrid.gridSpacing = 100;
    const QImage image =
        render([&](QPainter& p, const QRect& r) { paintTrackBackground(p, r, doc.hub.inputs()); }, {96, 72});
    compareWithStored(image, name.toLatin1().constData());
}

void PlotsTest::plotCommands() {
    Session session = analysedSession();
    AppSettings app;
    QWidget window;
    DocumentPlots plots(session, app, &window);
    velarun::testing::ScriptedUserInterface ui;
    QtImageDecoder decoder;
    velarun::testing::MemorySettingsStore settings;
    ImageServices images{ui, decoder, settings, app, {}};
    DocumentPlots* active = nullptr;
    // The commands ask the callback for the active document each time, so changing active below
    // changes their target without rebuilding the menu.
    PlotCommands commands(ui, images, [&] { return active; }, &window);
    QMenu menu;
    commands.addTo(menu);
    // Counts background rebuilds caused by the commands that follow.
    QSignalSpy rebuilt(&plots.hub(), &PlotHub::backgroundChanged);

    // The grid submenu hangs off the first top-level action; its seventh entry is 10km.
    QMenu* grid = menu.actions().front()->menu();
    QVERIFY(grid);
    QAction* tenKm = grid->actions().at(6);
    QCOMPARE(tenKm->text(), QStringLiteral("10km"));
    const double automatic = session.plotGrid.gridSpacing;
    // With no active document the action is a no-op and the automatic spacing stays.
    tenKm->trigger();  // no active document: nothing happens
    QCOMPARE(session.plotGrid.gridSpacing, automatic);
    // updateStates reads the active document again and sets enabled and checked states from it.
    commands.updateStates();
    QVERIFY(!tenKm->isEnabled());
    active = &plots;
    commands.updateStates();
    tenKm->trigger();
    // 10km is stored as a spacing of 10000 metres.
    QCOMPARE(session.plotGrid.gridSpacing, 10000.0);
    commands.updateStates();
    QVERIFY(tenKm->isChecked());
    // Once 10km is chosen, the fifth grid entry is no longer checked.
    QVERIFY(!grid->actions().at(4)->isChecked());

    // Searches top-level actions only, returning null when no text matches.
    const auto byText = [&](const char* text) {
        for (QAction* a : menu.actions())
            if (a->text() == QLatin1String(text)) return a;
        return static_cast<QAction*>(nullptr);
    };
    byText("Speed <-> Altitude")->trigger();
    QVERIFY(!plots.settings().display.showSpeed);
    byText("T&oggle Linestyle")->trigger();
    QCOMPARE(app.lineStyle, 4);
    // The grid change, the speed and altitude switch and the line style change each rebuild the
    // background once, three in all.
    QCOMPARE(rebuilt.count(), 3);
    QCOMPARE(commands.loadImage()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    QVERIFY(!commands.showSatellites()->isEnabled());  // made-up points carry no satellites in view
    QVERIFY(commands.showPolar()->isEnabled());
    // Picking a best-speed row marks the run's points.
    plots.showRun(0);
    const BestRun& run = session.results.bestRuns.at(session.analysis.currentCategory, 0);
    // The marks end at the run's end index and begin at the point whose time is the run's end time
    // minus its duration.
    QCOMPARE(session.markedPoints.back(), run.endIndex);
    QCOMPARE(session.points[static_cast<std::size_t>(session.markedPoints.front())].timeMs, run.endTimeMs - run.durationMs);
}

QTEST_MAIN(PlotsTest)
#include "PlotsTest.moc"
