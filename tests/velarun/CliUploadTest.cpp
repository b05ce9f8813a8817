/*
 * Tests the upload command against a LocalHttpServer, using a home folder built fresh for each
 * test. CliUploadHome writes the program's settings through QtSettingsStore, so that the user name
 * and both service hosts point at the local server, and writes a two-minute ride. It then runs
 * velarun-cli with its config, data and home folders moved into the temporary folder. A dry run
 * must print the request and send nothing. A real upload must post the dry run's body with the
 * password from standard input in place of the mask. No output or written file may contain that
 * password.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/LocalHttpServer.h"
#include "support/NmeaLines.h"
#include "support/RunProgram.h"
#include "velarun/qtsettings/QtSettingsStore.h"

using namespace velarun::testing;

namespace {

// The password contains & and %, which both need escaping in the posted body.
constexpr const char* kPassword = "Pw&9 secret%x";

// A home with the program's settings (login and service addresses) and a two-minute ride.
struct CliUploadHome {
    TempDir dir;
    LocalHttpServer server;
    std::string ride;

    // Settings go to config/Velarun/Velarun.conf inside the folder that run() passes as
    // XDG_CONFIG_HOME, which is where the program looks for them.
    CliUploadHome() {
        velarun::QtSettingsStore settings(dir.path("config") + "/Velarun/Velarun.conf");
        settings.writeString("VE3ZUserName", "rider@example.org");
        settings.writeString("speedsurfinghost", server.base());
        settings.writeString("leaguenorthhost", server.base() + "/north");
        std::string text;
        // 121 fixes at 20 knots from 10:00:00 to 10:02:00; s / 60 and s % 60 split the count into
        // minute and second.
        for (int s = 0; s <= 120; ++s) text += rmc(10, s / 60, s % 60, 20);
        ride = dir.write("ride.nmea", text);
    }

    // The program gets the XDG and home folders inside the temporary folder, C locale and UTC for
    // stable text, and the test's PATH (empty when unset). input is written to its standard input.
    ProgramResult run(const std::vector<std::string>& arguments, const std::string& input = "") const {
        const char* path = std::getenv("PATH");
        return runExecutable(std::string(VELARUN_BIN_DIR) + "/velarun-cli", arguments,
                             {"XDG_CONFIG_HOME=" + dir.path("config"), "XDG_DATA_HOME=" + dir.path("data"),
                              "HOME=" + dir.path("home"), "LC_ALL=C", "TZ=UTC",
                              std::string("PATH=") + (path ? path : "")},
                             input);
    }

    // Every file the program may have written: settings, data folder, home.
    std::string writtenFiles() const {
        std::string all;
        for (const char* folder : {"config", "data", "home"}) {
            std::error_code error;
            // The error_code overload turns a folder that was never created into an empty range
            // instead of an exception.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path(folder), error)) {
                if (!entry.is_regular_file()) continue;
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                all += text.str();
            }
        }
        return all;
    }
};

TEST(CliUpload, DryRunPrintsThePreviewAndTheBodyAndSendsNothing) {
    CliUploadHome home;
    const ProgramResult result = home.run({"upload", "--target", "gpsspeedsurfing", "--dry-run", home.ride});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string& out = result.out;
    // The output starts with the posting address, then a blank line, then the preview.
    EXPECT_EQ(out.rfind("-> " + home.server.base() + "/autoupload.aspx\n\nDoppler speed, no interpolation", 0), 0u);
    const std::size_t body = out.find("speedResults=%3C%3Fxml");
    ASSERT_NE(body, std::string::npos);
    EXPECT_NE(out.find("best other runs:\n"), std::string::npos);
    EXPECT_NE(out.find("    <userLogin>rider%40example.org</userLogin>\n    <userPass>***</userPass>\n"),
              std::string::npos);
    // 16 is the length of the closing tag plus its newline, so the body is the last thing printed.
    EXPECT_EQ(out.substr(out.size() - 16), "</speedResults>\n");
    // The server recorded no request.
    EXPECT_TRUE(home.server.requests().empty());

    // Target names appear in lower and in mixed case across these tests, and both are accepted.
    const ProgramResult league = home.run({"upload", "--target", "SpeedLeagueNorth", "--dry-run", home.ride});
    ASSERT_EQ(league.exitCode, 0) << league.err;
    // The preview, then the address on a line of its own.
    const std::size_t address = league.out.find("\n" + home.server.base() + "/north/uploadSpeed.php?date='");
    ASSERT_NE(address, std::string::npos) << league.out;
    // After the address, the query carries the URL-encoded user name and the masked password.
    EXPECT_NE(league.out.find("'&name='rider%40example.org'&pass='***'&length='", address), std::string::npos);
    EXPECT_EQ(league.out.back(), '\n');
    EXPECT_TRUE(home.server.requests().empty());
}

TEST(CliUpload, PostsWithThePasswordGivenOnStandardInputAndNeverShowsOrStoresIt) {
    CliUploadHome home;
    // The server answers with this text, which the program prints after the address.
    home.server.reply = "received";
    const ProgramResult dry = home.run({"upload", "--target", "GPSSpeedSurfing", "--dry-run", home.ride});
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    const ProgramResult result =
        home.run({"upload", "--target", "GPSSpeedSurfing", "--password-stdin", home.ride}, std::string(kPassword) + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto requests = home.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The document is the dry run's with the password in place of "***".
    std::string expected = dry.out.substr(dry.out.find("speedResults=%3C%3Fxml"));
    // 24 is the length of <userPass>***</userPass>. In the password, & is escaped for XML as &amp;
    // and then URL-encoded like %, giving %26amp; and %25.
    expected.replace(expected.find("<userPass>***</userPass>"), 24, "<userPass>Pw%26amp;9 secret%25x</userPass>");
    EXPECT_EQ(requests[0].body, expected);
    EXPECT_EQ(result.err, "results uploaded to:\n" + home.server.base() + "/autoupload.aspx\nreceived\n");
    // Neither part of the password may appear on stdout, on stderr or in any file under config,
    // data or home.
    for (const std::string& seen : {result.out, result.err, home.writtenFiles()}) {
        EXPECT_EQ(seen.find("Pw&9"), std::string::npos);
        EXPECT_EQ(seen.find("secret"), std::string::npos);
    }
}

TEST(CliUpload, WithoutAPasswordNothingIsSent) {
    CliUploadHome home;
    const ProgramResult result = home.run({"upload", "--target", "GPSSpeedSurfing", home.ride});
    // With a user name but no password the upload stops with exit code 1, and no request is made.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Username and Password for VE3Z not set!\ncannot send data!\n");
    EXPECT_TRUE(home.server.requests().empty());
    // An unknown target is refused even in a dry run.
    const ProgramResult unknown = home.run({"upload", "--target", "nowhere", "--dry-run", home.ride});
    EXPECT_NE(unknown.exitCode, 0);
}

}  // namespace
