#pragma once

#include <string>
#include <vector>

#include "velarun/model/SourceFormat.h"

namespace velarun {

// One format the program reads, as `velarun-cli formats` lists it.
struct ReadableFormat {
    std::vector<std::string> extensions;  // with the dot
    std::string name;
    bool binary = false;
    // What its files can carry beyond positions and times.
    bool deviceSpeeds = false;
    bool speedErrors = false;
    bool satellites = false;
};

// Every format that has a reader in this build, by format code, then the logs read outside the
// list of track formats.
std::vector<ReadableFormat> readableFormats();

}  // namespace velarun
