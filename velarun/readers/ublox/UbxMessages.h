#pragma once

#include <cstdint>

#include "libs/binary/Bytes.h"
#include "velarun/load/LoadContext.h"

namespace velarun {

// A UBX message the u-blox reader takes fixes from: its required payload length, where its
// time of week (the epoch it belongs to) lies, and how it is decoded into the workspace.
struct UbxMessageKind {
    std::uint8_t messageClass;
    std::uint8_t id;
    // Either one of two fixed lengths, or (countOffset != 0) 8 + 12 x the count byte there.
    std::size_t length;
    std::size_t otherLength;
    std::size_t countOffset;
    std::size_t timeOfWeekOffset;
    // False for a message that is to be ignored whole (a time without a valid time of week).
    bool (*isUsable)(ByteSpan payload);
    void (*decode)(ByteSpan payload, LoadContext& ctx);

    bool lengthFits(ByteSpan payload) const;
};

// The kind of a message; nullptr for messages the reader passes over.
const UbxMessageKind* findUbxMessageKind(std::uint8_t messageClass, std::uint8_t id);

// The navigation solutions (NAV-SOL, NAV-PVT) counted beforehand to size the point array.
bool isUbxSolution(std::uint8_t messageClass, std::uint8_t id);

}  // namespace velarun
