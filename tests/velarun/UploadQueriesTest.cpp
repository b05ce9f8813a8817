/*
 * Checks, character by character, the query addresses built for uploading results to two league
 * sites and for registering a start/finish gate with the home page. It also checks that saving a
 * gate file sends that registration only when the configuration asks for it. Each test builds its
 * session with sixPoints and then setRows. LeagueQueryAddress and GateQueryAddress are pure string
 * builders. gateRegisterHook is handed to WriteGateFile, so writing the file is what triggers the
 * GET through CurlHttpClient to a LocalHttpServer that records every request.
 */
#include <gtest/gtest.h>

#include "support/LocalHttpServer.h"
#include "support/GateCourse.h"
#include "support/TempDir.h"
#include "support/UploadFixtures.h"
#include "velarun/export/upload/GateRegister.h"
#include "velarun/export/upload/LeagueQuery.h"
#include "velarun/system/CurlHttpClient.h"

namespace velarun {
namespace {

// The rank-1 10 s run spans all six points; ranks 2 to 5 are empty and give the first point.
const char* const kRunKeys =
    "&lats1='50.0000000'&lats2='50.0000000'&lats3='50.0000000'&lats4='50.0000000'&lats5='50.0000000'"
    "&late1='50.0005000'&late2='50.0000000'&late3='50.0000000'&late4='50.0000000'&late5='50.0000000'"
    "&lngs1='-2.5000000'&lngs2='-2.5000000'&lngs3='-2.5000000'&lngs4='-2.5000000'&lngs5='-2.5000000'"
    "&lnge1='-2.5005000'&lnge2='-2.5000000'&lnge3='-2.5000000'&lnge4='-2.5000000'&lnge5='-2.5000000'"
    "&s101='36.000'&s102='0.000'&s103='0.000'&s104='0.000'&s105='0.000'"
    "&t101='221325'&t102='221320'&t103='221320'&t104='221320'&t105='221320'"
    "&s2='37.040'&m100='36.000'&m250='10.000'&m500='0.000'&m1852='0.000'&a500='20.000'";

TEST(UploadQueriesTest, LeagueQueriesToTheCharacter) {
    Session session = testing::sixPoints();
    testing::setRows(session);
    // The date and time are those of the rank-5 row's end: the first point.
    const std::string head = "date='141123'&time='221320'&name='a_b%40x.org'&pass='p%26q%20r%27%23'";
    // Both targets percent-escape '@', '&', space, apostrophe and '#' in the credentials. They
    // differ in script name, length and total. The Island call, whose last flag is true, also ends
    // in an &hour key after the shared run keys.
    EXPECT_EQ(LeagueQueryAddress(session, UploadTarget::LeagueNorth, "https://north.example", "a_b@x.org",
                                 "p&q r'#", false),
              "https://north.example/uploadSpeed.php?" + head + "&length='50.0'&total='5'" + kRunKeys);
    EXPECT_EQ(LeagueQueryAddress(session, UploadTarget::LeagueIsland, "https://island.example", "a_b@x.org",
                                 "p&q r'#", true),
              "https://island.example/uploadSpeedSLI.php?" + head + "&length='25.0'&total='2'" + kRunKeys +
                  "&hour='30.000'");
    // With the seventh argument false, the password text '***' appears in the query exactly as
    // passed. Only that fragment is checked, not the rest of the address.
    const std::string hidden = LeagueQueryAddress(session, UploadTarget::LeagueNorth, "https://north.example",
                                                  "a_b@x.org", "***", false, false);
    EXPECT_NE(hidden.find("&pass='***'&"), std::string::npos);
    // The confirmation address carries the email as a percent-escaped email parameter: the space
    // becomes %20 and '@' becomes %40.
    EXPECT_EQ(LeagueConfirmationAddress("https://north.example", "a b@x"),
              "https://north.example/Posten.php?email=a%20b%40x");
}

// Each degree value is scaled by 1e7, rounded, and written with 'm' in place of a leading minus.
// For example, -33.50000006 gives -335000000.6, so m335000001; 0.00000004 gives 0.4, so 0; and
// -0.00000006 gives -0.6, so m1.
const std::array<GatePosition, 4> kCorners{{{-33.5, -70.25}, {-33.50000006, 151.2}, {0.00000004, -0.00000006}, {10, 20}}};

TEST(UploadQueriesTest, GateQueryWritesMinusAsM) {
    Session session = testing::sixPoints();
    testing::setRows(session);
    // The path is cut down to its file stem. The '-' in the stem is also written as 'm' and the
    // space as %20. The length is the rounded absolute value, so -250.4 gives 250.
    EXPECT_EQ(GateQueryAddress(session, "https://velarun-home.example", "/gates/north-bay west.gtx", -250.4, kCorners),
              "https://velarun-home.example/upload/uploadGate.php?date='141123'&name='northmbay%20west'"
              "&length='250'&lat0='m335000000'&lng0='m702500000'&lat1='m335000001'&lng1='1512000000'"
              "&lat2='0'&lng2='m1'&lat3='100000000'&lng3='200000000'");
    // Without a 10 s run the date is that of time 0.
    session.results.bestRuns.clear();
    // With no best runs, the date falls back to that of time 0, and its minus is again written as
    // 'm'. A length of 250.5 rounds up to 251. Only the .gtx extension is removed, so the name
    // keeps its inner dot as "a.b".
    const std::string query = GateQueryAddress(session, "h", "a.b.gtx", 250.5, kCorners);
    EXPECT_EQ(query.substr(0, query.find("&lat0")),
              "h/upload/uploadGate.php?date='0101m30'&name='a.b'&length='251'");
}

TEST(UploadQueriesTest, SavingAStartFinishPairRegistersItOnlyWhenSwitchedOn) {
    testing::LocalHttpServer server;
    testing::TempDir dir;
    Session session = testing::sixPoints();
    testing::setRows(session);
    // A single start/finish pair is the only gate layout that may be registered (see the
    // multiple-gates case below).
    session.gates = testing::gatesAt({{100, 0}, {600, 0}}, 500.0, 50.0);
    CurlHttpClient http;
    UploadConfig config;
    config.homePage = server.base();
    const std::string path = dir.path("start-finish.gtx");
    // gateRegister is off by default, so the save succeeds and the server sees nothing.
    ASSERT_TRUE(WriteGateFile(path, session.gates, CCruncher(), gateRegisterHook(session, config, http)));
    EXPECT_TRUE(server.requests().empty());

    // Switched on: one GET with the corners the gate file holds; a failing site changes nothing.
    config.gateRegister = true;
    // The site answers 500, yet WriteGateFile still returns true: a failed registration does not
    // fail the save.
    server.status = 500;
    ASSERT_TRUE(WriteGateFile(path, session.gates, CCruncher(), gateRegisterHook(session, config, http)));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The expected address is rebuilt from the same corners that gateCorners derives from the
    // gates. The stem "start-finish" becomes startmfinish.
    const std::string expected =
        GateQueryAddress(session, server.base(), path, 500.0, gateCorners(session.gates, CCruncher()));
    EXPECT_EQ(server.base() + requests[0].target, expected);
    EXPECT_NE(expected.find("&name='startmfinish'&length='500'&lat0='"), std::string::npos);

    // Several gates are never registered.
    session.gates = testing::gatesAt({{100, -25}, {100, 25}, {300, -25}, {300, 25}}, 500.0, 50.0);
    // With multipleGates set, the hook sends nothing, so the count stays at the one request made
    // earlier.
    session.gates.multipleGates = true;
    ASSERT_TRUE(WriteGateFile(path, session.gates, CCruncher(), gateRegisterHook(session, config, http)));
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace velarun
