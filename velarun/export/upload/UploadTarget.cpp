/*
 * Maps each upload target to the name the user knows and to the setting that holds its host, and
 * reads the upload addresses from the settings. The kTargets table drives the name and setting
 * lookups. UploadConfig::hostOf uses its own switch over the config fields, and ReadUploadConfig
 * fills those fields through hostSettingOf, so the table's setting names decide what is read.
 */
#include "velarun/export/upload/UploadTarget.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "velarun/export/ExportTexts.h"
#include "velarun/export/upload/UploadTexts.h"

namespace velarun {

namespace {

struct TargetEntry {
    UploadTarget target;
    const char* name;
    const char* hostSetting;
};

// Each enumerator needs an entry here, since entryOf dereferences the search result directly.
constexpr std::array<TargetEntry, 6> kTargets{{
    {UploadTarget::SpeedSurfing, "GPSSpeedSurfing", "speedsurfinghost"},
    {UploadTarget::KiteSurfing, "GPSKiteSurfing", "kitesurfinghost"},
    {UploadTarget::IceSailing, "GPSIceSailing", "icesailinghost"},
    {UploadTarget::LeagueNorth, "SpeedLeagueNorth", "leaguenorthhost"},
    {UploadTarget::LeagueIsland, "SpeedLeagueIsland", "leagueislandhost"},
    {UploadTarget::CustomWebsite, "custom", ""},
}};

const TargetEntry& entryOf(UploadTarget target) {
    return *std::find_if(kTargets.begin(), kTargets.end(), [&](const TargetEntry& e) { return e.target == target; });
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // Lengths are compared first; characters are cast to unsigned char before std::tolower, which
    // needs non-negative values. "custom" matches "CUSTOM".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const char* targetName(UploadTarget target) { return entryOf(target).name; }

std::optional<UploadTarget> targetFromName(std::string_view name) {
    for (const TargetEntry& entry : kTargets)
        if (equalIgnoringCase(entry.name, name)) return entry.target;
    return std::nullopt;
}

const char* hostSettingOf(UploadTarget target) { return entryOf(target).hostSetting; }

const std::string& UploadConfig::hostOf(UploadTarget target) const {
    // A static empty string, so the returned reference stays valid for the custom website.
    static const std::string none;
    switch (target) {
    case UploadTarget::SpeedSurfing: return speedSurfingHost;
    case UploadTarget::KiteSurfing: return kiteSurfingHost;
    case UploadTarget::IceSailing: return iceSailingHost;
    case UploadTarget::LeagueNorth: return leagueNorthHost;
    case UploadTarget::LeagueIsland: return leagueIslandHost;
    case UploadTarget::CustomWebsite: break;
    }
    return none;
}

UploadConfig ReadUploadConfig(SettingsStore& settings) {
    UploadConfig config;
    // Falls back to the program's own home page when the setting is absent.
    config.homePage = settings.readString(upload_texts::kHomePageValue).value_or(export_texts::kHomePage);
    // A missing host setting gives an empty host, which the upload reports as not set.
    auto host = [&](UploadTarget target) { return settings.readString(hostSettingOf(target)).value_or(""); };
    config.speedSurfingHost = host(UploadTarget::SpeedSurfing);
    config.kiteSurfingHost = host(UploadTarget::KiteSurfing);
    config.iceSailingHost = host(UploadTarget::IceSailing);
    config.leagueNorthHost = host(UploadTarget::LeagueNorth);
    config.leagueIslandHost = host(UploadTarget::LeagueIsland);
    // Any non-zero value turns registration on; a missing value leaves it off.
    config.gateRegister = settings.readInt(upload_texts::kGateRegisterValue).value_or(0) != 0;
    return config;
}

}  // namespace velarun
