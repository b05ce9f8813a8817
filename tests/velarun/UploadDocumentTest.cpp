/*
 * Checks the upload text built from a six-point session. It covers the form-encoded XML result
 * document from ResultDocument, the run spans that pick which points an item lists, and the
 * plain-text preview. The document is assembled in a fixed order: linear items, then projected
 * items, then finish. Tests compare the text character by character or search it for fragments.
 */
#include <gtest/gtest.h>

#include "support/UploadFixtures.h"
#include "velarun/analysis/Categories.h"
#include "velarun/export/upload/PreviewText.h"
#include "velarun/export/upload/ResultDocument.h"
#include "velarun/export/upload/RunSpan.h"

namespace velarun {
namespace {

using testing::kTestStart;
using testing::setRow;
using testing::setRows;
using testing::sixPoints;

// Facts whose texts need escaping: underscore and @ in the login, % and an apostrophe in the
// password, % in the home page URL.
DocumentFacts facts() {
    DocumentFacts f;
    f.login = "a_b@x.org";
    f.password = "p%q'r";
    f.homePage = "https://velarun.example/%7E";
    f.startTimeMs = kTestStart + 1000;
    return f;
}

// Linear items are added first, and projectedSpeeds is switched on only between the two calls, so
// projected items follow the linear ones and the session keeps that setting afterwards.
std::string document(Session& session, const DocumentFacts& f) {
    AppSettings app;
    ResultDocument doc(session, f);
    doc.addLinearItems(session);
    session.analysis.projectedSpeeds = true;
    doc.addProjectedItems(session);
    return doc.finish(session, app);
}

// The first point's position block, repeated in several items.
const char* const kPosition0 =
    "            <position lat=\"50.00000000\" lon=\"-2.50000000\">\n"
    "                <ele>0.0</ele>\n"
    "            </position>\n";

// Everything in the expected text follows from sixPoints, setRows and facts().
TEST(UploadDocumentTest, OneDeviceDocumentToTheCharacter) {
    Session session = sixPoints();
    setRows(session);
    // On the first line the declaration's '<', '?' and '"' become %3C, %3F and %22; later markup
    // is left as is. Values are percent-encoded: '_' and '@' in the login, '%' and the apostrophe
    // in the password, '%' in the creator URL, '+' in the firmware, and the user name's '&' after
    // XML escaping, giving %26amp;. Point lists end every line but the last with ',%0A'. Speeds
    // are in knots: 50 m in 5 s is 10 m/s = 19.438 knots, and best5Average 6.000 equals (20 + 10)
    // / 5.
    const std::string expected = std::string() +
        "speedResults=%3C%3Fxml version=%221.0%22 encoding=%22UTF-8%22 standalone=%22yes%22%3F%3E\n"
        "<speedResults version=\"2.0\" creator=\"Velarun V6.197 - https://velarun.example/%257E\" "
        "integration=\"cubicspline\" computation=\"doppler\">\n"
        "    <software>\n"
        "        <name>Velarun</name>\n"
        "        <version>6.197</version>\n"
        "    </software>\n"
        "    <userLogin>a%5Fb%40x.org</userLogin>\n"
        "    <userPass>p%25q%27r</userPass>\n"
        "    <date>2023-11-14T22:13:21Z</date>\n"
        "    <location latitude=\"50.00025000\" longitude=\"-2.50025000\" />\n"
        "    <windDirection>270.0</windDirection>\n"
        "    <totalLength>50.000</totalLength>\n"
        "    <averageSpeed>19.438</averageSpeed>\n"
        "    <duration>5.0</duration>\n"
        "    <username>Jo %26amp; Tim</username>\n"
        "    <device></device>\n"
        "    <numberOfGps>1</numberOfGps>\n"
        "    <inclTracks>1</inclTracks>\n"
        "    <firmware>1.0%2Bb</firmware>\n"
        "    <localTimeSetting>2</localTimeSetting>\n"
        "    <best5Average>6.000</best5Average>\n"
        "    <bestSpeed rank=\"1\">20.000</bestSpeed>\n"
        "    <bestSpeed rank=\"2\">10.000</bestSpeed>\n"
        "    <bestSpeedTime rank=\"1\">22:13:23</bestSpeedTime>\n"
        "    <bestSpeedTime rank=\"2\">22:13:25</bestSpeedTime>\n"
        // 100 m: rectangular, three steps back from point 4.
        "    <resultItem type=\"distance\" value=\"100.0\" mode=\"linear\" integration=\"rectangle\">\n"
        "        <rank>1</rank>\n"
        "        <speed>19.438</speed>\n"
        "        <length>30.000</length>\n"
        "        <time>3.000</time>\n"
        "        <date>2023-11-14T22:13:24Z</date>\n"
        "        <initialPos>\n"
        "            <position lat=\"50.00010000\" lon=\"-2.50010000\">\n"
        "                <ele>1.5</ele>\n"
        "            </position>\n"
        "        </initialPos>\n"
        "        <finalPos>\n"
        "            <position lat=\"50.00040000\" lon=\"-2.50040000\">\n"
        "                <ele>6.0</ele>\n"
        "            </position>\n"
        "        </finalPos>\n"
        "        <Points>\n"
        "            -2.50010000 50.00010000,%0A\n"
        "            -2.50020000 50.00020000,%0A\n"
        "            -2.50030000 50.00030000,%0A\n"
        "            -2.50040000 50.00040000\n"
        "        </Points>\n"
        "        <error>1.000</error>\n"
        "    </resultItem>\n"
        // 250 m ending at the first point: a list of one point.
        "    <resultItem type=\"distance\" value=\"250.0\" mode=\"linear\" integration=\"rectangle\">\n"
        "        <rank>1</rank>\n"
        "        <speed>5.400</speed>\n"
        "        <length>2.778</length>\n"
        "        <time>1.000</time>\n"
        "        <date>2023-11-14T22:13:20Z</date>\n"
        "        <initialPos>\n" + kPosition0 + "        </initialPos>\n"
        "        <finalPos>\n" + kPosition0 + "        </finalPos>\n"
        "        <Points>-2.50000000 50.00000000</Points>\n"
        "        <error>0.000</error>\n"
        "    </resultItem>\n"
        "    <resultItem type=\"time\" value=\"2.0\" mode=\"linear\" integration=\"rectangle\">\n"
        "        <rank>1</rank>\n"
        "        <speed>20.000</speed>\n"
        "        <length>20.578</length>\n"
        "        <time>2.000</time>\n"
        "        <date>2023-11-14T22:13:23Z</date>\n"
        "        <initialPos>\n"
        "            <position lat=\"50.00010000\" lon=\"-2.50010000\">\n"
        "                <ele>1.5</ele>\n"
        "            </position>\n"
        "        </initialPos>\n"
        "        <finalPos>\n"
        "            <position lat=\"50.00030000\" lon=\"-2.50030000\">\n"
        "                <ele>4.5</ele>\n"
        "            </position>\n"
        "        </finalPos>\n"
        "        <Points>\n"
        "            -2.50010000 50.00010000,%0A\n"
        "            -2.50020000 50.00020000,%0A\n"
        "            -2.50030000 50.00030000\n"
        "        </Points>\n"
        "        <error>0.200</error>\n"
        "    </resultItem>\n"
        "    <resultItem type=\"time\" value=\"2.0\" mode=\"linear\" integration=\"rectangle\">\n"
        "        <rank>2</rank>\n"
        "        <speed>10.000</speed>\n"
        "        <length>10.289</length>\n"
        "        <time>2.000</time>\n"
        "        <date>2023-11-14T22:13:25Z</date>\n"
        "        <initialPos>\n"
        "            <position lat=\"50.00030000\" lon=\"-2.50030000\">\n"
        "                <ele>4.5</ele>\n"
        "            </position>\n"
        "        </initialPos>\n"
        "        <finalPos>\n"
        "            <position lat=\"50.00050000\" lon=\"-2.50050000\">\n"
        "                <ele>7.5</ele>\n"
        "            </position>\n"
        "        </finalPos>\n"
        "        <Points>\n"
        "            -2.50030000 50.00030000,%0A\n"
        "            -2.50040000 50.00040000,%0A\n"
        "            -2.50050000 50.00050000\n"
        "        </Points>\n"
        "        <error>0.000</error>\n"
        "    </resultItem>\n"
        // 10 s with the spline: one point more than the duration needs, back to point 0.
        "    <resultItem type=\"time\" value=\"10.0\" mode=\"linear\" integration=\"cubicspline\">\n"
        "        <rank>1</rank>\n"
        "        <speed>19.438</speed>\n"
        "        <length>40.000</length>\n"
        "        <time>4.000</time>\n"
        "        <date>2023-11-14T22:13:25Z</date>\n"
        "        <initialPos>\n" + kPosition0 + "        </initialPos>\n"
        "        <finalPos>\n"
        "            <position lat=\"50.00050000\" lon=\"-2.50050000\">\n"
        "                <ele>7.5</ele>\n"
        "            </position>\n"
        "        </finalPos>\n"
        "        <Points>\n"
        "            -2.50000000 50.00000000,%0A\n"
        "            -2.50010000 50.00010000,%0A\n"
        "            -2.50020000 50.00020000,%0A\n"
        "            -2.50030000 50.00030000,%0A\n"
        "            -2.50040000 50.00040000,%0A\n"
        "            -2.50050000 50.00050000\n"
        "        </Points>\n"
        "        <error>0.500</error>\n"
        "    </resultItem>\n"
        // 1 hour: no point list.
        "    <resultItem type=\"time\" value=\"3600.0\" mode=\"linear\" integration=\"rectangle\">\n"
        "        <rank>1</rank>\n"
        "        <speed>16.199</speed>\n"
        "        <length>41.667</length>\n"
        "        <time>5.000</time>\n"
        "        <date>2023-11-14T22:13:25Z</date>\n"
        "        <initialPos>\n" + kPosition0 + "        </initialPos>\n"
        "        <finalPos>\n"
        "            <position lat=\"50.00050000\" lon=\"-2.50050000\">\n"
        "                <ele>7.5</ele>\n"
        "            </position>\n"
        "        </finalPos>\n"
        "        <error>0.000</error>\n"
        "    </resultItem>\n"
        "    <resultItem type=\"alpha\" value=\"500.0\" mode=\"linear\" integration=\"rectangle\">\n"
        "        <rank>1</rank>\n"
        "        <speed>10.799</speed>\n"
        "        <length>5.556</length>\n"
        "        <time>1.000</time>\n"
        "        <date>2023-11-14T22:13:22Z</date>\n"
        "        <initialPos>\n"
        "            <position lat=\"50.00010000\" lon=\"-2.50010000\">\n"
        "                <ele>1.5</ele>\n"
        "            </position>\n"
        "        </initialPos>\n"
        "        <finalPos>\n"
        "            <position lat=\"50.00020000\" lon=\"-2.50020000\">\n"
        "                <ele>3.0</ele>\n"
        "            </position>\n"
        "        </finalPos>\n"
        "        <Points>\n"
        "            -2.50010000 50.00010000,%0A\n"
        "            -2.50020000 50.00020000\n"
        "        </Points>\n"
        "        <error>0.000</error>\n"
        "    </resultItem>\n";
    // The tail that ends the text. Here the projected 10 s span starts at point 1, one point later
    // than the linear spline item, and AllPoints closes the document.
    const std::string projected10s = std::string() +
        // Projected items: no integration attribute, the error before the positions, the span
        // without the spline's extra point.
        "    <resultItem type=\"time\" value=\"10.0\" mode=\"projected\">\n"
        "        <rank>1</rank>\n"
        "        <speed>19.438</speed>\n"
        "        <length>40.000</length>\n"
        "        <time>4.000</time>\n"
        "        <date>2023-11-14T22:13:25Z</date>\n"
        "        <error>0.500</error>\n"
        "        <initialPos>\n"
        "            <position lat=\"50.00010000\" lon=\"-2.50010000\">\n"
        "                <ele>1.5</ele>\n"
        "            </position>\n"
        "        </initialPos>\n"
        "        <finalPos>\n"
        "            <position lat=\"50.00050000\" lon=\"-2.50050000\">\n"
        "                <ele>7.5</ele>\n"
        "            </position>\n"
        "        </finalPos>\n"
        "        <Points>\n"
        "            -2.50010000 50.00010000,%0A\n"
        "            -2.50020000 50.00020000,%0A\n"
        "            -2.50030000 50.00030000,%0A\n"
        "            -2.50040000 50.00040000,%0A\n"
        "            -2.50050000 50.00050000\n"
        "        </Points>\n"
        "    </resultItem>\n"
        // 30 min: projected although not requested, without a point list.
        "    <resultItem type=\"time\" value=\"1800.0\" mode=\"projected\">\n"
        "        <rank>1</rank>\n"
        "        <speed>13.499</speed>\n"
        "        <length>27.778</length>\n"
        "        <time>4.000</time>\n"
        "        <date>2023-11-14T22:13:24Z</date>\n"
        "        <error>0.000</error>\n"
        "        <initialPos>\n" + kPosition0 + "        </initialPos>\n"
        "        <finalPos>\n"
        "            <position lat=\"50.00040000\" lon=\"-2.50040000\">\n"
        "                <ele>6.0</ele>\n"
        "            </position>\n"
        "        </finalPos>\n"
        "    </resultItem>\n"
        // Every point of the range after the first above 5 knots: point 2 is slower.
        "    <AllPoints>\n"
        "        -2.50010000 50.00010000,%0A\n"
        "        -2.50030000 50.00030000,%0A\n"
        "        -2.50040000 50.00040000,%0A\n"
        "        -2.50050000 50.00050000\n"
        "    </AllPoints>\n"
        "</speedResults>\n";
    // The start of the text must match the linear block and its end must match the projected tail;
    // the projected items between them are only counted.
    const std::string text = document(session, facts());
    ASSERT_EQ(text.substr(0, expected.size()), expected);
    // Keeps the substr below from starting before the text when the text is shorter than the tail.
    ASSERT_GE(text.size(), projected10s.size());
    EXPECT_EQ(text.substr(text.size() - projected10s.size()), projected10s);
    // Projected 100 m, 250 m, two 2 s items, then 10 s and 30 min.
    std::size_t projectedItems = 0;
    // Each search starts one character after the last hit, so every occurrence is counted once.
    for (std::size_t at = text.find("mode=\"projected\""); at != std::string::npos;
         at = text.find("mode=\"projected\"", at + 1))
        ++projectedItems;
    EXPECT_EQ(projectedItems, 6u);
}

TEST(UploadDocumentTest, TwoDevicesHalveTheTotalsAndAddBothSpeedsAndErrors) {
    Session session = sixPoints();
    setRows(session);
    // The 10 s row is replaced; its last two arguments are 3 and 4 knots given in km/h, written
    // back as error1 3.000 and error2 4.000, while the error of the mean is sqrt(3² + 4²) / 2 =
    // 2.500.
    setRow(session, kCategory10s, 1, 36.0, 5, 4000, 3.0 * 1.852, 4.0 * 1.852);
    DocumentFacts f = facts();
    f.twoDevices = true;
    const std::string text = document(session, f);
    // Length and duration are halved (50 m to 25 m, 5 s to 2.5 s), so the average speed stays
    // 19.438 knots; both device counts become 2.
    for (const char* part : {"    <totalLength>25.000</totalLength>\n", "    <duration>2.5</duration>\n",
                             "    <averageSpeed>19.438</averageSpeed>\n", "    <numberOfGps>2</numberOfGps>\n",
                             "    <inclTracks>2</inclTracks>\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Linear 10 s item: both speeds, the error of the mean, then each device's error.
    EXPECT_NE(text.find("        </Points>\n"
                        "        <speed1>18.898</speed1>\n"
                        "        <speed2>19.978</speed2>\n"
                        "        <error>2.500</error>\n"
                        "        <error1>3.000</error1>\n"
                        "        <error2>4.000</error2>\n"
                        "    </resultItem>\n"),
              std::string::npos);
    // The projected error is the mean's too; no device speeds there.
    EXPECT_NE(text.find("        <date>2023-11-14T22:13:25Z</date>\n"
                        "        <error>2.500</error>\n"
                        "        <initialPos>\n"),
              std::string::npos);
}

TEST(UploadDocumentTest, PositionalSpeedsWriteNoErrorsAndNoTotalTimeGivesNoAverageSpeed) {
    Session session = sixPoints();
    setRows(session);
    // Positional speeds change the computation attribute and leave out every error element.
    session.analysis.useDopplerSpeeds = false;
    // A total time of zero gives an average speed of 0.000.
    session.results.extent.totalTimeSec = 0;
    DocumentFacts f = facts();
    // Hiding the password writes *** and leaves no encoded form of it in the text.
    f.hidePassword = true;
    const std::string text = document(session, f);
    EXPECT_NE(text.find("computation=\"positional\""), std::string::npos);
    EXPECT_EQ(text.find("<error"), std::string::npos);
    EXPECT_NE(text.find("    <averageSpeed>0.000</averageSpeed>\n"), std::string::npos);
    EXPECT_NE(text.find("    <userPass>***</userPass>\n"), std::string::npos);
    EXPECT_EQ(text.find("p%25q"), std::string::npos);
}

TEST(UploadDocumentTest, RunSpansStepBackOverTheDuration) {
    Session session = sixPoints();
    // Each case gives the row's end point and duration, the span mode and the expected first
    // point; every span must end at endIndex.
    struct Case {
        int endIndex;
        std::uint32_t durationMs;
        int mode;
        std::size_t start;
    } cases[] = {
        {5, 4000, 0, 1},  // four steps of 1 s
        {5, 4000, 3, 0},  // integrated: one more
        {5, 4002, 0, 1},  // 2 ms short of the duration still counts
        {5, 4003, 0, 0},
        {5, 9000, 0, 0},  // longer than the segment: from its start
        {1, 1000, 3, 0},
        {2, 500, 3, 1},   // one step is not extended
        {0, 1000, 3, 0},  // an empty row: the first point
    };
    // With points 1 s apart, 4000 ms from point 5 reaches point 1. At 4003 ms four steps no longer
    // fit, so the span starts at point 0, the segment's start, which also bounds 9000 ms.
    for (const Case& c : cases) {
        BestRun row;
        row.endIndex = c.endIndex;
        row.durationMs = c.durationMs;
        // Only the end point and duration of the row are set.
        const RunSpan span = runSpanOf(session, row, c.mode);
        EXPECT_EQ(span.start, c.start) << c.endIndex << " " << c.durationMs << " " << c.mode;
        EXPECT_EQ(span.end, static_cast<std::size_t>(c.endIndex));
    }
}

}  // namespace
}  // namespace velarun

namespace velarun {
namespace {

// Compares the whole preview for two targets and only the first line for a third; the header block
// and the distance and 2 s lines are shared.
TEST(UploadPreviewTest, PreviewToTheCharacter) {
    Session session = testing::sixPoints();
    testing::setRows(session);
    const AppSettings app;
    // Distance lines print the length to 0.1 m and the time to 1 ms; km/h is knots times 1.852, so
    // 5.400 knots gives 10.000 km/h.
    const std::string others =
        "  100m:   19.438 knots 36.000km/h  [30.0m 3.000s]\n"
        "  250m:    5.400 knots 10.000km/h  [2.8m 1.000s]\n"
        "    2s:  20.000 knots 37.040km/h  [20.6m 2.000s]\n";
    // Unlike the other lines, the alpha line prints its time to 0.1 s.
    const std::string alpha = " alpha 500m: 10.799 knots 20.000km/h  [5.6m 1.0s]\n";
    // 50 m prints as 0.1 km and 5 s as 0 min; the 10 s average 3.888 equals 19.438 / 5, and the
    // unset maximum row shows zeros.
    const std::string top =
        "\nDoppler speed, no interpolation, cubic spline integration (10s)\n"
        "min. speed.: 5knots, max. SDOP: 2.0knots, max. accel.: 4.0m/s^2\n"
        "\ntotal length: 0.1km, duration 0min\n"
        "\nbest 10s runs:\n"
        " 1: 19.438knots 36.000km/h  [40.0m 4.000s]\n"
        "\naverage:  3.888knots  7.200km/h\n"
        "\nbest other runs:\n"
        "max. speed:  0.000knots  0.000km/h\n";
    // The last argument is false for one device; the next test passes true to halve the totals.
    EXPECT_EQ(UploadPreviewText(session, app, UploadTarget::SpeedSurfing, "https://s.example/autoupload.aspx", false),
              "-> https://s.example/autoupload.aspx\n" + top + others +
                  " 1hour:   16.199 knots 30.000km/h  [41.7m 5.0s]\n" + alpha);
    // The northern league gets no hour; the custom website is named as such.
    EXPECT_EQ(UploadPreviewText(session, app, UploadTarget::LeagueNorth, "https://home.example", false),
              "-> https://home.example\n" + top + others + alpha);
    // rfind from position 0 checks only that the text starts with this line.
    EXPECT_EQ(UploadPreviewText(session, app, UploadTarget::CustomWebsite, "http://c.example/up", false)
                  .rfind("-> [Custom Website] http://c.example/up\n", 0),
              0u);
}

TEST(UploadPreviewTest, FilterLineFollowsTheFirstFileAndTwoDevicesHalveTheTotals) {
    Session session = testing::sixPoints();
    session.analysis.useDopplerSpeeds = false;
    // The first file's flags are cleared except HDOP data, which decides the limits the filter
    // line names.
    session.fileFlags[0] = FileDataFlags{};
    session.fileFlags[0].hasHdop = true;
    session.fileFlags[0].ggaMask = 0x10;
    session.results.extent.totalLengthKm = 3.0;
    // 3.0 km over 7260 s, printed as 121 min.
    session.results.extent.totalTimeSec = 7260;
    AppSettings app;
    app.maxHdop = 4;
    app.minSats = 6;
    const std::string one = UploadPreviewText(session, app, UploadTarget::IceSailing, "a", false);
    // Positional speed gives a header without interpolation detail or SDOP, and the filter line
    // adds the HDoP and satellite limits from app.
    EXPECT_EQ(one.substr(0, one.find("best 10s")),
              "-> a\n\npositional speed, no interpolation\n"
              "min. speed.: 5knots, max. accel.: 4.0m/s^2, max. HDoP: 4, min. sats: 6\n"
              "\ntotal length: 3.0km, duration 121min\n\n");
    const std::string two = UploadPreviewText(session, app, UploadTarget::IceSailing, "a", true);
    // Halved, the time is 3630 s and prints as 60 min: the half minute is dropped.
    EXPECT_NE(two.find("\ntotal length: 1.5km, duration 60min\n"), std::string::npos);
}

}  // namespace
}  // namespace velarun
