// Fuzz target for the XML-family readers: built once per extension (FUZZ_EXTENSION), so
// that the loader hands the input to the GPX, the SML or the ".xml" dialect reader.
#include "ReaderFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velarun::fuzzing::readAsFile(data, size, FUZZ_EXTENSION);
}
