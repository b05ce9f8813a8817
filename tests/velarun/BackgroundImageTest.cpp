/*
 * Tests loading, registering and matching background pictures over a track plot, along with the
 * coordinate file kept beside each picture to store its position. A decoder that knows pictures
 * only by path replaces image reading. An in-memory settings store holds the recent list, and a
 * callback records each recent-image list it is shown and answers with a preset choice. The
 * fixture gives the session a track extent of 52.0 to 52.01 N and 5.0 to 5.02 E, so the track's
 * top-left is 52.01 N, 5.0 E. The cases follow a picture from first load through registration to a
 * later registered load, and cover each failure path and the recent-list rules.
 */
#include <gtest/gtest.h>

#include <map>

#include "support/ExportSession.h"
#include "support/MemorySettingsStore.h"
#include "support/ScriptedUserInterface.h"
#include "support/SessionBuilder.h"
#include "support/TempDir.h"
#include "velarun/analysis/CCruncher.h"
#include "velarun/export/BackgroundImages.h"
#include "velarun/export/CoordinateFile.h"
#include "velarun/model/Format.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

// Reports a fixed width and half of it as the height, so no image data is needed.
class FakePicture : public Picture {
public:
    explicit FakePicture(int width) : width_(width) {}
    int widthPixels() const override { return width_; }
    int heightPixels() const override { return width_ / 2; }

private:
    int width_;
};

// Decodes the pictures it was given, by path, with their width in pixels.
class FakeDecoder : public ImageDecoder {
public:
    // Paths the decoder accepts, each with the width it reports; any other path decodes to null,
    // the same as an unreadable image.
    std::map<std::string, int> widths;
    // Every path passed to decode, whether or not it succeeded, so tests can tell which files were
    // opened.
    std::vector<std::string> decoded;

    std::unique_ptr<Picture> decode(const std::string& path) override {
        decoded.push_back(path);
        const auto it = widths.find(path);
        if (it == widths.end()) return nullptr;
        return std::make_unique<FakePicture>(it->second);
    }
};

class FailingStore : public MemorySettingsStore {
public:
    // Every write fails, so the loader's message for an unsaved recent list can be checked.
    bool writeString(const std::string&, const std::string&) override { return false; }
};

const std::string kNoCoordinates =
    "no image coordinate description,\nadjust image size and position,\nthen press Ctrl + F to register the aligned "
    "image";

class BackgroundImageTest : public ::testing::Test {
protected:
    BackgroundImageTest() {
        session = SessionBuilder().file(1000).segment(kTestStart, steady(1, 1000, 20.0)).take();
        // Registration and matching read these limits, not the samples, as the track's corners.
        AnalysisExtent& e = session.results.extent;
        e.minLatitude = 52.0;
        e.maxLatitude = 52.01;
        e.minLongitude = 5.0;
        e.maxLongitude = 5.02;
    }

    // A picture file that the fake decoder can read.
    std::string picture(const std::string& name, int width = 800) {
        // The file's contents do not matter; only the width entered in the decoder makes it
        // decodable.
        const std::string path = dir.write(name, "picture");
        decoder.widths[path] = width;
        return path;
    }

    bool loadChosen(const std::string& path) {
        // The file dialog answers with this path and type index 0.
        ui.fileToOpen = ChosenFile{path, 0};
        return LoadBackgroundImage(session, -1, services);
    }

    TempDir dir;
    ScriptedUserInterface ui;
    FakeDecoder decoder;
    MemorySettingsStore store;
    AppSettings app;
    std::vector<std::vector<std::string>> recentListsShown;
    std::optional<int> recentChoice;
    // The recent-list prompt records each list it is given and returns recentChoice: no value
    // cancels, -1 asks for a new file, and an index picks that entry.
    ImageServices services{ui, decoder, store, app, [this](const std::vector<std::string>& list) {
                               recentListsShown.push_back(list);
                               return recentChoice;
                           }};
    Session session;
};

