// Fuzz target for the FIT decoder: any bytes must decode without a fault, and the result
// must stay consistent and bounded by the input.
#include <cstddef>
#include <cstdint>

#include "velarun/readers/fit/FitDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = velarun::decodeFit({data, size});
    if (result.complete != result.problem.empty()) __builtin_trap();
    // Every record message needs a header byte and at least a byte each for latitude and
    // longitude, so the records can never outnumber the input's bytes.
    if (result.records.size() > size / 3) __builtin_trap();
    return 0;
}
