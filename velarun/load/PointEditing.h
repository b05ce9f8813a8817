#pragma once

#include "velarun/model/Session.h"

namespace velarun {

// Removes the marked points (indices ascending in session.markedPoints) from the point array,
// shortens the segments that held them and empties the marked list. The caller reruns the
// analysis.
void DeleteMarkedPoints(Session& session);

}  // namespace velarun
