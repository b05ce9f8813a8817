#pragma once

#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"

namespace velarun::ui {

// Every setting of the "Filter Settings" dialog, copied from the program and the document.
struct FilterValues {
    int minReadKnots = 3;
    int minAnalysisKnots = 5;
    int maxSpeedErrorTenths = 20;
    int maxAccelTenths = 40;
    int maxHdop = 5;
    int minSats = 5;
    int alphaRadius = 50;
    int dopplerVariant = 0;
    bool gaussianErrors = false;
    int integrationMode = 3;
    int rankingAverages = 2;
    int splitHours = 0;

    static FilterValues from(const AppSettings& app, const Session& session);
};

enum class FilterEffect { Reanalyse, Reload };

// Writes the values back. The files must be read again when the split interval or the minimum
// read speed changed (both act while reading); otherwise an analysis is enough.
FilterEffect applyFilterValues(const FilterValues& values, AppSettings& app, Session& session);

}  // namespace velarun::ui
