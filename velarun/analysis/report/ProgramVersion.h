#pragma once

#include <string>

namespace velarun {

// What `--version` prints for one of the programs: its name, the product text the reports
// carry, the build's version and, when the build knew it, its commit. One line, no line end.
std::string programVersionText(const std::string& programName);

}  // namespace velarun
