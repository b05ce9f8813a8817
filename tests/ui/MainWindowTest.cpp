/*
 * Drives the main window through a scripted user interface and checks that its tree, tables, line
 * edits, actions and report follow the loaded Session. init builds a fresh settings object,
 * window, scripted interface and temporary directory before every slot, and cleanup tears them
 * down, so no state carries from one slot to the next. Most slots open the bundled sample, act on
 * widgets found by object name and compare what is shown with the Session of the window's active
 * FormView. Answers to questions, chosen file paths and messages pass through fields of the
 * scripted interface, while modal dialogs are answered by a zero-delay timer.
 */
#include <clocale>
#include <filesystem>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "ScriptedQtUserInterface.h"
#include "support/TempDir.h"
#include "velarun/export/CoordinateFile.h"
#include "velarun/model/Format.h"
#include "velarun/ui/app/Application.h"
#include "velarun/ui/app/MainWindow.h"
#include "velarun/ui/dialogs/FilterDialog.h"
#include "velarun/ui/dialogs/TimeLimitDialog.h"
#include "velarun/ui/document/Document.h"
#include "velarun/ui/models/PointListFormat.h"
#include "velarun/ui/view/FormView.h"

using namespace velarun;
using namespace velarun::ui;

namespace {

// VELARUN_SAMPLES is a macro holding the samples directory; every slot that opens a file uses this
// one NMEA sample or copies of it.
const std::string kSample = std::string(VELARUN_SAMPLES) + "/session.nmea";

// Reads through the model's default display role, so the test compares the text the table shows
// rather than the underlying number.
QString cellText(QTableView* table, int row, int column) {
    return table->model()->index(row, column).data().toString();
}

// Finds a column by its horizontal header text, leftmost match first; -1 means no column has that
// header, which the tests use to check that a column is hidden.
int columnOf(QTableView* table, const QString& header) {
    for (int c = 0; c < table->model()->columnCount(); ++c)
        if (table->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == header) return c;
    return -1;
}

QAction* action(MainWindow& window, const char* name) { return window.findChild<QAction*>(name); }

// Answers the next modal dialog of type D once it is up.
template <typename D>
void whenDialogOpens(std::function<void(D*)> act) {
    // A zero-delay timer fires only once the event loop runs again, which is inside the modal loop
    // of the dialog the caller opens next; only the first visible top-level widget of type D is
    // handed to act, and if none is up yet, act never runs.
    QTimer::singleShot(0, [act] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<D*>(widget); dialog != nullptr && dialog->isVisible()) return act(dialog);
    });
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    testing::ScriptedQtUserInterface* ui_ = nullptr;
    // Handed to each new window; slots change recentImages here and later read minReadSpeedKnots
    // back, so the window works on this object itself.
    AppSettings app_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<testing::TempDir> dir_;

    // Every accessor goes through the active view, so after another openFiles call they reach the
    // newest document.
    FormView* view() { return window_->activeView(); }
    const Session& session() { return view()->document().session(); }
    QTableView* points() { return view()->findChild<QTableView*>("PointList"); }
    QTableView* best() { return view()->findChild<QTableView*>("BestSpeedList"); }

    // Copies of the sample under other names: a set of several files.
    std::vector<std::string> sampleCopies(int n) {
        std::vector<std::string> paths;
        for (int k = 1; k <= n; ++k) {
            const std::string path = dir_->path("rider" + std::to_string(k) + ".nmea");
            // overwrite_existing keeps copy_file from throwing when a file of that name is already
            // in the temporary directory.
            std::filesystem::copy_file(kSample, path, std::filesystem::copy_options::overwrite_existing);
            paths.push_back(path);
        }
        return paths;
    }

