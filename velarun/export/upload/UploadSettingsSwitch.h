#pragma once

#include <functional>

#include "velarun/export/upload/UploadTarget.h"
#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"

namespace velarun {

// Runs the analysis of the document with a number of rows (and the gate analysis when gates
// are set).
using Reanalysis = std::function<void(int rows)>;

// The analysis settings every upload is computed with. Switching saves the user's own settings;
// they come back, with the results recomputed, when the switch is restored or left by any path.
class UploadSettingsSwitch {
public:
    UploadSettingsSwitch(Session& session, AppSettings& app, Reanalysis reanalyse)
        : session_(session), app_(app), reanalyse_(std::move(reanalyse)) {}
    ~UploadSettingsSwitch() { restore(); }
    UploadSettingsSwitch(const UploadSettingsSwitch&) = delete;
    UploadSettingsSwitch& operator=(const UploadSettingsSwitch&) = delete;

    // Switches to the upload settings; the results are kept when they were already computed
    // with them. True when the analysis ran again.
    bool switchOn(UploadTarget target);
    // Puts the user's settings back and recomputes the results with the user's row count.
    void restore();

private:
    bool resultsFit(UploadTarget target, bool wasFiltered, bool dopplerChanged) const;

    Session& session_;
    AppSettings& app_;
    Reanalysis reanalyse_;
    bool switched_ = false;
    AnalysisSettings savedAnalysis_;
    int savedMinSpeedKnots_ = 0;
    int savedMinSats_ = 0;
    int savedMaxHdop_ = 0;
};

}  // namespace velarun