TEST(CoordinateFileTest, PathAndContents) {
    // The file name's last extension becomes .cor. A dot in a directory name does not count, so a
    // name without an extension just gets .cor appended.
    EXPECT_EQ(coordinateFilePath("/maps/lake.jpg"), "/maps/lake.cor");
    EXPECT_EQ(coordinateFilePath("/maps/lake.v2.png"), "/maps/lake.v2.cor");
    EXPECT_EQ(coordinateFilePath("/maps.2024/lake"), "/maps.2024/lake.cor");

    TempDir dir;
    const std::string path = dir.path("a.cor");
    // Written as longitude, latitude and width, with 8 decimals for the first two and 1 for the
    // width: 1234.56 becomes 1234.6 and -52.5 becomes -52.50000000.
    ASSERT_EQ(writeCoordinateFile(path, {5.123456789, -52.5, 1234.56}), CoordinateWrite::Written);
    EXPECT_EQ(readFile(path), "5.12345679 -52.50000000 1234.6");
    const CoordinateFileContents read = readCoordinateFile(path);
    EXPECT_EQ(read.state, CoordinateFileContents::State::Read);
    EXPECT_EQ(read.registration.latTop, -52.5);

    // Any run of spaces, tabs or newlines separates the three numbers.
    dir.write("b.cor", "5.1\n\t52.2   \n 300");
    EXPECT_EQ(readCoordinateFile(dir.path("b.cor")).registration.widthMeters, 300.0);
    // Two numbers are Unreadable, an absent file is Missing, and a file in a missing folder cannot
    // be opened for writing.
    dir.write("c.cor", "5.1 52.2");
    EXPECT_EQ(readCoordinateFile(dir.path("c.cor")).state, CoordinateFileContents::State::Unreadable);
    EXPECT_EQ(readCoordinateFile(dir.path("d.cor")).state, CoordinateFileContents::State::Missing);
    EXPECT_EQ(writeCoordinateFile(dir.path("missing/e.cor"), {}), CoordinateWrite::CannotOpen);
}

TEST_F(BackgroundImageTest, NewPictureWithoutCoordinatesThenRegisteredThenLoadedRegistered) {
    const std::string path = picture("lake.jpg");
    // On first load there is no .cor beside the picture, so it is shown unregistered, the load
    // returns false and the user is asked to align and register it.
    EXPECT_FALSE(loadChosen(path));
    ASSERT_EQ(ui.offeredTypes.size(), 5u);
    EXPECT_EQ(ui.offeredTypes[0].description, "images (*.jpg,*.png,*.bmp,*.gif,*.tif)");
    EXPECT_EQ(ui.offeredTypes[0].patterns, "*.jpg;*.png;*.bmp;*.gif;*.tif");
    EXPECT_EQ(ui.messages, std::vector<std::string>{kNoCoordinates});
    ASSERT_TRUE(session.background.picture);  // drawn unregistered
    EXPECT_FALSE(session.background.isRegistered());
    // imagePath holds the coordinate-file path beside the picture, not the picture's own path.
    EXPECT_EQ(session.background.imagePath, dir.path("lake.cor"));
    EXPECT_EQ(app.recentImages, std::vector<std::string>{path});
    EXPECT_EQ(store.readString("bgimage1"), path);
    // The recent list was empty before this load, so none was offered and the file dialog opened
    // directly.
    EXPECT_TRUE(recentListsShown.empty());  // the list was empty

    // With zero offsets and a scale of 1, the picture's top-left is the track's top-left, which
    // the later load reads back as 5.0 and 52.01.
    RegisterBackgroundImage(session, {401, 301, 0.0, 0.0, 1.0}, ui);
    EXPECT_TRUE(session.background.isRegistered());
    ASSERT_TRUE(std::filesystem::exists(dir.path("lake.cor")));

    const double width = session.background.imageWidthMeters;
    ui.messages.clear();
    session.background = {};
    recentChoice = 0;
    EXPECT_TRUE(LoadBackgroundImage(session, -1, services));
    EXPECT_EQ(recentListsShown, std::vector<std::vector<std::string>>{{path}});
    EXPECT_TRUE(ui.messages.empty());
    // The width is written with one decimal, so reading it back can differ by at most 0.05.
    EXPECT_NEAR(session.background.imageWidthMeters, width, 0.05);
    EXPECT_EQ(session.background.imageLonLeft, 5.0);
    EXPECT_EQ(session.background.imageLatTop, 52.01);
}

