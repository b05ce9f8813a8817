#include <cmath>
#include <fstream>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "ScriptedQtUserInterface.h"
#include "support/MemorySettingsStore.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "velarun/analysis/CCruncher.h"
#include "velarun/analysis/Categories.h"
#include "velarun/model/Format.h"
#include "velarun/ui/app/GateCommands.h"
#include "velarun/ui/app/MainWindow.h"
#include "velarun/ui/app/PlotWiring.h"
#include "velarun/ui/dialogs/WaypointGatesDialog.h"
#include "velarun/ui/document/Document.h"
#include "velarun/ui/plots/DocumentPlots.h"
#include "velarun/ui/plots/GatePainter.h"
#include "velarun/ui/plots/TrackPlotWidget.h"
#include "velarun/ui/view/FormView.h"

using namespace velarun;
using namespace velarun::ui;

namespace {

// The ride: 40 s at 20 m/s, heading 80 degrees, one point a second from 10:00:00. Distances
// below are metres along it from its first point.
constexpr double kLatitude = 50.0;
constexpr double kLongitude = 8.0;
constexpr double kHeading = 80.0 * 3.141592653589793 / 180.0;

GeoPoint alongRide(double metres) {
    const DegreeLengths m = CCruncher().MetersPerDegree(kLatitude);
    return {kLatitude + metres * std::cos(kHeading) / m.latitude, kLongitude + metres * std::sin(kHeading) / m.longitude};
}

std::string rideGpx() {
    std::string text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk><trkseg>\n";
    for (int s = 0; s <= 40; ++s) {
        const GeoPoint p = alongRide(20.0 * s);
        text += format("<trkpt lat=\"%.9f\" lon=\"%.9f\"><time>2024-06-01T10:00:%02dZ</time></trkpt>\n", p.latitude,
                       p.longitude, s);
    }
    return text + "</trkseg></trk></gpx>\n";
}

// Start 95 m and finish 575 m along the ride (track length 500, width 50): the lines stand at
// 85 m and 585 m, crossed 25 s apart.
std::string startFinishGts() {
    const GeoPoint start = alongRide(95);
    const GeoPoint finish = alongRide(575);
    return format("500\n50\n%.9f %.9f\n%.9f %.9f\n", start.longitude, start.latitude, finish.longitude,
                  finish.latitude);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A network that records what it is asked to fetch and answers nothing.
class RecordingHttp : public HttpClient {
public:
    std::vector<std::string>* addresses;
    explicit RecordingHttp(std::vector<std::string>* a) : addresses(a) {}
    std::unique_ptr<HttpRequest> newRequest() override {
        struct Request : HttpRequest {
            std::vector<std::string>* addresses;
            explicit Request(std::vector<std::string>* a) : addresses(a) {}
            HttpReply get(const std::string& address) override {
                addresses->push_back(address);
                return {};
            }
            HttpReply post(const std::string& address, const std::string&, const std::string&) override {
                addresses->push_back(address);
                return {};
            }
        };
        return std::make_unique<Request>(addresses);
    }
};

enum class Mouse { Click, Drag };

// One Shift gesture on the plot, between pixels given as metres along the ride (plus metres to
// the left of it, so that points off the track can be chosen).
struct Gesture {
    Mouse kind;
    double from;
    double to = 0.0;
};

}  // namespace

class GatesTest : public QObject {
    Q_OBJECT

    testing::ScriptedQtUserInterface* ui_ = nullptr;
    AppSettings app_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<testing::TempDir> dir_;
    testing::MemorySettingsStore* settings_ = nullptr;
    std::vector<std::string> fetched_;
    std::string ride_;

    FormView* view() { return window_->activeView(); }
    Document& document() { return view()->document(); }
    const Session& session() { return document().session(); }
    const GateSetup& gates() { return session().gates; }
    TrackPlotWidget* plot() { return &plotsOf(view())->track(); }
    QAction* action(const char* name) { return window_->findChild<QAction*>(name); }

