// Fuzz target for the reader of one track file format (VELARUN_FUZZ_EXTENSION) and the load
// steps behind it.
#include "ReaderFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#ifdef VELARUN_FUZZ_ALTERNATE_LOADER
    return velarun::fuzzing::loadAsFile(data, size, "." VELARUN_FUZZ_EXTENSION);
#else
    return velarun::fuzzing::readAsFile(data, size, "." VELARUN_FUZZ_EXTENSION);
#endif
}