TEST_F(BackgroundImageTest, RegistrationTiesThePictureToThePlotsTopLeftPixel) {
    picture("chart.png", 1000);
    loadChosen(dir.path("chart.png"));
    // The expectations below use 800 and 400 (one less than the first two fields), 150 and -40 as
    // offsets and 2.0 as a divisor.
    const TrackPlotPlacement plot{801, 401, 150.0, -40.0, 2.0};
    RegisterBackgroundImage(session, plot, ui);

    // Metres per degree at 52.005, the middle of the extent's latitudes, converts between metres
    // and degrees in both directions.
    const DegreeLengths m = CCruncher().MetersPerDegree(52.005);
    const double sx = 800 / (0.02 * m.longitude);
    const double sy = 400 / (0.01 * m.latitude);
    // The track fits the plot at the smaller pixels-per-metre ratio. Dividing 1 by that ratio
    // times 2.0 gives metres per picture pixel, so the 1000-pixel picture is 1000 times that wide.
    const double metresPerPixel = 1 / (std::min(sx, sy) * 2.0);
    const BackgroundImage& image = session.background;
    // The offsets are metres turned into degrees and taken off the track's top-left, so here the
    // left edge lies 150 / m.longitude degrees west of 5.0.
    EXPECT_NEAR(image.imageLonLeft, 5.0 - 150.0 / m.longitude, 1e-12);
    EXPECT_NEAR(image.imageLatTop, 52.01 - 40.0 / m.latitude, 1e-12);
    EXPECT_NEAR(image.imageWidthMeters, 1000 * metresPerPixel, 1e-9);
    EXPECT_EQ(readFile(dir.path("chart.cor")),
              format("%.8f %.8f %.1f", image.imageLonLeft, image.imageLatTop, image.imageWidthMeters));

    // Ctrl+F again unregisters and leaves the file alone.
    const std::string file = readFile(dir.path("chart.cor"));
    // Registering a picture that is already registered toggles it off and leaves the written file
    // as it was.
    RegisterBackgroundImage(session, plot, ui);
    EXPECT_FALSE(session.background.isRegistered());
    EXPECT_EQ(readFile(dir.path("chart.cor")), file);
}

TEST_F(BackgroundImageTest, RegistrationNeedsAPictureAndATrack) {
    RegisterBackgroundImage(session, {401, 301, 0.0, 0.0, 1.0}, ui);
    EXPECT_FALSE(session.background.isRegistered());
    loadChosen(picture("lake.jpg"));
    // A single sample point is too few to register against, so nothing changes and no .cor is
    // written.
    session.points.setSize(1);
    RegisterBackgroundImage(session, {401, 301, 0.0, 0.0, 1.0}, ui);
    EXPECT_FALSE(session.background.isRegistered());
    EXPECT_FALSE(std::filesystem::exists(dir.path("lake.cor")));
}

TEST_F(BackgroundImageTest, FailuresLeaveThePictureUnregistered) {
    // Not a picture.
    const std::string text = dir.write("notes.jpg", "text");
    // The decoder rejects the file: the message names the path, no picture is kept and the recent
    // list is untouched.
    EXPECT_FALSE(loadChosen(text));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"error reading image file\n'" + text +
                                                    "'\nuse JPG, PNG, or BMP-images"});
    EXPECT_FALSE(session.background.picture);
    EXPECT_TRUE(app.recentImages.empty());

    // A coordinate file with two numbers.
    ui.messages.clear();
    dir.write("lake.cor", "5.0 52.0");
    // A .cor with only two numbers gives an error message, but the picture stays loaded,
    // unregistered.
    EXPECT_FALSE(loadChosen(picture("lake.jpg")));
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"error reading image coordinate description '" + dir.path("lake.cor") + "'!"});
    EXPECT_TRUE(session.background.picture);
    EXPECT_FALSE(session.background.isRegistered());

    // The coordinate file cannot be written.
    ui.messages.clear();
    // The .cor path is derived from imagePath, so a missing folder makes the write fail; the
    // values stay in the session while it remains unregistered.
    session.background.imagePath = dir.path("missing/lake.jpg");
    StoreImageRegistration(session, 5.0, 52.0, 300.0, ui);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"cannot open image coordinate description '" +
                                                    dir.path("missing/lake.cor") + "'!"});
    EXPECT_FALSE(session.background.isRegistered());
    EXPECT_EQ(session.background.imageLonLeft, 5.0);

    // Cancelling the file choice discards the picture.
    ui.fileToOpen.reset();
    // Asking for a new file from the recent list and then cancelling the file dialog drops the
    // picture already shown.
    recentChoice = -1;  // "New"
    EXPECT_FALSE(LoadBackgroundImage(session, -1, services));
    EXPECT_FALSE(session.background.picture);
}

