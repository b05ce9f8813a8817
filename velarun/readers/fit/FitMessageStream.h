#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace velarun {

struct FitFieldDefinition {
    std::uint8_t number = 0;
    std::uint8_t size = 0;
    std::uint8_t baseType = 0;
    std::uint32_t offset = 0;  // within the message payload
};

// A developer field's type is known only from its field_description message.
struct FitDeveloperFieldDefinition {
    std::uint8_t number = 0;
    std::uint8_t size = 0;
    std::uint8_t dataIndex = 0;
    std::uint32_t offset = 0;
};

struct FitMessageDefinition {
    std::uint16_t globalNumber = 0;
    bool bigEndian = false;
    std::vector<FitFieldDefinition> fields;
    std::vector<FitDeveloperFieldDefinition> developerFields;  // after the regular fields
    std::uint32_t payloadSize = 0;
};

// One data message: its definition, its bytes, and its time (its own timestamp field,
// or the one a compressed-timestamp header gives it).
struct FitMessage {
    const FitMessageDefinition& definition;
    std::span<const std::uint8_t> payload;
    std::optional<std::uint32_t> timestamp;

    const FitFieldDefinition* field(std::uint8_t number) const;
    template <typename Field>
    std::span<const std::uint8_t> bytes(const Field& field) const {
        return payload.subspan(field.offset, field.size);
    }
    std::optional<double> number(std::uint8_t fieldNumber) const;
};

// Walks the messages of one FIT file's data section (between header and checksum),
// calling onMessage for every data message. Returns nothing when the data was read to
// its end, else why it stopped (the messages before that point were delivered).
std::optional<const char*> readFitMessages(std::span<const std::uint8_t> data,
                                           const std::function<void(const FitMessage&)>& onMessage);

}  // namespace velarun
