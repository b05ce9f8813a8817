// orvosync: console tool for the OV70/90 logger family.

#include <cstdlib>
#include <iostream>

#include "orvosync/AccessCodes.h"
#include "orvosync/Messages.h"
#include "orvosync/Tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    orvosync::Environment env{std::cout, std::cerr};
    // Test hook: the tests against the simulated logger shorten every wait; 1 is the real timing.
    env.timing = orvosync::Timing(orvosync::ParseTimeScale(std::getenv(orvosync::text::kTimeScaleVariable)));
    env.accessCodes = orvosync::LoadAccessCodes(orvosync::AccessCodeSettingsFile());
    return orvosync::RunTool(args, env);
}
