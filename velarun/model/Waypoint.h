#pragma once

#include <string>

namespace velarun {

// A named position laid under the track; read from waypoint files, turned into gates.
struct Waypoint {
    double latitude = 0.0;   // degrees
    double longitude = 0.0;  // degrees
    double altitude = 0.0;   // metres; 0 where the file gives none
    std::string name;        // at most 259 characters
};

}  // namespace velarun
