// Track files that are no regular files: the formats read front to back take a pipe as a stream,
// the others refuse it at once; nothing ever waits for a writer that does not come.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "support/ExportSession.h"
#include "support/LoadHelpers.h"
#include "support/NmeaLines.h"
#include "support/SirfUbxFixtures.h"
#include "velarun/FitFileBuilder.h"
#include "velarun/export/TrackExport.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

std::string asText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The session's points in a track format, as the export writes them.
std::string exportedAs(int typeIndex) {
    TempDir dir;
    ScriptedUserInterface ui;
    ui.fileToSave = ChosenFile{dir.path("export"), typeIndex};
    Session session = exportSession();
    EXPECT_TRUE(SaveTrackpoints(trackExportInput(session), ui));
    return readFile(dir.path("export"));
}

std::string nmeaRide() {
    std::string text;
    for (int s = 0; s < 5; ++s) text += velarun::testing::gga(10, 0, s) + velarun::testing::rmc(10, 0, s, 20);
    return text;
}

std::string ubxRide() {
    std::string bytes;
    for (int s = 0; s < 5; ++s) {
        PvtFields fields;
        fields.timeOfWeek = 1000u * static_cast<std::uint32_t>(s + 1);
        fields.second = 30 + s;
        bytes += asText(pvtFrame(fields));
    }
    return bytes;
}

std::string fitRide() {
    namespace type = test::fit_type;
    test::FitFileBuilder file;
    file.define(0, 20, {{253, 4, type::kUint32}, {0, 4, type::kSint32}, {1, 4, type::kSint32}, {6, 2, type::kUint16}});
    for (std::int64_t s = 0; s < 5; ++s) file.message(0, {1000000000 + s, 600000000 + s * 100, -100000000, 6000});
    return asText(file.build());
}

// Writes `bytes` into a pipe from another thread once a reader has opened it; a reader that is
// gone makes the write fail instead of the test.
class PipeWriter {
public:
    PipeWriter(const std::string& path, std::string bytes)
        : path_(path),
          thread_([path, bytes = std::move(bytes)] {
              const int fd = ::open(path.c_str(), O_WRONLY);
              if (fd < 0) return;
              for (std::size_t at = 0; at < bytes.size();) {
                  const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
                  if (n <= 0) break;
                  at += static_cast<std::size_t>(n);
              }
              ::close(fd);
          }) {
        // The writer is counted once it waits in open(); give it the moment to get there.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A writer still waiting for a reader (one that came and went before it) is let go.
    ~PipeWriter() {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        thread_.join();
        if (fd >= 0) ::close(fd);
    }

private:
    std::string path_;
    std::thread thread_;
};

TEST(SpecialFiles, PipesAreStreamedOrRefusedPerFormat) {
    const auto previousPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    struct Case {
        std::string extension;
        std::string bytes;
        bool streams;
    };
    const std::vector<Case> cases = {
        {"nmea", nmeaRide(), true},
        {"sbp", exportedAs(0), true},
        {"gpx", exportedAs(1), true},
        {"ubx", ubxRide(), true},
        {"fit", fitRide(), true},
        {"xml", exportedAs(5), false},
        {"sml", "<sml/>", false},
        {"tk1", std::string(512, '\0'), false},
        {"gpy", std::string(512, '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        TempDir dir;
        const std::string pipe = dir.path("ride." + c.extension);
        const std::vector<std::string> refused = {"cannot read '" + pipe +
                                                  "': this file type is read from regular files only!"};
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        {
            PipeWriter writer(pipe, c.bytes);
            const LoadedSession fromPipe({pipe});
            if (c.streams) {
                const LoadedSession fromFile({dir.write("file." + c.extension, c.bytes)});
                ASSERT_TRUE(fromFile.ok) << c.extension;
                EXPECT_TRUE(fromPipe.ok);
                EXPECT_EQ(fromPipe.ui.messages, fromFile.ui.messages);
                ASSERT_EQ(fromPipe.session.pointCount(), fromFile.session.pointCount());
                EXPECT_EQ(fromPipe.point(0).timeMs, fromFile.point(0).timeMs);
                EXPECT_EQ(fromPipe.segmentCounts(), fromFile.segmentCounts());
            } else {
                EXPECT_FALSE(fromPipe.ok);
                EXPECT_EQ(fromPipe.ui.messages, refused);
            }
        }
        // Nobody writes: read as an empty file would be, or refused as before; never a wait.
        const LoadedSession unwritten({pipe});
        EXPECT_FALSE(unwritten.ok);
        if (c.streams) {
            const std::string empty = dir.write("empty." + c.extension, "");
            std::vector<std::string> expected = LoadedSession({empty}).ui.messages;
            for (std::string& message : expected)
                if (const auto at = message.find(empty); at != std::string::npos) message.replace(at, empty.size(), pipe);
            EXPECT_EQ(unwritten.ui.messages, expected);
        } else {
            EXPECT_EQ(unwritten.ui.messages, refused);
        }
    }
    std::signal(SIGPIPE, previousPipeHandler);
}

TEST(SpecialFiles, DevicesAndFoldersDoNotHang) {
    TempDir dir;
    const std::string folder = dir.path("day.nmea");
    std::filesystem::create_directory(folder);
    const LoadedSession fromFolder({folder});
    EXPECT_FALSE(fromFolder.ok);
    EXPECT_EQ(fromFolder.ui.messages, std::vector<std::string>{"cannot open '" + folder + "'!"});

    // A device that gives nothing reads as an empty stream; one that needs a seek is refused.
    const std::string device = dir.path("null.nmea");
    std::filesystem::create_symlink("/dev/null", device);
    const LoadedSession fromDevice({device});
    EXPECT_FALSE(fromDevice.ok);
    EXPECT_EQ(fromDevice.ui.messages, std::vector<std::string>{"no trackpoints found !"});
    const std::string seeking = dir.path("null.xml");
    std::filesystem::create_symlink("/dev/null", seeking);
    const LoadedSession fromSeekingReader({seeking});
    EXPECT_EQ(fromSeekingReader.ui.messages,
              std::vector<std::string>{"cannot read '" + seeking + "': this file type is read from regular files only!"});
}

}  // namespace
