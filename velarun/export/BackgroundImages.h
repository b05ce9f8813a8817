#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"
#include "velarun/platform/ImageDecoder.h"
#include "velarun/platform/SettingsStore.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// What loading a background picture needs beyond the document.
struct ImageServices {
    UserInterface& ui;
    ImageDecoder& decoder;
    SettingsStore& settings;
    AppSettings& app;  // holds the recent image list
    // The "Recently Used Images" dialog on the list: the entry picked, -1 for "New", nothing for
    // "Cancel".
    std::function<std::optional<int>(const std::vector<std::string>&)> chooseRecentImage;
};

// Loads a picture: recent entry `index`, or with -1 one the person picks (from the recent list,
// else with a file dialog). A new picture goes to the top of the recent list. True only when the
// picture and its coordinate file were read, so that it is registered.
bool LoadBackgroundImage(Session& session, int index, ImageServices& services);

// After a track is loaded: loads the recent picture whose top-left corner lies nearest the
// north-west corner of the analysed points, when it is nearer than 0.05 degrees.
void MatchBackgroundImage(Session& session, ImageServices& services);

// Puts a path at the top of the recent list unless it is already in it (where it keeps its
// place); the oldest entry falls off a full list. True when the list changed.
bool rememberRecentImage(std::vector<std::string>& recent, const std::string& path);

// The place of the track plot the registration ties the picture to.
struct TrackPlotPlacement {
    int widthPixels = 0;
    int heightPixels = 0;
    double trackShiftX = 0.0;  // metres to the right
    double trackShiftY = 0.0;  // metres downwards
    double trackZoom = 1.0;
};

// Sets the registration and writes it into the picture's coordinate file (reported failures
// leave the picture unregistered).
void StoreImageRegistration(Session& session, double lonLeft, double latTop, double widthMeters, UserInterface& ui);

// Ctrl+F: registers the unregistered picture where the plot shows it at offset (0, 0) and
// without image zoom; a registered picture (or none) is unregistered instead.
void RegisterBackgroundImage(Session& session, const TrackPlotPlacement& plot, UserInterface& ui);

}  // namespace velarun
