// Fuzz target for the NMEA reader and the commit step behind it.
#include "ReaderFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velarun::fuzzing::readAsFile(data, size, ".nmea");
}
