/*
 * Copies the filter settings between the program settings, the session and the dialog's
 * FilterValues. It also tells the caller whether the files must be read again or only analysed.
 */
#include "velarun/ui/dialogs/FilterValues.h"

#include <cmath>

namespace velarun::ui {

FilterValues FilterValues::from(const AppSettings& app, const Session& session) {
    const AnalysisSettings& settings = session.analysis;
    FilterValues values;
    values.minReadKnots = app.minReadSpeedKnots;
    values.minAnalysisKnots = app.minAnalysisSpeedKnots;
    values.maxSpeedErrorTenths = settings.maxSpeedErrorTenths;
    values.maxAccelTenths = settings.maxAccelTenths;
    values.maxHdop = app.maxHdop;
    values.minSats = app.minSats;
    // Rounded for the integer spin box, so 47.6 becomes 48.
    values.alphaRadius = static_cast<int>(std::lround(settings.alphaRadius));
    values.dopplerVariant = settings.dopplerVariant;
    values.gaussianErrors = settings.gaussianErrors;
    values.integrationMode = settings.integrationMode;
    values.rankingAverages = settings.rankingAverages;
    values.splitHours = session.splitHours;
    return values;
}

FilterEffect applyFilterValues(const FilterValues& values, AppSettings& app, Session& session) {
    // Computed before any field is written, because both comparisons need the session's old
    // values. The read speed is compared with session.minSpeedKnots, not with the program setting.
    const bool reload = values.splitHours != session.splitHours || values.minReadKnots != session.minSpeedKnots;
    app.minSats = values.minSats;
    app.maxHdop = values.maxHdop;
    app.minAnalysisSpeedKnots = values.minAnalysisKnots;
    app.minReadSpeedKnots = values.minReadKnots;
    AnalysisSettings& settings = session.analysis;
    settings.maxSpeedErrorTenths = values.maxSpeedErrorTenths;
    settings.maxAccelTenths = values.maxAccelTenths;
    // An alpha radius changed in the dialog keeps the fraction of one not edited here.
    if (values.alphaRadius != static_cast<int>(std::lround(settings.alphaRadius))) settings.alphaRadius = values.alphaRadius;
    settings.dopplerVariant = values.dopplerVariant;
    settings.gaussianErrors = values.gaussianErrors;
    settings.integrationMode = values.integrationMode;
    settings.rankingAverages = values.rankingAverages;
    session.splitHours = values.splitHours;
    session.minSpeedKnots = values.minReadKnots;
    return reload ? FilterEffect::Reload : FilterEffect::Reanalyse;
}

}  // namespace velarun::ui
