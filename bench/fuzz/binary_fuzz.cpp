// Fuzz target for a binary track reader: the input is read as a file of the extension
// VELARUN_FUZZ_EXTENSION (one target per extension, see CMakeLists.txt).
#include "ReaderFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velarun::fuzzing::readAsFile(data, size, VELARUN_FUZZ_EXTENSION);
}
