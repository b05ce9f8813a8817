#pragma once

#include "velarun/model/AppSettings.h"
#include "velarun/platform/SettingsStore.h"

namespace velarun {

// Reads the program settings. A value that is missing or stored with another type keeps its
// default. The recent images are read from "bgimage1" on, up to the first missing, non-text
// or empty value, at most 50 of them.
void LoadSettings(SettingsStore& store, AppSettings& settings);

// Writes the settings that are kept between runs (the image list is written when it changes).
void SaveSettings(SettingsStore& store, const AppSettings& settings);

// Writes the recent image list as "bgimage1" (most recent) onwards and removes the values after
// its end, so a shorter list reads back as it is. False when an entry could not be stored.
bool SaveRecentImages(SettingsStore& store, const AppSettings& settings);

}  // namespace velarun
