/*
 * Checks that the best-speed list shows an Error column only when the analysis produced errors,
 * with the same value in every row as in the report text. analysedSession builds one or two steady
 * files, sets each point's speed accuracy and runs the analysis. The data-driven slot then
 * compares column presence and cell texts with the expected string, where an empty string means no
 * column.
 */
#include <algorithm>

#include <QTest>

#include "support/Analysis.h"
#include "support/SessionBuilder.h"
#include "velarun/analysis/Categories.h"
#include "velarun/ui/models/BestSpeedFormat.h"

using namespace velarun;
using namespace velarun::ui;

namespace {

// Both files start at this time, so with two devices their points cover the same seconds.
constexpr std::int64_t kStart = 1700000000000;

// 130 s at 36 km/h with a speed accuracy of 0.5 km/h (the second device 0.3 km/h).
Session analysedSession(bool accuracyInFile, bool deviceSpeeds, bool twoDevices) {
    FileDataFlags flags = testing::deviceSpeedFlags();
    flags.hasSpeedAccuracy = accuracyInFile;
    testing::SessionBuilder builder;
    builder.file(1000, flags).segment(kStart, testing::steady(130, 1000, 36));
    if (twoDevices) builder.file(1000, flags).segment(kStart, testing::steady(130, 1000, 36), 50.0001);
    Session session = builder.take();
    // Indices up to 130 are taken as the first file's points and get 0.5, and any later ones, from
    // the second file, get 0.3, matching the one- and two-device rows of the data.
    for (std::size_t k = 0; k < session.pointCount(); ++k) session.points[k].speedAccuracy = k <= 130 ? 0.5 : 0.3;
    session.analysis.useDopplerSpeeds = deviceSpeeds;
    // Fixed settings keep the printed value predictable: unit factor 1 leaves 36 as 36.000, and
    // the category is 10 s.
    session.analysis.gaussianErrors = false;
    session.analysis.unitFactor = 1.0;
    session.analysis.currentCategory = kCategory10s;
    // Averaging of two units is switched on only for the two-device case, which yields the
    // combined error.
    session.averageTwoUnits = twoDevices;
    testing::analyse(session);
    return session;
}

}  // namespace

// The best-speed list shows the errors the analysis left in the tables, the same the report
// prints, without the report being asked for first.
class BestSpeedListTest : public QObject {
    Q_OBJECT

private slots:
    // Worked case for two devices: sqrt(0.25 + 0.09) = 0.5831, halved 0.2915, shown as "0.292".
    // Positional speeds still get the column, but with 0.000.
    void errorsComeWithTheAnalysis_data() {
        QTest::addColumn<bool>("accuracyInFile");
        QTest::addColumn<bool>("deviceSpeeds");
        QTest::addColumn<bool>("twoDevices");
        QTest::addColumn<QString>("error");  // empty: no error column
        QTest::newRow("device speeds with their accuracy") << true << true << false << "0.500";
        QTest::newRow("positional speeds") << true << false << false << "0.000";
        QTest::newRow("no accuracy in the file") << false << true << false << "";
        // sqrt(0.5² + 0.3²) / 2
        QTest::newRow("two devices") << true << true << true << "0.292";
    }

    void errorsComeWithTheAnalysis() {
        QFETCH(bool, accuracyInFile);
        QFETCH(bool, deviceSpeeds);
        QFETCH(bool, twoDevices);
        QFETCH(QString, error);
        const Session session = analysedSession(accuracyInFile, deviceSpeeds, twoDevices);
        const BestSpeedFormat list(session, 10, false, DisplaySwitches{});
        QVERIFY(list.rowCount() > 0);
        const auto& columns = list.columns();
        // The column must be present exactly when an error text is expected; without it the test
        // ends here.
        const bool hasColumn = std::find(columns.begin(), columns.end(), BestColumn::Error) != columns.end();
        QCOMPARE(hasColumn, !error.isEmpty());
        if (!hasColumn) return;
        for (std::size_t row = 0; row < list.rowCount(); ++row)
            QCOMPARE(QString::fromStdString(list.cell(BestColumn::Error, row)), error);
        // Only with device speeds is the report checked, for a line "36.000+/-0.500" ending in a
        // newline, or in a space when two devices are averaged.
        if (deviceSpeeds)
            QVERIFY(QString::fromStdString(session.results.resultsText)
                        .contains("36.000+/-" + error + (twoDevices ? " " : "\n")));
    }
};

QTEST_GUILESS_MAIN(BestSpeedListTest)

#include "BestSpeedListTest.moc"
