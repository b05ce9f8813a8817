/*
 * Moves program settings between AppSettings and a SettingsStore under fixed value names; reading
 * only overwrites fields whose stored value comes back, and the recent image list is saved apart
 * from the rest.
 */
#include "velarun/model/SettingsIo.h"

#include <string>

#include "velarun/model/Session.h"

namespace velarun {

namespace {

void readInt(SettingsStore& store, const char* name, int& value) {
    if (const auto stored = store.readInt(name)) value = *stored;
}

void readColour(SettingsStore& store, const char* name, std::uint32_t& value) {
    // The stored signed value is converted back to unsigned, undoing the cast in SaveSettings, so
    // a colour with its top bit set reads back unchanged.
    if (const auto stored = store.readInt(name)) value = static_cast<std::uint32_t>(*stored);
}

// Number 3 gives "bgimage3".
std::string imageValueName(int number) { return "bgimage" + std::to_string(number); }

}  // namespace

void LoadSettings(SettingsStore& store, AppSettings& settings) {
    readInt(store, "comport", settings.comPort);
    readInt(store, "linestyle", settings.lineStyle);
    readColour(store, "bgcolor", settings.backgroundColour);
    readColour(store, "linecolor", settings.lineColour);
    readInt(store, "minread", settings.minReadSpeedKnots);
    readInt(store, "maxrows", settings.maxRows);

    settings.recentImages.clear();
    for (int number = 1; number <= kMaxRecentImages; ++number) {
        const auto path = store.readString(imageValueName(number));
        if (!path || path->empty()) break;
        // Each path is cut to kMaxNameLength characters.
        settings.recentImages.push_back(path->substr(0, kMaxNameLength));
    }
}

void SaveSettings(SettingsStore& store, const AppSettings& settings) {
    store.writeInt("comport", settings.comPort);
    store.writeInt("linestyle", settings.lineStyle);
    store.writeInt("bgcolor", static_cast<std::int32_t>(settings.backgroundColour));
    store.writeInt("linecolor", static_cast<std::int32_t>(settings.lineColour));
    store.writeInt("minread", settings.minReadSpeedKnots);
    store.writeInt("maxrows", settings.maxRows);
}

bool SaveRecentImages(SettingsStore& store, const AppSettings& settings) {
    int number = 1;
    bool stored = true;
    for (const auto& path : settings.recentImages) {
        if (number > kMaxRecentImages) break;
        // The write comes before the &&, so every entry is attempted even after one fails.
        stored = store.writeString(imageValueName(number++), path) && stored;
    }
    // With three images, values 4 to kMaxRecentImages are removed.
    for (; number <= kMaxRecentImages; ++number) store.remove(imageValueName(number));
    return stored;
}

}  // namespace velarun
