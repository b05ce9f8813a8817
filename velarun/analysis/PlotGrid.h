#pragma once

#include "velarun/analysis/CCruncher.h"
#include "velarun/model/Session.h"

namespace velarun {

// With the automatic grid on, picks the track plot's grid spacing from the extent of the
// analysed points: about a tenth of twice the larger span, in steps of 1 m to 100 km.
void chooseGridSpacing(Session& session, const CCruncher& cruncher);

}  // namespace velarun