private slots:
    void init() {
        app_ = AppSettings{};
        ui_ = new testing::ScriptedQtUserInterface;
        window_ = std::make_unique<MainWindow>(app_, *ui_);
        // Parented to the window, the scripted interface is deleted by Qt together with the window
        // in cleanup, so it needs no owner of its own.
        ui_->setParent(window_.get());
        dir_ = std::make_unique<testing::TempDir>();
        window_->resize(1280, 860);
        window_->show();
    }
    void cleanup() {
        // The window, and with it the scripted interface, goes before the temporary directory is
        // removed.
        window_.reset();
        dir_.reset();
    }

    // The sample's tree, point list and best list show the core's values.
    void sampleShowsTheCoresValues() {
        QVERIFY(window_->openFiles({kSample}));
        const Session& s = session();
        auto* tree = view()->findChild<QTreeWidget*>("fileTree");
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("GPS-Files"));
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QString("session.nmea"));
        QCOMPARE(tree->topLevelItem(0)->child(0)->childCount(), static_cast<int>(s.segments.size()));
        QCOMPARE(tree->topLevelItem(0)->child(0)->child(0)->text(0), QString::fromStdString(s.segments[0].name));

        // 1000 is the height of the point list's window, as pointListWindowFollowsTheMark shows
        // for 5000 points.
        QCOMPARE(points()->model()->rowCount(), 1000);
        const int speed = columnOf(points(), "[knots]");
        QVERIFY(speed >= 0);
        for (int row : {0, 1, 500, 999}) {
            // Column 0 is the 1-based point number padded to four characters: row 0 shows "   1".
            QCOMPARE(cellText(points(), row, 0), QString::fromStdString(format("%4d", row + 1)));
            // Speeds are held in km/h and shown in knots, negatives clamped to zero: 18.52 km/h
            // gives 10.000.
            QCOMPARE(cellText(points(), row, speed),
                     QString::fromStdString(format("%6.3f", std::max(0.0, s.points[row].speed) / 1.852)));
        }

        // bestRuns.at(category, rank): the first two ranks of category 8 feed the first row of the
        // best list and the Avg 2 field.
        const BestRun& first = s.results.bestRuns.at(8, 0);
        QVERIFY(!first.empty());
        QCOMPARE(cellText(best(), 0, columnOf(best(), "[knots]")),
                 QString::fromStdString(format("%6.3f", first.speed / 1.852)));
        QCOMPARE(best()->model()->rowCount(), 10);
        // Mean of the two best runs in knots: runs of 20 and 18 km/h give 19 / 1.852 = 10.259.
        const double avg2 = (first.speed + s.results.bestRuns.at(8, 1).speed) / 2 / 1.852;
        QCOMPARE(view()->findChild<QLineEdit*>("Avg 2:")->text(), QString::fromStdString(format("%.3f", avg2)));
    }

    // Two files: one tree entry each, under the root; unchecking one re-analyses the other alone.
    void twoFilesMakeTwoBranches() {
        ui_->answers = {false, false};  // neither averaging nor concatenating
        QVERIFY(window_->openFiles(sampleCopies(2)));
        auto* root = view()->findChild<QTreeWidget*>("fileTree")->topLevelItem(0);
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(root->child(1)->text(0), QString("rider2.nmea"));
        // With two files selected the single-file best list is off and the ranking across files is
        // on; after one file is unchecked the two swap.
        QVERIFY(!action(*window_, "Show &Bestspeed List...")->isEnabled());
        QVERIFY(action(*window_, "Show &Ranking...")->isEnabled());

        root->child(1)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(session().selectedFiles, std::vector<int>{0});
        QCOMPARE(session().selectedSegments.size(), std::size_t{1});
        QVERIFY(action(*window_, "Show &Bestspeed List...")->isEnabled());
        QVERIFY(!action(*window_, "Show &Ranking...")->isEnabled());
    }

    // Every option switch runs the analysis again: the report's header follows it.
    void optionSwitchesReanalyse() {
        QVERIFY(window_->openFiles({kSample}));
        struct Case {
            const char* name;
            const char* line;  // in the report while the switch is on
        };
        // Each line is looked for in resultsText, which the analysis rewrites; clicking twice
        // tests both states, so a line left over from the previous state fails the check.
        const Case cases[] = {{"Projection", "projected (straight) speeds\n"},
                              {"Interpolation", "linear interpolation, "},
                              {"1/Leg", "one run per leg"},
                              {"Doppler", "accumulated Doppler speeds\n"}};
        for (const Case& c : cases) {
            auto* box = view()->findChild<QCheckBox*>(c.name);
            QVERIFY2(box && box->isEnabled(), c.name);
            for (int k = 0; k < 2; ++k) {
                box->click();
                const bool has = session().results.resultsText.find(c.line) != std::string::npos;
                QVERIFY2(has == box->isChecked(), c.name);
            }
        }
        auto* altitude = view()->findChild<QCheckBox*>("Altitude");
        altitude->click();
        QVERIFY(session().results.resultsText.find("altitude(s) not considered") == std::string::npos);
        // Switching the filters off must change the total length, which shows the analysis really
        // ran again without them.
        const double lengthBefore = session().results.extent.totalLengthKm;
        view()->findChild<QCheckBox*>("Filters")->click();
        QVERIFY(!session().analysis.filtersOn);
        QVERIFY(session().results.extent.totalLengthKm != lengthBefore);
    }

    // Modes enable the switches that apply to them; a mode without results computes them.
    void resultModes() {
        QVERIFY(window_->openFiles({kSample}));
        // Selecting a category whose results were never searched runs the search, which sets
        // results.searched[16] and fills the best list.
        view()->findChild<QPushButton*>("mode16")->click();
        QCOMPARE(session().analysis.currentCategory, 16);
        QVERIFY(session().results.searched[16]);
        QVERIFY(best()->model()->rowCount() > 0);
        QVERIFY(!view()->findChild<QCheckBox*>("Projection")->isEnabled());
        QVERIFY(!view()->findChild<QCheckBox*>("Interpolation")->isEnabled());
        QCOMPARE(view()->findChild<QCheckBox*>("HDoP")->text(), QString("50m"));
        view()->findChild<QPushButton*>("mode4")->click();
        QVERIFY(view()->findChild<QCheckBox*>("Projection")->isEnabled());
        // After switching to mode 4 the best list's third column (index 2) is headed "[m]".
        QCOMPARE(columnOf(best(), "[m]"), 2);
    }

    // Display switches only change what is shown: list columns follow them, "Vic." and "Ovl."
    // exclude each other, and nothing is analysed again.
    void displaySwitches() {
        QVERIFY(window_->openFiles({kSample}));
        // Kept to show at the end that no display switch ran the analysis again: the report must
        // stay identical.
        const std::string report = session().results.resultsText;
        auto box = [this](const char* name) { return view()->findChild<QCheckBox*>(name); };
        box("Sats")->click();
        QCOMPARE(columnOf(points(), "Sats"), -1);
        // The Sats column comes back only while Vic. is on; clicking Ovl. clears Vic. and the
        // column goes with it.
        box("Vic.")->click();
        QVERIFY(columnOf(points(), "Sats") > 0);
        box("Ovl.")->click();
        QVERIFY(!box("Vic.")->isChecked());
        QCOMPARE(columnOf(points(), "Sats"), -1);
        box("Dop.")->click();
        QVERIFY(columnOf(points(), QString::fromUtf8("COG[\xC2\xB0]")) > 0);
        box("HDoP")->click();
        QVERIFY(columnOf(best(), "mHDoP") > 0);
        view()->findChild<QRadioButton*>("km/h")->click();
        QVERIFY(columnOf(points(), "[km/h]") > 0);
        QCOMPARE(session().results.resultsText, report);
    }

    // Digits alone are minutes and a trailing s means seconds, within 1 to 1440 minutes: "90s"
    // gives 90 s and "5" gives 300 s, while "1441" and "0s" raise one message and leave the last
    // accepted 300 s in categoryWindow[13].
    void durationField() {
        QVERIFY(window_->openFiles({kSample}));
        auto* duration = view()->findChild<QLineEdit*>("duration");
        struct Case {
            const char* typed;
            const char* shown;
            double window;
            bool message;
        };
        const Case cases[] = {{"90s", "90sec", 90, false}, {"5", "5min", 300, false}, {"1441", "5min", 300, true},
                              {"0s", "5min", 300, true}};
        for (const Case& c : cases) {
            ui_->messages.clear();
            duration->setText(c.typed);
            // setText does not emit editingFinished, so the signal is invoked directly, as when
            // the person leaves the field.
            QMetaObject::invokeMethod(duration, "editingFinished");
            if (c.message) {
                QCOMPARE(ui_->messages, std::vector<std::string>{
                    "specify duration in minutes or\nseconds (with a trailing 's') range: (1...24*60)"});
                // After a rejected entry the field is reset by hand to the last accepted text, so
                // the next case starts from a valid field.
                duration->setText(c.shown);
            } else {
                QVERIFY(ui_->messages.empty());
                QCOMPARE(duration->text(), QString(c.shown));
            }
            QCOMPARE(session().analysis.categoryWindow[13], c.window);
        }
        // With the duration mode current a new window computes its results.
        view()->selectResultMode(13);
        duration->setText("2");
        QMetaObject::invokeMethod(duration, "editingFinished");
        QVERIFY(session().results.searched[13]);
        QVERIFY(session().results.resultsText.find("\n2min:\n") != std::string::npos);
    }

    void deletePoints() {
        QVERIFY(window_->openFiles({kSample}));
        const std::size_t before = session().pointCount();
        auto* button = view()->findChild<QPushButton*>("deletePoints");
        QVERIFY(!button->isEnabled());
        // Selecting row 5 marks point index 5, enables the delete button and shows that point's
        // 1-based number in the status text.
        points()->selectRow(5);
        QCOMPARE(session().markedPoints, std::vector<int>{5});
        QVERIFY(button->isEnabled());
        QVERIFY(ui_->statusText().startsWith(" 6: "));
        // The following point's time is kept: after the deletion it must be at index 5, so the
        // rest have moved down by one.
        const std::int64_t sixth = session().points[6].timeMs;
        button->click();
        QCOMPARE(session().pointCount(), before - 1);
        QCOMPARE(session().points[5].timeMs, sixth);
        QVERIFY(!button->isEnabled());
    }

    void timeLimitsSetAndReset() {
        QVERIFY(window_->openFiles({kSample}));
        QVERIFY(!action(*window_, "Reset Timelimits")->isEnabled());
        // Hour and minute of the first point; the dialog gets that time and the time one hour
        // later, typed as HHMM.
        const auto first = calendarFromMsForTest(session().results.extent.firstTimeMs);
        whenDialogOpens<TimeLimitDialog>([&](TimeLimitDialog* dialog) {
            dialog->findChild<QLineEdit*>("start")->setText(QString::asprintf("%02d%02d", first.first, first.second));
            dialog->findChild<QLineEdit*>("stop")->setText(QString::asprintf("%02d%02d", first.first + 1, first.second));
            dialog->accept();
        });
        action(*window_, "Set &Timelimits...")->trigger();
        QVERIFY(session().startLimit != 0);
        // A difference of 3600 for one hour shows that the limits are held in seconds.
        QCOMPARE(session().stopLimit - session().startLimit, std::int64_t{3600});
        QCOMPARE(view()->findChild<QLineEdit*>("timeLimits")->text(),
                 QString::asprintf("%02d:%02d - %02d:%02d", first.first, first.second, first.first + 1, first.second));
        QVERIFY(session().results.resultsText.find("time limits: ") != std::string::npos);
        QVERIFY(action(*window_, "Reset Timelimits")->isEnabled());

        action(*window_, "Reset Timelimits")->trigger();
        // A startLimit of zero goes with the "no timelimits" text and with no limits line in the
        // report.
        QCOMPARE(session().startLimit, std::int64_t{0});
        QCOMPARE(view()->findChild<QLineEdit*>("timeLimits")->text(), QString("no timelimits"));
        QVERIFY(session().results.resultsText.find("time limits: ") == std::string::npos);
        QVERIFY(!action(*window_, "Reset Timelimits")->isEnabled());
    }

    // The dialog's limits and enabling; OK reloads only for settings that act while reading.
    void filterSettings() {
        ui_->answers = {false, false};
        QVERIFY(window_->openFiles(sampleCopies(2)));
        FilterDialog dialog(FilterValues::from(app_, session()), session());
        auto* accel = dialog.findChild<QSpinBox*>("maxAccel");
        // With two files loaded the acceleration and speed-error limits start disabled.
        QVERIFY(!accel->isEnabled());
        QVERIFY(!dialog.findChild<QSpinBox*>("maxSpeedError")->isEnabled());
        // The spin box holds tenths: 400 shows as 40.0 and stepUp leaves it there, so 400 is the
        // maximum; 1 shows as 0.1.
        accel->setValue(400);
        accel->stepUp();
        QCOMPARE(accel->text(), QString("40.0"));
        accel->setValue(1);
        QCOMPARE(accel->text(), QString("0.1"));

        struct Case {
            const char* name;
            std::function<void(FilterValues&)> change;
            FilterEffect effect;
        };
        const Case cases[] = {
            {"alpha radius", [](FilterValues& v) { v.alphaRadius = 60; }, FilterEffect::Reanalyse},
            {"minimum speed", [](FilterValues& v) { v.minAnalysisKnots = 8; }, FilterEffect::Reanalyse},
            {"split", [](FilterValues& v) { v.splitHours = 2; }, FilterEffect::Reload},
            {"minimum read speed", [](FilterValues& v) { v.minReadKnots = 10; }, FilterEffect::Reload},
        };
        // Each case starts from a fresh Session and AppSettings, so only its one change decides
        // the result: settings that act while reading return Reload, the others Reanalyse.
        for (const Case& c : cases) {
            Session probe;
            probe.minSpeedKnots = 3;
            AppSettings app;
            FilterValues values = FilterValues::from(app, probe);
            c.change(values);
            QVERIFY2(applyFilterValues(values, app, probe) == c.effect, c.name);
        }

        // Through the menu: a higher minimum read speed reads the files again with fewer points.
        const std::size_t before = session().pointCount();
        whenDialogOpens<FilterDialog>([](FilterDialog* d) {
            d->findChild<QSpinBox*>("minRead")->setValue(12);
            d->accept();
        });
        action(*window_, "Filter Settings...")->trigger();
        // Accepting reloads the files: the new read speed reaches both app_ and the session, and
        // fewer points pass it.
        QCOMPARE(app_.minReadSpeedKnots, 12);
        QVERIFY(session().pointCount() < before);
        QCOMPARE(session().minSpeedKnots, 12);
    }

    // The list of 5000 points marking point 3000 starts at 2750; without marks at 0.
    void pointListWindowFollowsTheMark() {
        // The list shows 1000 rows starting 250 before the mark, kept within the points: a mark at
        // 3000 starts at 2750, one at 4900 at 5000 - 1000 = 4000, and one at 100 at 0.
        Session s;
        s.points.reserve(5000);
        s.points.setSize(5000);
        s.segments.push_back({});
        s.segments[0].pointCount = 5000;
        s.selectedSegments = {0};
        QCOMPARE(pointListWindow(s).rows, std::size_t{1000});
        QCOMPARE(pointListWindow(s).firstPoint, std::size_t{0});
        s.markedPoints = {3000};
        QCOMPARE(pointListWindow(s).firstPoint, std::size_t{2750});
        s.markedPoints = {4900};
        QCOMPARE(pointListWindow(s).firstPoint, std::size_t{4000});
        s.markedPoints = {100};
        QCOMPARE(pointListWindow(s).firstPoint, std::size_t{0});
    }

    // Results saved with one file are the report.
    void saveResults() {
        QVERIFY(window_->openFiles({kSample}));
        const std::string path = dir_->path("ranking.txt");
        ui_->fileToSave = ChosenFile{path, 0};
        action(*window_, "Save &Results...")->trigger();
        std::string expected;
        // The saved file has CRLF line ends, so each \n of the report becomes \r\n in the expected
        // text.
        for (char c : session().results.resultsText) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
        std::ifstream in(path, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        QCOMPARE(written, expected);
    }

    // A recent picture registered near the track's north-west corner is put under a newly opened
    // track; one farther than the match distance is not.
    void openingMatchesARecentPicture() {
        QVERIFY(window_->openFiles({kSample}));
        const AnalysisExtent extent = session().results.extent;
        QVERIFY(!session().background.picture);
        // Writes a 40 x 30 image and its coordinate file, which puts the image's corner
        // offsetDegrees west and north of the track's north-west corner and sets the width that
        // comes back as imageWidthMeters.
        const auto picture = [this](const char* name, double offsetDegrees, const AnalysisExtent& at) {
            const std::string path = dir_->path(name);
            QImage chart(40, 30, QImage::Format_RGB32);
            chart.fill(Qt::darkCyan);
            chart.save(QString::fromStdString(path));
            writeCoordinateFile(coordinateFilePath(path),
                                {at.minLongitude - offsetDegrees, at.maxLatitude + offsetDegrees, 2500.0});
            return path;
        };
        // far comes first in the list, yet only near, 0.001 degrees off, lies within the match
        // distance, so near is the one chosen.
        app_.recentImages = {picture("far.png", 0.1, extent), picture("near.png", 0.001, extent)};
        QVERIFY(window_->openFiles({kSample}));
        QVERIFY(session().background.picture);
        QCOMPARE(session().background.imageWidthMeters, 2500.0);
        QVERIFY(session().background.imagePath.find("near") != std::string::npos);

        // With only the far picture listed, opening the same sample again leaves the background
        // empty.
        app_.recentImages = {picture("far.png", 0.1, extent)};
        QVERIFY(window_->openFiles({kSample}));
        QVERIFY(!session().background.picture);
    }

    // The plot keys act wherever the focus is in the window, except in a text field: N and B step
    // the highlighted point, A reports the satellites the NMEA file holds for it.
    void plotKeysActFromTheWholeWindow() {
        QVERIFY(window_->openFiles({kSample}));
        // The keys are the window's shortcuts: they reach it once it is active again after the
        // progress window of the opening has closed.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        points()->setFocus();
        points()->selectRow(5);
        QCOMPARE(session().markedPoints.front(), 5);
        QTest::keyClick(points(), Qt::Key_N);
        QTest::keyClick(points(), Qt::Key_N);
        QTest::keyClick(points(), Qt::Key_B);
        // Two N and one B from point 5 leave the mark on point 6.
        QCOMPARE(session().markedPoints.front(), 6);

        QTest::keyClick(points(), Qt::Key_A);
        QCOMPARE(ui_->messages.size(), std::size_t{1});
        // Early in the sample the receiver has 10 satellites in the fix and 11 in view.
        QCOMPARE(ui_->messages.back(), std::string("10 SatsGGA: - 11 SatsGSV:"));

        // A field the person types into keeps its letters.
        auto* field = view()->findChild<QLineEdit*>("duration");
        QVERIFY(field && !field->isReadOnly());
        // The field is enabled so that it can take the focus; the key typed into it must not move
        // the mark.
        field->setEnabled(true);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_N);
        QCOMPARE(session().markedPoints.front(), 6);
    }

private:
    // Hour and minute within the day of a millisecond time, taken modulo 86400 seconds: 37,800,000
    // ms is 37,800 s, which gives 10:30.
    static std::pair<int, int> calendarFromMsForTest(std::int64_t ms) {
        const std::int64_t secondsOfDay = (ms / 1000) % 86400;
        return {static_cast<int>(secondsOfDay / 3600), static_cast<int>(secondsOfDay / 60 % 60)};
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot, calling init before and cleanup
// after each.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
