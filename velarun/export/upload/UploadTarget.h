#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "velarun/platform/SettingsStore.h"

namespace velarun {

// Where the results go: three ranking services that take the result document, two speed
// leagues that take a query, and a website the user names in a file.
enum class UploadTarget { SpeedSurfing, KiteSurfing, IceSailing, LeagueNorth, LeagueIsland, CustomWebsite };

// The name of a target as the user knows it ("GPSSpeedSurfing", ..., "custom").
const char* targetName(UploadTarget target);
// A target by its name, letter case ignored.
std::optional<UploadTarget> targetFromName(std::string_view name);

inline bool isLeague(UploadTarget target) {
    return target == UploadTarget::LeagueNorth || target == UploadTarget::LeagueIsland;
}

// Addresses the uploads use. A host includes its scheme ("https://host"); the paths are fixed
// and appended. Empty hosts are not set.
struct UploadConfig {
    std::string homePage;
    std::string speedSurfingHost;
    std::string kiteSurfingHost;
    std::string iceSailingHost;
    std::string leagueNorthHost;
    std::string leagueIslandHost;
    // Saving a start/finish gate also registers it on the program's website.
    bool gateRegister = false;

    // The host of a service or league (empty for the custom website).
    const std::string& hostOf(UploadTarget target) const;
};

// The name of the setting that holds a target's host (empty for the custom website).
const char* hostSettingOf(UploadTarget target);

// Reads the addresses from the settings; the home page defaults to the program's own.
UploadConfig ReadUploadConfig(SettingsStore& settings);

}  // namespace velarun
