/*
 * Zero (rectangular) unless device speeds are used with filters on and not projected; the spline
 * (3) never reaches the 2 s category.
 */
#include "velarun/analysis/Categories.h"

namespace velarun {

int IntegrationModeFor(const AnalysisSettings& settings, int category) {
    if (!settings.useDopplerSpeeds || !settings.filtersOn || settings.projectedSpeeds) return 0;
    if (category == kCategory10s || (category == kCategory2s && settings.integrationMode != 3))
        return settings.integrationMode;
    return 0;
}

}  // namespace velarun
