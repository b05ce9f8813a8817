/*
 * Switches the session's analysis settings and the app's filter limits to fixed upload values and
 * back. switchOn saves the user's values, forces filters on and sets the speed source to match the
 * files, and reanalyses with the upload row count only when resultsFit finds the current results
 * were not computed with these values. restore copies the saved values back and reanalyses with
 * the user's row count.
 */
#include "velarun/export/upload/UploadSettingsSwitch.h"

#include "velarun/analysis/Categories.h"
#include "velarun/export/upload/UploadFacts.h"
#include "velarun/model/AutomaticLimits.h"

namespace velarun {

namespace {

// Integration mode required when Doppler speeds are used.
constexpr int kUploadIntegration = 3;
constexpr double kUploadAlphaRadius = 50.0;
// One limit serves all three filter settings.
constexpr int kUploadFilterLimit = 5;  // minimum speed (knots), minimum satellites, maximum HDoP
constexpr int kUploadRows = 5;

}  // namespace

bool UploadSettingsSwitch::resultsFit(UploadTarget target, bool wasFiltered, bool dopplerChanged) const {
    const AnalysisSettings& s = session_.analysis;
    const std::int32_t interval = firstFileIntervalMs(session_);
    // LeagueNorth never fits, so it always reanalyses. Results also do not fit when filters were
    // off before, when the speed source changed, or when there is no total time yet.
    return target != UploadTarget::LeagueNorth && !s.interpolate && s.oneRunPerLeg && !s.projectedSpeeds &&
           !dopplerChanged && !s.gaussianErrors && wasFiltered && session_.results.extent.totalTimeSec > 0 &&
           (!s.useDopplerSpeeds || s.integrationMode == kUploadIntegration) && s.alphaRadius == kUploadAlphaRadius &&
           app_.minAnalysisSpeedKnots == kUploadFilterLimit && app_.minSats == kUploadFilterLimit &&
           app_.maxHdop == kUploadFilterLimit && s.maxAccelTenths == automaticAccelTenths(interval) &&
           s.maxSpeedErrorTenths == automaticSpeedErrorTenths(interval) &&
           (target != UploadTarget::LeagueIsland || s.categoryRequested[kCategory1hour]);
}

bool UploadSettingsSwitch::switchOn(UploadTarget target) {
    // Saved before any change, and switched_ is set even when switchOn returns false, so restore
    // always reanalyses after a switch.
    savedAnalysis_ = session_.analysis;
    savedMinSpeedKnots_ = app_.minAnalysisSpeedKnots;
    savedMinSats_ = app_.minSats;
    savedMaxHdop_ = app_.maxHdop;
    switched_ = true;

    AnalysisSettings& s = session_.analysis;
    const bool wasFiltered = s.filtersOn;
    // The filter and speed source are forced even when the results fit.
    s.filtersOn = true;
    const bool doppler = anyFileHasDeviceSpeed(session_);
    const bool dopplerChanged = s.useDopplerSpeeds != doppler;
    s.useDopplerSpeeds = doppler;
    if (resultsFit(target, wasFiltered, dopplerChanged)) return false;

    const std::int32_t interval = firstFileIntervalMs(session_);
    s.interpolate = false;
    s.oneRunPerLeg = true;
    s.projectedSpeeds = false;
    s.gaussianErrors = false;
    s.integrationMode = kUploadIntegration;
    s.alphaRadius = kUploadAlphaRadius;
    app_.minAnalysisSpeedKnots = kUploadFilterLimit;
    app_.minSats = kUploadFilterLimit;
    app_.maxHdop = kUploadFilterLimit;
    s.maxSpeedErrorTenths = automaticSpeedErrorTenths(interval);
    s.maxAccelTenths = automaticAccelTenths(interval);
    // The 1-hour category is turned on for LeagueIsland and off for LeagueNorth.
    if (target == UploadTarget::LeagueIsland) s.categoryRequested[kCategory1hour] = true;
    if (target == UploadTarget::LeagueNorth) s.categoryRequested[kCategory1hour] = false;
    s.currentCategory = kCategoryGates;
    reanalyse_(kUploadRows);
    return true;
}

void UploadSettingsSwitch::restore() {
    if (!switched_) return;
    // Cleared first, so a second call, such as the destructor after an explicit restore, does
    // nothing.
    switched_ = false;
    session_.analysis = savedAnalysis_;
    app_.minAnalysisSpeedKnots = savedMinSpeedKnots_;
    app_.minSats = savedMinSats_;
    app_.maxHdop = savedMaxHdop_;
    // Set after the copy, so the current category is gates whatever the saved value was.
    session_.analysis.currentCategory = kCategoryGates;
    reanalyse_(app_.maxRows);
}

}  // namespace velarun
