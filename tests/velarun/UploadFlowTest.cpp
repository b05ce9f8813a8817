/*
 * Runs UploadResults end to end through an UploadRig with a fake server, dialogs, UI, settings
 * store and keychain, and checks what is sent, what is shown and what is opened. analysedSession
 * builds and analyses one session with chosen settings. Snapshot records those settings and the
 * 10-second rows before an upload, and expectRestored compares them afterwards, so most flows
 * check that the upload's own analysis settings are undone. Further cases cover refusals and early
 * stops, custom and league targets, the gate part, recomputation before the preview, two averaged
 * devices and EnsureUploadCredentials with and without a keychain.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "support/GateCourse.h"
#include "support/SessionBuilder.h"
#include "support/TempDir.h"
#include "support/UploadRig.h"
#include "velarun/analysis/Categories.h"
#include "velarun/export/upload/UploadTexts.h"
#include "velarun/platform/ProgramFolders.h"

namespace velarun {
namespace {

using testing::steady;
using testing::UploadRig;
namespace texts = upload_texts;

// Two minutes at 36 km/h, then a slower minute, analysed with the person's own settings.
Session analysedSession(AppSettings& app) {
    Session session = testing::SessionBuilder()
                          .file(1000)
                          .segment(testing::kTestStart, steady(120, 1000, 36) + steady(60, 1000, 25, 180))
                          .take();
    // These settings, together with minSats and maxRows, are the person's values that
    // expectRestored later demands back after each upload.
    session.analysis.useDopplerSpeeds = true;
    session.analysis.projectedSpeeds = true;
    session.analysis.alphaRadius = 30;
    session.analysis.integrationMode = 1;
    session.analysis.currentCategory = 8;
    session.analysis.oneRunPerLeg = false;
    app.minSats = 7;
    app.maxRows = 10;
    // Analyses with app.maxRows as the row count, so the 10-second category has at most 10 rows to
    // compare.
    testing::analyse(session, app, app.maxRows);
    return session;
}

// The analysis settings and results the person sees, to compare before and after an upload.
struct Snapshot {
    AnalysisSettings analysis;
    int minSpeed, minSats, maxHdop;
    std::vector<double> tenSecondSpeeds;
    int filledRows;

    explicit Snapshot(const Session& session, const AppSettings& app)
        : analysis(session.analysis), minSpeed(app.minAnalysisSpeedKnots), minSats(app.minSats),
          maxHdop(app.maxHdop) {
        for (const BestRun& row : testing::rowsOf(session, kCategory10s)) tenSecondSpeeds.push_back(row.speed);
        filledRows = static_cast<int>(tenSecondSpeeds.size());
    }
};

// Compares the settings field by field. currentCategory is the exception: it is expected to be
// kCategoryGates after an upload, not its earlier value.
void expectRestored(const Snapshot& before, const Session& session, const AppSettings& app) {
    const AnalysisSettings& now = session.analysis;
    EXPECT_EQ(now.projectedSpeeds, before.analysis.projectedSpeeds);
    EXPECT_EQ(now.alphaRadius, before.analysis.alphaRadius);
    EXPECT_EQ(now.integrationMode, before.analysis.integrationMode);
    EXPECT_EQ(now.useDopplerSpeeds, before.analysis.useDopplerSpeeds);
    EXPECT_EQ(now.categoryRequested, before.analysis.categoryRequested);
    EXPECT_EQ(now.maxSpeedErrorTenths, before.analysis.maxSpeedErrorTenths);
    EXPECT_EQ(now.oneRunPerLeg, before.analysis.oneRunPerLeg);
    EXPECT_EQ(now.currentCategory, kCategoryGates);
    EXPECT_EQ(app.minAnalysisSpeedKnots, before.minSpeed);
    EXPECT_EQ(app.minSats, before.minSats);
    EXPECT_EQ(app.maxHdop, before.maxHdop);
    // Recomputed with the person's settings and row count.
    const Snapshot after(session, app);
    // Equal speeds show that the results were computed again with the person's settings and row
    // count, not left as the upload computed them.
    EXPECT_EQ(after.tenSecondSpeeds, before.tenSecondSpeeds);
}

TEST(UploadFlowTest, PostsTheDocumentShowsTheReplyAndRestoresTheSettings) {
    UploadRig rig;
    rig.server.reply = "thank you";
    AppSettings app;
    Session session = analysedSession(app);
    const Snapshot before(session, app);
    // Requiring more than 5 rows makes the speed comparison cover a real list rather than an empty
    // one.
    ASSERT_GT(before.filledRows, 5);

    // The dry run builds the same body with the password hidden and sends nothing.
    std::string dryBody;
    // With dryRun set, UploadResults hands the finished body to this callback and returns true
    // without contacting the server.
    rig.services.dryRun = [&](const std::string& body) { dryBody = body; };
    ASSERT_TRUE(UploadResults(session, app, UploadTarget::SpeedSurfing, rig.services));
    EXPECT_TRUE(rig.server.requests().empty());
    expectRestored(before, session, app);

    // Clearing dryRun makes the next call post to the fake server.
    rig.services.dryRun = nullptr;
    ASSERT_TRUE(UploadResults(session, app, UploadTarget::SpeedSurfing, rig.services));
    const auto requests = rig.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/autoupload.aspx");
    EXPECT_NE(requests[0].headers.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
    std::string expected = dryBody;
    // The dry-run body differs from the real one only in the password element: 24 is the length of
    // "<userPass>***</userPass>". In the real body, the printer's "&amp;" is form-encoded to
    // "%26amp;" and the space stays a space.
    expected.replace(expected.find("<userPass>***</userPass>"), 24, "<userPass>s3cr%26amp;t pass</userPass>");
    EXPECT_EQ(requests[0].body, expected);
    EXPECT_NE(requests[0].body.find("<userLogin>rider%5F1%40example.org</userLogin>"), std::string::npos);
    // The upload settings: cubic spline of device speeds, linear and projected items.
    EXPECT_NE(requests[0].body.find("integration=\"cubicspline\" computation=\"doppler\""), std::string::npos);
    EXPECT_NE(requests[0].body.find("mode=\"projected\""), std::string::npos);

    // One preview is shown for the dry run and one for the real post; the second begins with "-> "
    // and the full upload address.
    ASSERT_EQ(rig.dialogs.previews.size(), 2u);
    EXPECT_EQ(rig.dialogs.previews[1].rfind("-> " + rig.server.base() + "/autoupload.aspx\n", 0), 0u);
    // On success, the address message comes first and the server's reply second; afterwards the
    // uploads page is opened.
    EXPECT_EQ(rig.ui.messages,
              (std::vector<std::string>{"results uploaded to:\n" + rig.server.base() + "/autoupload.aspx",
                                        "thank you"}));
    EXPECT_EQ(rig.ui.opened, (std::vector<std::string>{rig.server.base() + "/mygps.aspx?mnu=myuploads"}));
    expectRestored(before, session, app);
}

TEST(UploadFlowTest, FailedTransmissionsShowTheErrorOpenNothingAndRestoreTheSettings) {
    struct Case {
        const char* what;
        int status;
        std::string reply;
        bool neverAnswer;
        std::vector<std::string> messages;
    } cases[] = {
        {"server error", 500, "broken", false, {texts::kTransmissionError, "broken"}},
        {"not found, empty reply", 404, "", false, {texts::kTransmissionError}},
        {"no answer", 200, "", true, {texts::kTransmissionError}},
    };
    for (const Case& c : cases) {
        // Each case uses a fresh rig and session, so messages and requests from one case cannot
        // leak into the next.
        UploadRig rig;
        rig.server.status = c.status;
        rig.server.reply = c.reply;
        rig.server.neverAnswer = c.neverAnswer;
        AppSettings app;
        Session session = analysedSession(app);
        const Snapshot before(session, app);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(UploadResults(session, app, UploadTarget::KiteSurfing, rig.services)) << c.what;
        // Even when the server never answers, the call must give up in under 20 seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << c.what;
        EXPECT_EQ(rig.ui.messages, c.messages) << c.what;
        EXPECT_TRUE(rig.ui.opened.empty()) << c.what;
        expectRestored(before, session, app);
    }
}

TEST(UploadFlowTest, ALongReplyIsCutTo9999Characters) {
    UploadRig rig;
    // Of a 12000-character reply, only the first 9999 characters reach the second message.
    rig.server.reply = std::string(12000, 'r');
    AppSettings app;
    Session session = analysedSession(app);
    ASSERT_TRUE(UploadResults(session, app, UploadTarget::IceSailing, rig.services));
    ASSERT_EQ(rig.ui.messages.size(), 2u);
    EXPECT_EQ(rig.ui.messages[1], std::string(9999, 'r'));
}

TEST(UploadFlowTest, RefusedSessionsChangeNothing) {
    AppSettings app;
    struct Case {
        const char* what;
        Session session;
        std::string message;
    };
    std::vector<Case> cases;
    // An empty session and one where every point has status 0 are refused with kNoData. Two files
    // analysed without averaging are refused with kSingleFilesOnly.
    cases.push_back({"empty", Session{}, texts::kNoData});
    Session unused = analysedSession(app);
    for (TrackPoint& p : unused.points.all()) p.status = 0;
    cases.push_back({"no point used", std::move(unused), texts::kNoData});
    Session twoFiles = testing::SessionBuilder()
                           .file(1000)
                           .segment(testing::kTestStart, steady(30, 1000, 36))
                           .file(1000)
                           .segment(testing::kTestStart, steady(30, 1000, 36))
                           .take();
    testing::analyse(twoFiles);
    cases.push_back({"two files, not averaged", std::move(twoFiles), texts::kSingleFilesOnly});
    for (Case& c : cases) {
        UploadRig rig;
        // The settings are copied first to show that a refusal leaves currentCategory alone and
        // happens before any preview or request.
        const AnalysisSettings settings = c.session.analysis;
        EXPECT_FALSE(UploadResults(c.session, app, UploadTarget::SpeedSurfing, rig.services)) << c.what;
        EXPECT_EQ(rig.ui.messages, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(c.session.analysis.currentCategory, settings.currentCategory) << c.what;
        EXPECT_TRUE(rig.dialogs.previews.empty()) << c.what;
        EXPECT_TRUE(rig.server.requests().empty()) << c.what;
    }
}

TEST(UploadFlowTest, MissingAddressesAndLoginsStopBeforeAnySettingChanges) {
    // The "no server file" case points the data folder at "none" inside this folder, which nothing
    // here creates.
    testing::TempDir folder;
    struct Case {
        const char* what;
        UploadTarget target;
        std::function<void(UploadRig&)> prepare;
        std::string message;
    } cases[] = {
        {"no host", UploadTarget::IceSailing, [](UploadRig& rig) { rig.services.config.iceSailingHost.clear(); },
         "no upload address set for GPSIceSailing!\nenter it as \"icesailinghost\" in the settings."},
        {"no folder", UploadTarget::CustomWebsite, [](UploadRig&) {}, kNoProgramFolder},
        {"no server file", UploadTarget::CustomWebsite,
         [&](UploadRig& rig) { rig.services.dataFolder = folder.path("none"); },
         "cannot open upload server file:\n" + folder.path("none") + "/UploadServerPage.txt!"},
        {"no password", UploadTarget::SpeedSurfing, [](UploadRig& rig) { rig.keychain.secrets.clear(); },
         texts::kLoginNotSet},
        {"empty entry", UploadTarget::SpeedSurfing,
         [](UploadRig& rig) { rig.dialogs.loginAnswer = UploadLogin{"", "x"}; rig.settings.values.clear(); },
         texts::kLoginNotSet},
        {"cancelled login", UploadTarget::SpeedSurfing,
         [](UploadRig& rig) { rig.dialogs.cancelLogin = true; rig.settings.values.clear(); }, ""},
        {"no request object", UploadTarget::SpeedSurfing, [](UploadRig&) {}, texts::kCannotConnect},
    };
    testing::NoHttpClient noHttp;
    for (const Case& c : cases) {
        UploadRig rig;
        c.prepare(rig);
        // Only for the kCannotConnect case are the services rebuilt with NoHttpClient in place of
        // the rig's client and an empty last member. All other cases use rig.services as prepare
        // left them.
        UploadServices services = c.message == texts::kCannotConnect
                                      ? UploadServices{rig.ui, rig.dialogs, noHttp, rig.credentials, rig.clock,
                                                       rig.services.config, rig.services.dataFolder, {}}
                                      : rig.services;
        AppSettings app;
        Session session = analysedSession(app);
        const int category = session.analysis.currentCategory;
        EXPECT_FALSE(UploadResults(session, app, c.target, services)) << c.what;
        // A cancelled login dialog ends the upload without any message.
        const std::vector<std::string> expected = c.message.empty() ? std::vector<std::string>{}
                                                                    : std::vector<std::string>{c.message};
        EXPECT_EQ(rig.ui.messages, expected) << c.what;
        // An unchanged currentCategory shows that each stop comes before the upload settings are
        // applied.
        EXPECT_EQ(session.analysis.currentCategory, category) << c.what;
        EXPECT_TRUE(rig.server.requests().empty()) << c.what;
    }
}

TEST(UploadFlowTest, CustomWebsiteFileWithOneOrTwoWords) {
    for (const bool twoWords : {false, true}) {
        UploadRig rig;
        testing::TempDir folder;
        const std::string address = rig.server.base() + "/my/upload?x=1";
        const std::string page = "https://my.example/uploads";
        // Leading spaces are skipped. The first word is the upload address, an optional second
        // word after a newline and tab is the page to open, and any later words are ignored.
        folder.write("UploadServerPage.txt", "  " + address + (twoWords ? "\n\t" + page + " ignored\n" : "\n"));
        rig.services.dataFolder = folder.path("");
        AppSettings app;
        Session session = analysedSession(app);
        ASSERT_TRUE(UploadResults(session, app, UploadTarget::CustomWebsite, rig.services));
        const auto requests = rig.server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].target, "/my/upload?x=1");
        EXPECT_EQ(rig.dialogs.previews[0].rfind("-> [Custom Website] " + address + "\n", 0), 0u);
        EXPECT_EQ(rig.ui.messages[0], "results uploaded to:\n" + address);
        // With only one word in the file, nothing is opened after the upload.
        EXPECT_EQ(rig.ui.opened, twoWords ? std::vector<std::string>{page} : std::vector<std::string>{});
    }
}

TEST(UploadFlowTest, LeaguesGetTheirQueryAndConfirmAnEmptyReply) {
    for (const UploadTarget league : {UploadTarget::LeagueNorth, UploadTarget::LeagueIsland}) {
        UploadRig rig;
        AppSettings app;
        Session session = analysedSession(app);
        // The hour search is switched off before the snapshot, so the island league's own hour
        // search must also be undone.
        session.analysis.categoryRequested[kCategory1hour] = false;
        const Snapshot before(session, app);
        ASSERT_TRUE(UploadResults(session, app, league, rig.services));
        const auto requests = rig.server.requests();
        ASSERT_EQ(requests.size(), 1u);
        // Leagues send a GET whose query values are wrapped in apostrophes and value-encoded: "@"
        // becomes "%40", "&" becomes "%26", space becomes "%20", and "_" is kept.
        EXPECT_EQ(requests[0].method, "GET");
        const std::string page = league == UploadTarget::LeagueNorth ? "/league/uploadSpeed.php?date='"
                                                                     : "/league/uploadSpeedSLI.php?date='";
        EXPECT_EQ(requests[0].target.rfind(page, 0), 0u);
        EXPECT_NE(requests[0].target.find("&name='rider_1%40example.org'&pass='s3cr%26t%20pass'&length='"),
                  std::string::npos);
        // The island league has the hour searched for it, as the last key.
        const std::size_t hour = requests[0].target.find("&hour='");
        EXPECT_EQ(hour != std::string::npos, league == UploadTarget::LeagueIsland);
        EXPECT_EQ(rig.dialogs.previews[0].rfind("-> https://home.example\n", 0), 0u);
        // An empty league reply is confirmed with "ok!", and the person's page is opened with the
        // encoded e-mail address.
        EXPECT_EQ(rig.ui.messages, std::vector<std::string>{"ok!"});
        EXPECT_EQ(rig.ui.opened,
                  std::vector<std::string>{rig.server.base() + "/league/Posten.php?email=rider_1%40example.org"});
        expectRestored(before, session, app);
    }
}

TEST(UploadFlowTest, LeagueRepliesAreShownAsTheyStand) {
    UploadRig rig;
    rig.server.reply = "already uploaded";
    AppSettings app;
    Session session = analysedSession(app);
    // A non-empty league reply is shown alone, with no success message and no page opened.
    ASSERT_TRUE(UploadResults(session, app, UploadTarget::LeagueNorth, rig.services));
    EXPECT_EQ(rig.ui.messages, std::vector<std::string>{"already uploaded"});
    EXPECT_TRUE(rig.ui.opened.empty());
    rig.server.status = 500;
    rig.server.reply = "";
    // The same rig is reused: a 500 with an empty reply makes the call fail, and the transmission
    // error becomes the last message.
    EXPECT_FALSE(UploadResults(session, app, UploadTarget::LeagueNorth, rig.services));
    EXPECT_EQ(rig.ui.messages.back(), texts::kTransmissionError);
}

TEST(UploadFlowTest, CancelledPreviewSendsNothingAndRestores) {
    UploadRig rig;
    // Declining the preview makes the call return false after exactly one preview, with no request
    // and no message, and the settings are still restored.
    rig.dialogs.send = false;
    AppSettings app;
    Session session = analysedSession(app);
    const Snapshot before(session, app);
    EXPECT_FALSE(UploadResults(session, app, UploadTarget::SpeedSurfing, rig.services));
    EXPECT_EQ(rig.dialogs.previews.size(), 1u);
    EXPECT_TRUE(rig.server.requests().empty());
    EXPECT_TRUE(rig.ui.messages.empty());
    expectRestored(before, session, app);
}

// Three gates at 100 m, 300 m and 600 m, passed at 10 m/s from 15 m: crossings at 8.5 s,
// 28.5 s and 58.5 s. `offset` moves the gates north (off the track: no pass).
std::string dryRunBodyWithGates(double offset) {
    testing::SessionBuilder builder;
    testing::addTrack(builder, steady(70, 1000, 36.0), 1000, "/data/course.nmea", 15.0);
    Session session = builder.take();
    // Each gate is a pair of points 50 m apart, centred on the offset, at x = 100, 300 and 600.
    session.gates = testing::gatesAt({{100, offset - 25}, {100, offset + 25}, {300, offset - 25},
                                      {300, offset + 25}, {600, offset - 25}, {600, offset + 25}},
                                     500.0, 50.0);
    session.gates.multipleGates = true;
    session.gates.gateIds[0] = 11;
    session.gates.gateIds[1] = 12;
    session.gates.gateIds[2] = 13;
    // The "&" in the crossing id shows up in the body as "%26amp;", after printer escaping and
    // form encoding.
    session.gates.crossingId = "c-7&x";
    session.analysis.useDopplerSpeeds = true;
    AppSettings app;
    testing::analyse(session, app, app.maxRows);
    UploadRig rig;
    std::string body;
    rig.services.dryRun = [&](const std::string& text) { body = text; };
    EXPECT_TRUE(UploadResults(session, app, UploadTarget::SpeedSurfing, rig.services));
    return body;
}

// Builds the expected XML item for one gate. The time is appended to a fixed day prefix and closed
// with "Z", and the same speed fills both avgSpeed and maxSpeed.
std::string gateItem(int gate, int id, const char* time, const char* speed) {
    return "    <resultItem type=\"gates\" value=\"3\" mode=\"linear\" integration=\"rectangle\">\n"
           "        <gate>" + std::to_string(gate) + "</gate>\n"
           "        <gateId>" + std::to_string(id) + "</gateId>\n"
           "        <time>2023-11-14T" + time + "Z</time>\n"
           "        <avgSpeed>" + speed + "</avgSpeed>\n"
           "        <maxSpeed>" + speed + "</maxSpeed>\n"
           "    </resultItem>\n";
}

TEST(UploadFlowTest, SeveralGatesAddTheGatePartAfterTheProjectedItems) {
    const std::string body = dryRunBodyWithGates(0.0);
    // 19.438 is 10 m/s in knots (10 × 3600 / 1852). The first gate carries speed 0.000, and the
    // times are 20 s and then 30 s apart, matching the crossings at 8.5, 28.5 and 58.5 s.
    const std::string expected = "    <crossing_id>c-7%26amp;x</crossing_id>\n"
                                 "    <averageGateSpeed>19.438</averageGateSpeed>\n"
                                 "    <maxGateSpeed>19.438</maxGateSpeed>\n" +
                                 gateItem(1, 11, "22:13:28", "0.000") + gateItem(2, 12, "22:13:48", "19.438") +
                                 gateItem(3, 13, "22:14:18", "19.438") + "    <AllCrossPoints>\n";
    const std::size_t part = body.find("    <crossing_id>");
    ASSERT_NE(part, std::string::npos) << body;
    EXPECT_EQ(body.substr(part, expected.size()), expected);
    // The gate part must come after the last projected item.
    EXPECT_GT(part, body.rfind("mode=\"projected\""));
    // The points from 9 s to 58 s, then the session's points.
    const std::size_t listStart = part + expected.size();
    const std::size_t listEnd = body.find("    </AllCrossPoints>\n    <AllPoints>\n", listStart);
    ASSERT_NE(listEnd, std::string::npos);
    const std::string list = body.substr(listStart, listEnd - listStart);
    // The 50 lines are the points from 9 s to 58 s. The 49 "%" characters match a "%0A" after
    // every point but the last, as in the printer test's text list.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 50);
    EXPECT_EQ(std::count(list.begin(), list.end(), '%'), 49);

    // With the gates 1000 m off the track, nothing is passed and the whole gate part is left out.
    EXPECT_EQ(dryRunBodyWithGates(1000.0).find("averageGateSpeed"), std::string::npos);
}

TEST(UploadFlowTest, ResultsAlreadyComputedWithTheUploadSettingsAreKeptForThePreview) {
    // The speed passes (each sets the status text) that ran before the preview was shown.
    auto passesBeforePreview = [](UploadTarget target, const std::function<void(Session&)>& adjust) {
        UploadRig rig;
        AppSettings app;
        Session session = testing::SessionBuilder()
                              .file(1000)
                              .segment(testing::kTestStart, steady(120, 1000, 36) + steady(60, 1000, 25, 180))
                              .take();
        session.analysis.useDopplerSpeeds = true;
        adjust(session);
        testing::analyse(session, app, app.maxRows);
        std::size_t passes = 0;
        // The number of status texts at the moment the preview appears counts the passes that ran.
        // Declining the preview then keeps anything from being sent.
        rig.dialogs.onPreview = [&] { passes = rig.ui.statusTexts.size(); };
        rig.dialogs.send = false;
        UploadResults(session, app, target, rig.services);
        return passes;
    };
    const auto nothing = [](Session&) {};
    EXPECT_EQ(passesBeforePreview(UploadTarget::SpeedSurfing, nothing), 0u);
    // Changing alphaRadius away from the value the upload uses forces one extra pass; with nothing
    // changed, the existing results are reused.
    EXPECT_EQ(passesBeforePreview(UploadTarget::SpeedSurfing, [](Session& s) { s.analysis.alphaRadius = 40; }), 1u);
    // The northern league always computes again; the island league when the hour was not searched.
    EXPECT_EQ(passesBeforePreview(UploadTarget::LeagueNorth, nothing), 1u);
    EXPECT_EQ(passesBeforePreview(UploadTarget::LeagueIsland, nothing), 1u);
    EXPECT_EQ(passesBeforePreview(UploadTarget::LeagueIsland,
                                  [](Session& s) { s.analysis.categoryRequested[kCategory1hour] = true; }),
              0u);
}

TEST(UploadFlowTest, TwoAveragedDevicesAreSentAsOne) {
    Session session = testing::SessionBuilder()
                          .file(1000)
                          .segment(testing::kTestStart, steady(90, 1000, 36))
                          .file(1000)
                          .segment(testing::kTestStart, steady(90, 1000, 38), 50.0001)
                          .take();
    session.analysis.useDopplerSpeeds = true;
    session.averageTwoUnits = true;
    AppSettings app;
    testing::analyse(session, app, app.maxRows);
    UploadRig rig;
    std::string body;
    rig.services.dryRun = [&](const std::string& text) { body = text; };
    ASSERT_TRUE(UploadResults(session, app, UploadTarget::SpeedSurfing, rig.services));
    EXPECT_TRUE(rig.ui.messages.empty());
    // Two averaged devices are reported as two GPS units and two included tracks in a single body.
    EXPECT_NE(body.find("    <numberOfGps>2</numberOfGps>\n    <inclTracks>2</inclTracks>\n"), std::string::npos);
    // The two values are 36 and 38 km/h in knots: 36 / 1.852 = 19.438 and 38 / 1.852 = 20.518.
    EXPECT_NE(body.find("        <speed1>19.438</speed1>\n        <speed2>20.518</speed2>\n"), std::string::npos);
    // Averaging without device speeds is not two-device mode: several files are refused.
    session.analysis.useDopplerSpeeds = false;
    EXPECT_FALSE(UploadResults(session, app, UploadTarget::SpeedSurfing, rig.services));
    // The rig is reused, but the earlier dry run showed no message, so the refusal is the only
    // message.
    EXPECT_EQ(rig.ui.messages, std::vector<std::string>{texts::kSingleFilesOnly});
}

TEST(UploadCredentialsTest, LoginIsAskedForWhenMissingAndThePasswordGoesToTheKeychainOnly) {
    UploadRig rig;
    rig.settings.values.clear();
    rig.keychain.secrets.clear();
    rig.dialogs.loginAnswer = UploadLogin{"me@example.org", "pw"};
    UploadLogin login;
    ASSERT_TRUE(EnsureUploadCredentials(login, false, rig.credentials));
    EXPECT_EQ(rig.dialogs.loginShown, 1);
    // Only the user name goes to the settings, under "VE3ZUserName"; the password goes to the
    // keychain, under "VE3ZPassWord".
    EXPECT_EQ(rig.settings.values.size(), 1u);
    EXPECT_EQ(std::get<std::string>(rig.settings.values.at("VE3ZUserName")), "me@example.org");
    EXPECT_EQ(rig.keychain.secrets.at("VE3ZPassWord"), "pw");
    // Known now: no dialog unless forced.
    ASSERT_TRUE(EnsureUploadCredentials(login, false, rig.credentials));
    EXPECT_EQ(rig.dialogs.loginShown, 1);
    rig.dialogs.loginAnswer.reset();
    // Forcing the dialog shows it again even though the login is known, and the call still
    // succeeds with no answer prepared.
    ASSERT_TRUE(EnsureUploadCredentials(login, true, rig.credentials));
    EXPECT_EQ(rig.dialogs.loginShown, 2);
    EXPECT_TRUE(rig.ui.messages.empty());
}

TEST(UploadCredentialsTest, WithoutAKeychainThePasswordLastsForTheRunAndThePersonIsToldOnce) {
    UploadRig rig;
    rig.keychain.available = false;
    rig.keychain.secrets.clear();
    rig.dialogs.loginAnswer = UploadLogin{"me@example.org", "pw1"};
    UploadLogin login;
    ASSERT_TRUE(EnsureUploadCredentials(login, true, rig.credentials));
    rig.dialogs.loginAnswer = UploadLogin{"me@example.org", "pw2"};
    ASSERT_TRUE(EnsureUploadCredentials(login, true, rig.credentials));
    // Two forced entries without a keychain produce only one notice that the password is kept for
    // this run.
    EXPECT_EQ(rig.ui.messages, std::vector<std::string>{texts::kPasswordKeptForRun});
    // Read back without asking, from this run's memory; nothing in the settings but the address.
    rig.dialogs.loginAnswer.reset();
    // Without forcing, the second password, "pw2", is read back from this run's memory and no
    // dialog is shown.
    ASSERT_TRUE(EnsureUploadCredentials(login, false, rig.credentials));
    EXPECT_EQ(login.password, "pw2");
    EXPECT_EQ(rig.dialogs.loginShown, 2);
    // No string in the settings contains "pw", so neither password was written there.
    for (const auto& [name, value] : rig.settings.values) {
        ASSERT_TRUE(std::holds_alternative<std::string>(value));
        EXPECT_EQ(std::get<std::string>(value).find("pw"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace velarun
