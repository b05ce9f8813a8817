#pragma once
// Byte fields of the tool's packets and records, read and written through the shared binary
// library (every access checked against the span), and the tool's byte buffer.

#include <cstdint>
#include <vector>

#include "libs/binary/Bytes.h"

namespace orvosync {

using velarun::putU16le;
using velarun::putU32le;
using velarun::readU16be;
using velarun::readU16le;
using velarun::readU32be;
using velarun::readU32le;

using Bytes = std::vector<std::uint8_t>;

}  // namespace orvosync