    QPoint pixelAlong(double metres) {
        const GeoPoint p = alongRide(metres);
        const PixelPoint pixel = plot()->projection().toPixel(p.latitude, p.longitude);
        return {pixel.x, pixel.y};
    }
    void sendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, at, plot()->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(plot(), &event);
    }
    void gesture(const Gesture& g) {
        const QPoint from = pixelAlong(g.from);
        sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::ShiftModifier);
        const QPoint to = g.kind == Mouse::Drag ? pixelAlong(g.to) : from;
        if (g.kind == Mouse::Drag) {
            sendMouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, Qt::ShiftModifier);
            sendMouse(QEvent::MouseMove, to, Qt::LeftButton, Qt::ShiftModifier);
        }
        sendMouse(QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::ShiftModifier);
    }
    void wheel(int notchesTowardsUser) {
        const QPoint at(10, 10);
        QWheelEvent event(at, plot()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notchesTowardsUser), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot(), &event);
    }
    // The plot's position of a pixel: where a click puts a gate point.
    GeoPoint geoOf(QPoint pixel) { return plot()->projection().toGeo(pixel.x(), pixel.y()); }

    // The load dialog's second type is the text gate file.
    void loadGateFile(const std::string& path) {
        ui_->fileToOpen = ChosenFile{path, path.ends_with(".gts") ? 1 : 0};
        action("&Load Gates...")->trigger();
    }

