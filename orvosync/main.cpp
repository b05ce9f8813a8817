// orvosync: console tool for the OV70/90 logger family.

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "orvosync/AccessCodes.h"
#include "orvosync/Messages.h"
#include "libs/returncodes/ReturnCode.h"
#include "orvosync/Tool.h"

int main(int argc, char** argv) {
    // A file that reaches the size limit fails its write, which is reported, instead of ending
    // the tool half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv, argv + argc);
    orvosync::Environment env{std::cout, std::cerr};
    // Test hook: the tests against the simulated logger shorten every wait; 1 is the real timing.
    env.timing = orvosync::Timing(orvosync::ParseTimeScale(std::getenv(orvosync::text::kTimeScaleVariable)));
    env.accessCodes = orvosync::LoadAccessCodes(orvosync::AccessCodeSettingsFile());
    const int code = orvosync::RunTool(args, env);
    if (std::cout.flush()) return code;
    std::cerr << orvosync::text::kCannotWriteOutput;
    return code != orvosync::CMD_SUCCESS ? code : orvosync::ERROR_FILE_OPEN;
}