TEST_F(BackgroundImageTest, CancellingTheRecentListChangesNothing) {
    loadChosen(picture("lake.jpg"));
    ui.fileToOpen.reset();
    recentChoice.reset();
    // Cancelling the recent list returns false but keeps the current picture, and nothing more is
    // decoded.
    EXPECT_FALSE(LoadBackgroundImage(session, -1, services));
    EXPECT_TRUE(session.background.picture);
    EXPECT_EQ(decoder.decoded.size(), 1u);
}

TEST_F(BackgroundImageTest, RecentListRules) {
    std::vector<std::string> recent{"/a.jpg", "/b.jpg"};
    // A path already in the list returns false and keeps its place rather than moving to the
    // front.
    EXPECT_FALSE(rememberRecentImage(recent, "/b.jpg"));  // keeps its place
    EXPECT_EQ(recent, (std::vector<std::string>{"/a.jpg", "/b.jpg"}));
    EXPECT_TRUE(rememberRecentImage(recent, "/c.jpg"));
    EXPECT_EQ(recent, (std::vector<std::string>{"/c.jpg", "/a.jpg", "/b.jpg"}));

    recent.clear();
    for (int i = 50; i >= 1; --i) recent.push_back("/" + std::to_string(i) + ".jpg");
    // The list holds at most 50 entries: the new path goes in front and the oldest, /1.jpg, falls
    // off the end.
    EXPECT_TRUE(rememberRecentImage(recent, "/new.jpg"));
    ASSERT_EQ(recent.size(), 50u);
    EXPECT_EQ(recent.front(), "/new.jpg");
    EXPECT_EQ(recent.back(), "/2.jpg");

    FailingStore failing;
    ImageServices withFailingStore{ui, decoder, failing, app, {}};
    ui.fileToOpen = ChosenFile{picture("lake.jpg"), 0};
    LoadBackgroundImage(session, -1, withFailingStore);
    // The failed save of the recent list is reported first; loading then carries on to the
    // missing-coordinates message.
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"cannot memorize image-filename!", kNoCoordinates}));
}

TEST_F(BackgroundImageTest, MatchLoadsTheNearestRegisteredPictureWithinFiveHundredths) {
    // The track's north-west corner is 52.01 N, 5.0 E.
    const std::string far = picture("far.jpg");
    const std::string near = picture("near.jpg");
    const std::string unregistered = picture("plain.jpg");
    // Only pictures with a readable .cor take part. A top-left exactly 0.05 degrees away is not
    // near enough, while 0.04 is.
    dir.write("far.cor", "5.0 52.06 500.0");   // 0.05 degrees north: not near enough
    dir.write("near.cor", "4.96 52.01 500.0");  // 0.04 degrees west
    app.recentImages = {far, unregistered, near};
    MatchBackgroundImage(session, services);
    // Only the near picture is decoded; the far and unregistered ones are ruled out by their
    // coordinate files before any decoding.
    EXPECT_EQ(decoder.decoded, std::vector<std::string>{near});
    EXPECT_TRUE(session.background.isRegistered());
    EXPECT_EQ(session.background.imageLonLeft, 4.96);

    decoder.decoded.clear();
    session.background = {};
    app.recentImages = {far, unregistered};
    MatchBackgroundImage(session, services);
    // With no picture close enough, nothing is decoded and the session keeps no picture.
    EXPECT_TRUE(decoder.decoded.empty());
    EXPECT_FALSE(session.background.picture);
}

}  // namespace