private slots:
    void init() {
        app_ = AppSettings{};
        ui_ = new testing::ScriptedQtUserInterface;
        window_ = std::make_unique<MainWindow>(app_, *ui_);
        ui_->setParent(window_.get());
        auto settings = std::make_unique<testing::MemorySettingsStore>();
        settings_ = settings.get();
        fetched_.clear();
        new GateCommands(*window_, std::move(settings), std::make_unique<RecordingHttp>(&fetched_));
        dir_ = std::make_unique<testing::TempDir>();
        window_->resize(1280, 860);
        window_->show();
        ride_ = dir_->write("ride.gpx", rideGpx());
        QVERIFY(window_->openFiles({ride_}));
        QApplication::processEvents();
    }
    void cleanup() {
        window_.reset();
        dir_.reset();
    }

    // Shift and the mouse place and move gate points; each gesture ends with the gate analysis.
    void mouseGesturesSetUpTheGates() {
        struct Case {
            const char* name;
            bool entryGate;
            std::vector<Gesture> gestures;
            std::vector<double> expected;  // metres along the ride of each gate point
        };
        const std::vector<Case> cases{
            {"two clicks: start and finish", false, {{Mouse::Click, 95}, {Mouse::Click, 575}}, {95, 575}},
            {"a third click adds nothing", false,
             {{Mouse::Click, 95}, {Mouse::Click, 575}, {Mouse::Click, 300}}, {95, 575}},
            {"dragging the finish moves it", false,
             {{Mouse::Click, 95}, {Mouse::Click, 400}, {Mouse::Drag, 400, 575}}, {95, 575}},
            {"a drag from nowhere places a point and carries it", false, {{Mouse::Drag, 300, 95}}, {95}},
            {"entry gate: two more points", true,
             {{Mouse::Click, 95}, {Mouse::Click, 575}, {Mouse::Click, 20}, {Mouse::Click, 40}}, {95, 575, 20, 40}},
        };
        for (const Case& c : cases) {
            Session& session = document().mutableSession();
            session.gates.gatePointCount = 0;
            session.gates.entryGate = c.entryGate;
            session.results.bestRuns.at(kCategoryGates, 0) = BestRun{};
            for (const Gesture& g : c.gestures) gesture(g);
            QCOMPARE(gates().gatePointCount, static_cast<int>(c.expected.size()));
            for (std::size_t k = 0; k < c.expected.size(); ++k) {
                const GeoPoint want = geoOf(pixelAlong(c.expected[k]));
                QVERIFY2(std::fabs(gates().latitude[k] - want.latitude) < 1e-9, c.name);
                QVERIFY2(std::fabs(gates().longitude[k] - want.longitude) < 1e-9, c.name);
            }
            // The pair across the ride is timed as soon as the mouse lets go: 500 m in 25 s.
            if (c.expected.size() == 2 && c.expected[1] == 575)
                QVERIFY2(std::fabs(session.results.bestRuns.at(kCategoryGates, 0).speed - 72.0) < 0.5, c.name);
        }
    }

    // Over a gate point the plot takes hold of it and says how it can be moved.
    void hoverNamesTheGatePoint() {
        loadGateFile(dir_->write("pair.gts", startFinishGts()));
        document().mutableSession().gates.gatePointCount = 4;  // points 2 and 3 as an entry gate
        const GeoPoint entry = alongRide(20);
        document().mutableSession().gates.latitude[2] = entry.latitude;
        document().mutableSession().gates.longitude[2] = entry.longitude;
        struct Case {
            double metres;
            bool entryGate;
            const char* status;  // empty: nothing held
        };
        const Case cases[] = {{95, false, "move start gate (shift/click & drag)"},
                              {575, false, "move finish gate (shift/click & drag)"},
                              {20, false, "move gate (shift/click & drag)"},
                              {20, true, "move gate 2 (shift/click & drag)"},
                              {300, false, ""}};
        for (const Case& c : cases) {
            document().mutableSession().gates.entryGate = c.entryGate;
            window_->statusBar()->clearMessage();
            // Two pixels off the point: still within reach.
            sendMouse(QEvent::MouseMove, pixelAlong(c.metres) + QPoint(2, -2), Qt::NoButton, Qt::NoModifier);
            QApplication::processEvents();
            const bool held = *c.status != 0;
            QCOMPARE(plot()->cursor().shape(), held ? Qt::PointingHandCursor : Qt::ArrowCursor);
            if (held) QCOMPARE(window_->statusBar()->currentMessage(), QString(c.status));
        }
    }

    // Ctrl and the wheel change the width by a metre a notch, within its limits; the gate
    // analysis runs when the key is let go.
    void ctrlWheelChangesTheWidth() {
        loadGateFile(dir_->write("pair.gts", startFinishGts()));
        QCOMPARE(gates().gatePointCount, 2);
        struct Case {
            double width;
            int notches;  // towards the person: positive
            double expected;
        };
        const Case cases[] = {{12, 2, 14}, {12, -5, 10}, {0, 1, -10}, {0, -1, -10}, {-20, 1, -19}, {-170, -1, -170}};
        for (const Case& c : cases) {
            document().mutableSession().gates.gateWidth = c.width;
            const int steps = std::abs(c.notches);
            for (int k = 0; k < steps; ++k) wheel(c.notches > 0 ? 1 : -1);
            QCOMPARE(gates().gateWidth, c.expected);
        }
        // Narrowed to 10 m, the pair still times the ride, once Ctrl is released.
        document().mutableSession().gates.gateWidth = 11;
        wheel(-1);
        document().mutableSession().results.bestRuns.at(kCategoryGates, 0) = BestRun{};
        QTest::keyRelease(plot(), Qt::Key_Control);
        QVERIFY(std::fabs(session().results.bestRuns.at(kCategoryGates, 0).speed - 72.0) < 1e-6);
    }

    // The gates category of the window shows what velarun-cli reports for the same files, and
    // "Save Results" there writes the same gate report.
    void gatesModeMatchesTheCommandLine() {
        const std::string course = dir_->write("course.gts", startFinishGts());
        loadGateFile(course);
        auto* gatesButton = view()->findChild<QPushButton*>("mode0");
        QVERIFY(gatesButton->isEnabled());
        gatesButton->click();
        QCOMPARE(session().analysis.currentCategory, kCategoryGates);
        auto* best = view()->findChild<QTableView*>("BestSpeedList");
        QCOMPARE(best->model()->rowCount(), 1);

        const std::string saved = dir_->path("gates.txt");
        ui_->fileToSave = ChosenFile{saved, 0};
        action("Save &Results...")->trigger();
        std::string written = readAll(saved);
        for (std::size_t at; (at = written.find("\r\n")) != std::string::npos;) written.erase(at, 1);

        const testing::ProgramResult cli =
            testing::runProgram("velarun-cli", {"report", ride_, "--gates", course, "--category", "0"});
        QCOMPARE(cli.exitCode, 0);
        QVERIFY(cli.out.find(" 72.000 ") != std::string::npos);
        QCOMPARE(written, cli.out);
    }

    // Menu rules and the commands that change the set-up.
    void gateCommandsFollowTheSetUp() {
        struct Rule {
            const char* action;
            bool withoutGates;
            bool withPair;
        };
        const Rule rules[] = {{"&Delete Gates", false, true},   {"Save &Gates...", false, true},
                              {"Show Buoy Positions", false, true}, {"&Load Gates...", true, true}};
        for (const Rule& r : rules) QCOMPARE(action(r.action)->isEnabled(), r.withoutGates);
        QVERIFY(!view()->findChild<QPushButton*>("mode0")->isEnabled());
        loadGateFile(dir_->write("pair.gts", startFinishGts()));
        for (const Rule& r : rules) QCOMPARE(action(r.action)->isEnabled(), r.withPair);

        // While gates are set a switch that re-analyses times the passes again; "Altitude" (shown
        // outside the gates category) does not.
        QVERIFY(session().analysis.currentCategory != kCategoryGates);
        for (const auto& [box, timed] : {std::pair{"Filters", true}, {"Altitude", false}}) {
            document().mutableSession().results.bestRuns.at(kCategoryGates, 0) = BestRun{};
            auto* check = view()->findChild<QCheckBox*>(box);
            QVERIFY(check->isEnabled());
            check->click();
            QCOMPARE(session().results.bestRuns.at(kCategoryGates, 0).speed > 0, timed);
        }

        // Saved and loaded again, the pair comes back; the gate register stays silent while off.
        const std::string saved = dir_->path("pair.gtx");
        ui_->fileToSave = ChosenFile{saved, 0};
        action("Save &Gates...")->trigger();
        const GateSetup before = gates();
        loadGateFile(saved);
        QCOMPARE(gates().gatePointCount, 2);
        QVERIFY(std::fabs(gates().latitude[1] - before.latitude[1]) < 1e-7);
        QVERIFY(fetched_.empty());
        settings_->writeInt("gateregister", 1);
        action("Save &Gates...")->trigger();
        QCOMPARE(fetched_.size(), std::size_t{1});

        // Entry gate: armed (checked), then removed again with the gates results shown.
        action("Set Entry Gate")->trigger();
        QVERIFY(gates().entryGate && action("Set Entry Gate")->isChecked());
        document().mutableSession().gates.gatePointCount = 4;
        action("Set Entry Gate")->trigger();
        QVERIFY(!gates().entryGate && !action("Set Entry Gate")->isChecked());
        QCOMPARE(gates().gatePointCount, 2);
        QCOMPARE(session().analysis.currentCategory, kCategoryGates);

        // A track length from the menu times the pair again: 250 m from the start line.
        window_->findChild<QAction*>("Tracklength 250m (start-line)")->trigger();
        QCOMPARE(gates().trackLength, -250.0);
        auto* lengths = window_->findChild<QAction*>("Tracklength")->menu();
        emit lengths->aboutToShow();
        QVERIFY(window_->findChild<QAction*>("Tracklength 250m (start-line)")->isChecked());
        QVERIFY(!window_->findChild<QAction*>("Tracklength 500m")->isChecked());
        QVERIFY(std::fabs(session().results.bestRuns.at(kCategoryGates, 0).speed - 72.0) < 1e-6);

        // Deleting them leaves the gates category for "10sec" and disables what needs gates.
        action("&Delete Gates")->trigger();
        QCOMPARE(gates().gatePointCount, 0);
        QCOMPARE(session().analysis.currentCategory, kCategory10s);
        QVERIFY(!view()->findChild<QPushButton*>("mode0")->isEnabled());
        QVERIFY(!action("Save &Gates...")->isEnabled());
    }

    // The corridor drawn around a pair 480 m apart on an east-west axis (north is up: the
    // width runs along y), from metres east of point 0 and north of the axis.
    void corridorOutlines() {
        AnalysisExtent extent;
        extent.minLatitude = 49.99;
        extent.maxLatitude = 50.01;
        extent.minLongitude = 7.99;
        extent.maxLongitude = 8.02;
        const TrackProjection projection(extent, TrackPlotState{}, 800, 600);
        const double s = projection.scale();
        Session session;
        session.gates.latitude[0] = session.gates.latitude[1] = 50.0;
        session.gates.longitude[0] = 8.0;
        session.gates.longitude[1] = 8.0 + 480 / projection.metresPerDegreeLongitude();
        session.gates.gatePointCount = 2;
        const double x0 = projection.pixelX(8.0);
        const double y0 = projection.pixelY(50.0);
        const auto at = [&](double east, double north) {
            return QPoint(static_cast<int>(std::lround(x0 + east * s)), static_cast<int>(std::lround(y0 - north * s)));
        };
        // The sectors of 40 degrees reach 250 m at 10 and 20 degrees off the axis.
        const double degree = 3.141592653589793 / 180;
        const double r10 = 250 * std::cos(10 * degree), h10 = 250 * std::sin(10 * degree);
        const double r20 = 250 * std::cos(20 * degree), h20 = 250 * std::sin(20 * degree);
        struct Case {
            const char* name;
            double trackLength;
            double width;
            bool constrain;
            bool entryGate;
            std::vector<QPoint> expected;
        };
        const std::vector<Case> cases{
            {"500 m about the middle", 500, 50, false, false, {at(-10, 25), at(-10, -25), at(490, -25), at(490, 25)}},
            {"constrained: between the points", 500, 50, true, false, {at(0, 25), at(0, -25), at(480, -25), at(480, 25)}},
            {"start line: from point 0", -250, 30, false, false, {at(0, 15), at(0, -15), at(250, -15), at(250, 15)}},
            {"40 degrees: sectors from the start line", 250, -40, false, false,
             {at(0, 20), at(0, -20), at(r20, -20 - h20), at(r10, -20 - h10), at(250, -20), at(250, 20),
              at(r10, 20 + h10), at(r20, 20 + h20)}},
            {"buoys: none", 500, 0, false, false, {}},
            {"entry gate: none", 500, 50, false, true, {}},
        };
        for (const Case& c : cases) {
            session.gates.trackLength = c.trackLength;
            session.gates.gateWidth = c.width;
            session.gates.entryGate = c.entryGate;
            session.analysis.constrainToGates = c.constrain;
            session.analysis.currentCategory = kCategory10s;
            const std::vector<QPoint> outline = gateCorridorOutline(session, projection);
            QVERIFY2(outline.size() == c.expected.size(), c.name);
            for (std::size_t k = 0; k < outline.size(); ++k)
                QVERIFY2((outline[k] - c.expected[k]).manhattanLength() <= 1, c.name);
        }
    }

    // "Waypoints - Select Gates": the chosen start and finish become the gate pair, shown at once.
    void waypointDialogMakesTheGates() {
        Session& session = document().mutableSession();
        const GeoPoint start = alongRide(95);
        const GeoPoint finish = alongRide(575);
        session.waypoints = {{start.latitude, start.longitude, 1.5, "START"},
                             {50.1, 8.1, 0.0, "OTHER"},
                             {finish.latitude, finish.longitude, 0.0, "FINISH"}};
        QTimer::singleShot(0, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<WaypointGatesDialog*>(widget);
                if (dialog == nullptr || !dialog->isVisible()) continue;
                auto* list = dialog->findChild<QListWidget*>("waypoints");
                list->setCurrentRow(0);
                dialog->findChild<QPushButton*>("start")->click();
                list->setCurrentRow(2);
                dialog->findChild<QPushButton*>("finish")->click();
                QCOMPARE(list->item(0)->text(),
                         QString::fromStdString(format("  1 START %.5f %.5f 1.5 ***Start***", alongRide(95).longitude,
                                                       alongRide(95).latitude)));
                QVERIFY(list->item(2)->text().endsWith(" ***Finish***"));
                dialog->accept();
            }
        });
        QVERIFY(chooseGatesFromWaypoints(document(), window_.get()));
        QCOMPARE(gates().gatePointCount, 2);
        QCOMPARE(gates().latitude[0], start.latitude);
        QCOMPARE(gates().longitude[1], finish.longitude);
        QCOMPARE(session.analysis.currentCategory, kCategoryGates);
        QVERIFY(view()->findChild<QPushButton*>("mode0")->isChecked());
        QVERIFY(std::fabs(session.results.bestRuns.at(kCategoryGates, 0).speed - 72.0) < 1e-6);
    }
};

QTEST_MAIN(GatesTest)
#include "GatesTest.moc"
