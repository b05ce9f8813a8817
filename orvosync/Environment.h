#pragma once
// What a run of the tool gets from outside: its console streams, the timing, the helper program, the
// clock, the access codes and the port list. main() fills it for real; tests fill it their way.

#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "libs/serial/PortList.h"
#include "orvosync/AccessCodes.h"
#include "orvosync/Messages.h"
#include "orvosync/Timing.h"

namespace orvosync {

struct Environment {
    std::ostream& out;
    std::ostream& err;
    Timing timing{};
    std::string gpsbabelProgram = text::kGpsbabelProgram;
    std::function<std::time_t()> now = [] { return std::time(nullptr); };
    AccessCodes accessCodes = DefaultAccessCodes();
    std::function<std::vector<serial::PortEntry>()> listPorts = [] { return serial::ListSerialPorts(); };
};

}  // namespace orvosync
