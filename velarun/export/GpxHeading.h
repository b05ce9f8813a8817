#pragma once

#include <string>

namespace velarun {

// The first lines of every GPX file the program writes: the declaration, the root's start tag
// and the metadata up to the program's link.
std::string gpxHeading();

}  // namespace velarun
