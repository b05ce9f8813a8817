/*
 * Loads a list of files into a fresh session and prepares it for analysis. LoadFiles releases the
 * session, stores the paths, and passes reading to readFiles. readFiles lets a whole-log reader
 * take the first path alone; otherwise it hands every file to ReadGPSFiles. Only after a
 * successful read does it derive per-file flags, request three categories, set filter limits from
 * the first file's sample interval, and call the optional analyse and background-image steps, in
 * that order.
 */
#include "velarun/load/LoadFiles.h"

#include "velarun/load/FileToRead.h"
#include "velarun/load/LoadMessages.h"
#include "velarun/load/ReadGPSFiles.h"
#include "velarun/model/AutomaticLimits.h"

namespace velarun {

namespace {

// Up to this many paths keep the track and satellite views on; six or more paths switch both off.
constexpr std::size_t kManyFiles = 5;
// Indices into analysis.categoryRequested that every load sets to true.
constexpr int kCategoryAlpha500 = 15;
constexpr int kCategory30Min = 9;
constexpr int kCategory1Hour = 10;

// Doppler speeds are used when at least one file reports device speeds; afterwards every file's
// speed-accuracy flag equals the session-wide one.
void useFileProperties(Session& session) {
    bool anyDeviceSpeed = false;
    for (const auto& flags : session.fileFlags) anyDeviceSpeed = anyDeviceSpeed || flags.hasDeviceSpeed;
    session.analysis.useDopplerSpeeds = anyDeviceSpeed;
    for (auto& flags : session.fileFlags) flags.hasSpeedAccuracy = session.hasSpeedAccuracy;
}

// Filter limits that suit the sampling rate of the first file.
void setAutomaticFilterLimits(Session& session) {
    // A reference: the first file's interval is replaced in the session by its usable value before
    // the limits are derived from it.
    std::int32_t& interval = session.sampleIntervalMs.front();
    interval = usableInterval(interval);
    AnalysisSettings& analysis = session.analysis;
    analysis.maxSpeedErrorTenths = automaticSpeedErrorTenths(interval);
    analysis.maxAccelTenths = automaticAccelTenths(interval);
    // A u-blox source turns Gaussian errors on, whatever the interval.
    analysis.gaussianErrors = session.uBloxSource || automaticGaussianErrors(interval);
}

// Expects a non-empty path list, as LoadFiles checks, since it reads files.front() and
// paths.front().
bool readFiles(Session& session, const std::vector<std::string>& paths, UserInterface& ui) {
    const std::vector<FileToRead> files = filesToRead(paths);
    const ReaderRow* first = files.front().reader;
    if (first == nullptr) {
        ui.showMessage(load_messages::kExtensionNotRecognizedFirst);
        return false;
    }
    // Only paths.front() reaches the whole-log reader; any further paths are not read.
    if (first->kind == ReaderKind::WholeLog) return first->loadWholeLog(paths.front(), session, ui);
    return ReadGPSFiles(session, files, ui);
}

}  // namespace

bool LoadFiles(Session& session, const std::vector<std::string>& paths, LoadServices& services) {
    if (paths.empty()) return false;
    // Released before anything is read, so a failed load leaves no earlier data behind.
    ReleaseSession(session);
    session.filePaths = paths;
    session.fileCount = static_cast<int>(paths.size());
    if (paths.size() > kManyFiles) {
        session.view.tracks = false;
        session.view.sats = false;
    }

    // On failure none of the settings or analysis steps below run.
    if (!readFiles(session, paths, services.ui)) return false;

    if (session.pointCount() > 1 && !session.fileFlags.empty()) useFileProperties(session);
    // The run search costs little for any size of session, so every load asks for these too.
    for (int category : {kCategoryAlpha500, kCategory30Min, kCategory1Hour})
        session.analysis.categoryRequested[static_cast<std::size_t>(category)] = true;
    // Guarded because setAutomaticFilterLimits reads front().
    if (!session.sampleIntervalMs.empty()) setAutomaticFilterLimits(session);
    // Either step may be left empty and is then skipped.
    if (services.analyse) services.analyse(session);
    if (services.matchBackgroundImage) services.matchBackgroundImage(session);
    return true;
}

bool ReloadFiles(Session& session, LoadServices& services) {
    // A copy: LoadFiles releases the session and assigns session.filePaths from its argument, so
    // the argument must not be that member itself.
    const std::vector<std::string> paths = session.filePaths;
    return LoadFiles(session, paths, services);
}

}  // namespace velarun
