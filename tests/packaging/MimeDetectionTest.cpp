// Our MIME types compiled into a database next to the shared one, as the package's trigger does,
// and a desktop's file manager asking it: the logger files get our types, and where another type
// has the same extension (*.fit for FITS images, *.sml for SMIL), the content decides.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMimeDatabase>
#include <QString>

#include <cstdlib>
#include <filesystem>

#include "PackagingFiles.h"

using namespace velarun::testing;

namespace {

// A FIT file header: size, protocol, profile, data size, ".FIT", CRC.
const char kFitHeader[] = "\x0e\x10\x43\x08\x00\x00\x00\x00.FIT\x00\x00";

}  // namespace

TEST(MimeTypes, LoggerFilesGetOurTypesAndSharedExtensionsGoByContent) {
    TempDir dir;
    const std::filesystem::path mime = dir.path("data/mime");
    std::filesystem::create_directories(mime / "packages");
    std::filesystem::copy_file("/usr/share/mime/packages/freedesktop.org.xml", mime / "packages/freedesktop.org.xml");
    std::filesystem::copy_file(std::string(VELARUN_PACKAGING_DIR) + "/mime/velarun.xml", mime / "packages/velarun.xml");
    const char* path = std::getenv("PATH");
    const ProgramResult compiled = runExecutable("update-mime-database", {mime.string()},
                                                 {std::string("PATH=") + (path ? path : ""),
                                                  "XDG_DATA_HOME=" + dir.path("home"), "XDG_DATA_DIRS=" + dir.path("data")});
    ASSERT_EQ(compiled.exitCode, 0) << "update-mime-database (scripts/setup: shared-mime-info)\n" << compiled.err;
    ASSERT_EQ(compiled.err, "");

    // Only this database: no user's or system's own.
    setenv("XDG_DATA_HOME", dir.path("home").c_str(), 1);
    setenv("XDG_DATA_DIRS", dir.path("data").c_str(), 1);
    const QMimeDatabase database;

    struct Case {
        const char* name;
        QByteArray content;
        const char* type;
    };
    const Case cases[] = {
        {"run.fit", QByteArray(kFitHeader, sizeof kFitHeader - 1), "application/vnd.ant.fit"},
        {"galaxy.fit", "SIMPLE  =                    T", "application/fits"},
        {"watch.sml", "<?xml version=\"1.0\"?>\n<sml>\n<DeviceLog>", "application/x-sml-device-log"},
        {"slides.sml", "<?xml version=\"1.0\"?>\n<smil xmlns=\"http://www.w3.org/ns/SMIL\">", "application/smil+xml"},
        {"SESSION.SBP", QByteArray(64, '\0'), "application/x-sbp-track"},
        {"day.ubx", "\xb5\x62\x01\x07", "application/x-ubx-log"},
        {"ride.tk2", QByteArray(16, '\x01'), "application/x-tk2-track"},
        {"session.nmea", "$GPRMC,100000.00,A,5255.3422,N,00525.5453,E,20.1,85.0,010624,,,A*6C\r\n", "text/x-nmea"},
        {"base.pos", "% program: solution\n2024/06/01 10:00:00.000 52.9 5.4 0.0 1 8\n", "text/x-pos-solution-log"},
        {"ride.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\">", "application/gpx+xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(database.mimeTypeForFileNameAndData(c.name, c.content).name().toStdString(), c.type) << c.name;

    // The text logs open in a text editor too.
    EXPECT_TRUE(database.mimeTypeForName("text/x-nmea").inherits("text/plain"));
}
