/*
 * Loads background pictures and ties them to the ground through their coordinate files.
 * chooseImagePath picks the file from the recent list, the recent-image dialog or a file dialog.
 * LoadBackgroundImage decodes the picture, puts its path on the recent list and reads the
 * registration. MatchBackgroundImage loads the recent picture whose registered corner lies nearest
 * the track. The recent list lives in AppSettings and is saved through the SettingsStore whenever
 * it changes.
 */
#include "velarun/export/BackgroundImages.h"

#include <algorithm>
#include <cmath>

#include "velarun/export/CoordinateFile.h"
#include "velarun/export/ExportTexts.h"
#include "velarun/export/FileTypes.h"
#include "velarun/model/Format.h"
#include "velarun/model/SettingsIo.h"

namespace velarun {

namespace texts = export_texts;

namespace {

// Larger than any possible degree distance, so the first readable coordinate file always becomes
// the best match.
constexpr double kFarthestMatch = 180.0;  // degrees: the search's starting distance
constexpr double kNearEnough = 0.05;      // degrees

// The picture file to load: nothing when the person cancelled (`discard` then tells whether
// the current picture goes).
std::optional<std::string> chooseImagePath(Session& session, int index, ImageServices& services, bool& discard) {
    const std::vector<std::string>& recent = services.app.recentImages;
    discard = false;
    // The recent-image dialog appears only for index -1, and only when the list has entries and a
    // dialog callback is set.
    if (index < 0 && !recent.empty() && services.chooseRecentImage) {
        const std::optional<int> picked = services.chooseRecentImage(recent);
        // Cancel in the recent dialog returns no path and leaves discard false, so the current
        // picture stays.
        if (!picked) return std::nullopt;
        index = *picked;
    }
    if (index >= 0) {
        // An index past the end of the list loads nothing and keeps the current picture.
        if (static_cast<std::size_t>(index) >= recent.size()) return std::nullopt;
        return recent[static_cast<std::size_t>(index)];
    }
    // The current path is cleared before the file dialog, and a cancelled dialog also sets discard
    // so the picture is dropped.
    session.background.imagePath.clear();
    const std::optional<ChosenFile> chosen = services.ui.chooseFileToOpen(fileTypes(texts::kImageTypes), 0);
    if (!chosen) {
        discard = true;
        return std::nullopt;
    }
    return chosen->path;
}

}  // namespace

bool rememberRecentImage(std::vector<std::string>& recent, const std::string& path) {
    // Paths are compared as they stand: on this system two spellings name two files.
    if (std::find(recent.begin(), recent.end(), path) != recent.end()) return false;
    // A path longer than kMaxNameLength is stored cut to that length, while the duplicate test
    // above compares the full path.
    recent.insert(recent.begin(), path.substr(0, kMaxNameLength));
    // The new entry is at the front, so trimming the tail drops the oldest entry.
    if (recent.size() > static_cast<std::size_t>(kMaxRecentImages)) recent.resize(kMaxRecentImages);
    return true;
}

bool LoadBackgroundImage(Session& session, int index, ImageServices& services) {
    BackgroundImage& image = session.background;
    bool discard = false;
    const std::optional<std::string> path = chooseImagePath(session, index, services, discard);
    if (!path) {
        if (discard) image.picture.reset();
        return false;
    }
    image.imagePath = *path;
    image.picture = services.decoder.decode(*path);
    if (!image.picture) {
        services.ui.showMessage(format(texts::kCannotReadImage, path->c_str()));
        // Zero width leaves the picture unregistered.
        image.imageWidthMeters = 0.0;
        return false;
    }
    if (rememberRecentImage(services.app.recentImages, *path) &&
        !SaveRecentImages(services.settings, services.app))
        services.ui.showMessage(texts::kCannotMemorizeImage);

    // From here on imagePath holds the coordinate file's path rather than the picture's.
    image.imagePath = coordinateFilePath(*path);
    const CoordinateFileContents contents = readCoordinateFile(image.imagePath);
    switch (contents.state) {
        case CoordinateFileContents::State::Read:
            image.imageLonLeft = contents.registration.lonLeft;
            image.imageLatTop = contents.registration.latTop;
            image.imageWidthMeters = contents.registration.widthMeters;
            return true;
        case CoordinateFileContents::State::Unreadable:
            services.ui.showMessage(format(texts::kBadCoordinateFile, image.imagePath.c_str()));
            break;
        case CoordinateFileContents::State::Missing: services.ui.showMessage(texts::kNoCoordinateFile); break;
    }
    image.imageWidthMeters = 0.0;
    return false;
}

void MatchBackgroundImage(Session& session, ImageServices& services) {
    const AnalysisExtent& extent = session.results.extent;
    const std::vector<std::string>& recent = services.app.recentImages;
    double best = kFarthestMatch;
    int bestIndex = -1;
    // The scan stops at the first empty entry, so entries after it are never matched.
    for (std::size_t i = 0; i < recent.size() && !recent[i].empty(); ++i) {
        const CoordinateFileContents contents = readCoordinateFile(coordinateFilePath(recent[i]));
        if (contents.state != CoordinateFileContents::State::Read) continue;
        const double north = contents.registration.latTop - extent.maxLatitude;
        const double west = contents.registration.lonLeft - extent.minLongitude;
        // The distance mixes degrees of latitude and longitude. For example, a corner 0.03 degrees
        // north and 0.04 degrees west gives exactly 0.05, which is not below kNearEnough, so that
        // picture is not loaded.
        const double distance = std::sqrt(north * north + west * west);
        if (distance < best) {
            best = distance;
            bestIndex = static_cast<int>(i);
        }
    }
    // An index found by the search goes through LoadBackgroundImage, which decodes the picture and
    // reads its coordinate file again.
    if (bestIndex >= 0 && best < kNearEnough) LoadBackgroundImage(session, bestIndex, services);
}

}  // namespace velarun
