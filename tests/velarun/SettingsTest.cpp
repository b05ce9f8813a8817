/*
 * Checks how settings are read back from a key-value store. Values stored with the wrong type
 * leave their defaults in place. The numbered image keys are read only up to the first gap or the
 * first non-text entry. The Qt-backed file store keeps each value's type when the file is
 * reopened. Each test fills a store, runs LoadSettings on a fresh AppSettings and compares the
 * fields.
 */
#include <gtest/gtest.h>

#include "support/MemorySettingsStore.h"
#include "support/TempDir.h"
#include "velarun/model/SettingsIo.h"
#include "velarun/qtsettings/QtSettingsStore.h"

using namespace velarun;
using namespace velarun::testing;

TEST(Settings, ValuesOfTheWrongTypeKeepTheirDefaults) {
    MemorySettingsStore store;
    // maxrows is stored as text, so it keeps its default of 10, while the two integers are taken.
    store.values = {{"maxrows", std::string("20")}, {"minread", 7}, {"bgcolor", 0x123456}};
    AppSettings settings;
    LoadSettings(store, settings);
    EXPECT_EQ(settings.maxRows, 10);
    EXPECT_EQ(settings.minReadSpeedKnots, 7);
    EXPECT_EQ(settings.backgroundColour, 0x123456u);
    // lineColour has no key in the store, so its default stays.
    EXPECT_EQ(settings.lineColour, 0xC86464u);
}

TEST(Settings, ImageListStopsAtTheFirstGap) {
    MemorySettingsStore store;
    store.values = {{"bgimage1", std::string("/a.jpg")}, {"bgimage2", std::string("/b.png")},
                    {"bgimage3", std::string("/c.gif")}, {"bgimage5", std::string("/e.jpg")}};
    AppSettings settings;
    LoadSettings(store, settings);
    EXPECT_EQ(settings.recentImages, (std::vector<std::string>{"/a.jpg", "/b.png", "/c.gif"}));
    store.values["bgimage2"] = 5;  // not a text: the list ends before it
    // Loading into the same settings again replaces the list rather than appending to it.
    LoadSettings(store, settings);
    EXPECT_EQ(settings.recentImages, (std::vector<std::string>{"/a.jpg"}));
}

TEST(Settings, QtStoreKeepsTypesAcrossRuns) {
    TempDir dir;
    const std::string file = dir.path("Velarun.conf");
    {
        // The inner scope destroys this store before the second one opens the same file, so the
        // reload sees only what is on disk.
        QtSettingsStore store(file);
        AppSettings settings;
        settings.maxRows = 25;
        settings.lineStyle = 7;
        // A non-ASCII letter and an '=' inside the paths check that such text survives the round
        // trip unchanged.
        settings.recentImages = {"/photos/beach ä.jpg", "/x=y.png"};
        SaveSettings(store, settings);
        SaveRecentImages(store, settings);
        store.writeString("linestyle", "9");  // a text where a number belongs
    }
    QtSettingsStore store(file);
    ASSERT_TRUE(store.isUsable());
    AppSettings settings;
    LoadSettings(store, settings);
    EXPECT_EQ(settings.maxRows, 25);
    // linestyle was overwritten as the text "9", so neither 7 nor 9 is loaded and the default 3
    // stays.
    EXPECT_EQ(settings.lineStyle, 3);
    EXPECT_EQ(settings.recentImages, (std::vector<std::string>{"/photos/beach ä.jpg", "/x=y.png"}));
}
