#pragma once
// One run of orvosync: reads the command line, performs the operation, prints the result line and
// returns the code that becomes the exit code.

#include <string>
#include <vector>

#include "orvosync/Environment.h"

namespace orvosync {

// args[0] is the program name.
int RunTool(const std::vector<std::string>& args, Environment& env);

}  // namespace orvosync
