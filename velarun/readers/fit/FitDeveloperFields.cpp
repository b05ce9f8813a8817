/*
 * Stores, per developer data index and field number, how to decode the developer fields named Sat,
 * hdop or cog, and reads those values from later messages. describe must see a field's description
 * before read meets the field, or the field is skipped. A later description with the same key
 * replaces the earlier entry or, if its name has no role, removes it.
 */
#include "velarun/readers/fit/FitDeveloperFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "velarun/readers/fit/FitBaseTypes.h"
#include "velarun/readers/fit/FitProfile.h"

namespace velarun {

namespace {

namespace description = fit_profile::field_description;

std::uint16_t keyOf(std::uint8_t dataIndex, std::uint8_t fieldNumber) {
    // Example: data index 2 and field number 5 give key 0x0205.
    return static_cast<std::uint16_t>(dataIndex << 8 | fieldNumber);
}

bool sameNameIgnoringCase(const std::string& name, const char* expected) {
    const std::string wanted(expected);
    // The four-iterator std::equal also compares lengths, so "Sats" does not match "Sat".
    return std::equal(name.begin(), name.end(), wanted.begin(), wanted.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::optional<std::uint8_t> byteValue(const FitMessage& message, std::uint8_t field) {
    const auto value = message.number(field);
    // A value outside 0..255 cannot be a key byte or base type, so it is treated as absent.
    if (!value || *value < 0 || *value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

}  // namespace

std::optional<FitDeveloperFields::Role> FitDeveloperFields::roleOf(const std::string& name) {
    if (sameNameIgnoringCase(name, "Sat")) return Role::satellites;
    if (sameNameIgnoringCase(name, "hdop")) return Role::hdop;
    if (sameNameIgnoringCase(name, "cog")) return Role::heading;
    return std::nullopt;
}

void FitDeveloperFields::describe(const FitMessage& fieldDescription) {
    const auto dataIndex = byteValue(fieldDescription, description::kDeveloperDataIndex);
    const auto fieldNumber = byteValue(fieldDescription, description::kFieldDefinitionNumber);
    if (!dataIndex || !fieldNumber) return;
    const std::uint16_t key = keyOf(*dataIndex, *fieldNumber);
    descriptions_.erase(key);  // a new description replaces the old one, whatever its name

    const auto* nameField = fieldDescription.field(description::kFieldName);
    const auto baseType = byteValue(fieldDescription, description::kBaseType);
    if (!nameField || !baseType) return;
    const auto role = roleOf(readFitString(fieldDescription.bytes(*nameField)));
    if (!role) return;

    Description entry{*role, *baseType, 1.0, 0.0};
    // A zero scale would make read divide by zero, so the default of 1.0 is kept.
    if (const auto scale = fieldDescription.number(description::kScale); scale && *scale != 0) entry.scale = *scale;
    if (const auto offset = fieldDescription.number(description::kOffset)) entry.offset = *offset;
    descriptions_[key] = entry;
}

FitDeveloperFields::Values FitDeveloperFields::read(const FitMessage& message) const {
    Values values;
    // With no descriptions nothing can match, so the message's developer fields are not scanned.
    if (descriptions_.empty()) return values;
    for (const auto& field : message.definition.developerFields) {
        const auto found = descriptions_.find(keyOf(field.dataIndex, field.number));
        if (found == descriptions_.end()) continue;
        const Description& entry = found->second;
        const auto raw = readFitNumber(message.bytes(field), entry.baseType, message.definition.bigEndian);
        if (!raw) continue;
        // Example: raw 25 with scale 10 and offset 0 gives 2.5. If a message carries two fields
        // with the same role, the later one wins.
        const double value = *raw / entry.scale - entry.offset;
        if (!std::isfinite(value)) continue;
        switch (entry.role) {
            case Role::satellites: values.satellites = value; break;
            case Role::hdop: values.hdop = value; break;
            case Role::heading: values.headingDegrees = value; break;
        }
    }
    return values;
}

}  // namespace velarun
