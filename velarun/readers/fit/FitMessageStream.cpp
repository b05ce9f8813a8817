/*
 * Walks a FIT data section, keeping the definitions of the 16 local message types and the last
 * timestamp seen. Definition messages fill a slot. Normal and compressed-timestamp data messages
 * look up their slot, take payloadSize bytes, and reach the callback as a FitMessage that borrows
 * the definition and the bytes. The walk stops at the first problem, after delivering every
 * earlier message. FitMessage's helpers find fields by number and decode them with readFitNumber.
 */
#include "velarun/readers/fit/FitMessageStream.h"

#include "libs/binary/Bytes.h"
#include "velarun/readers/fit/FitBaseTypes.h"
#include "velarun/readers/fit/FitProblems.h"
#include "velarun/readers/fit/FitProfile.h"

namespace velarun {

namespace {

constexpr std::uint8_t kCompressedTimestampFlag = 0x80;
constexpr std::uint8_t kDefinitionFlag = 0x40;
constexpr std::uint8_t kDeveloperDataFlag = 0x20;
constexpr std::uint8_t kLocalTypeMask = 0x0F;
constexpr std::uint8_t kTimeOffsetMask = 0x1F;
constexpr std::uint32_t kTimeOffsetRollover = 0x20;
constexpr std::size_t kLocalTypes = 16;
constexpr std::size_t kDefinitionFixedSize = 5;  // reserved, architecture, global number, field count
constexpr std::size_t kFieldDefinitionSize = 3;

std::optional<std::uint32_t> ownTimestamp(const FitMessage& message) {
    const auto value = message.number(fit_profile::kTimestampField);
    // Only values from 0 to just below 0xFFFFFFFF are kept, so the cast to uint32_t never wraps.
    if (!value || *value < 0 || *value >= 0xFFFFFFFF) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

class MessageWalker {
public:
    MessageWalker(std::span<const std::uint8_t> data, const std::function<void(const FitMessage&)>& onMessage)
        : data_(data), onMessage_(onMessage) {}

    std::optional<const char*> run() {
        while (position_ < data_.size()) {
            const std::uint8_t header = data_[position_++];
            std::optional<const char*> problem;
            if ((header & kCompressedTimestampFlag) != 0)
                problem = readData((header >> 5) & 0x03, compressedTime(header & kTimeOffsetMask));
            else if ((header & kDefinitionFlag) != 0)
                problem = readDefinition(header);
            else
                problem = readData(header & kLocalTypeMask, std::nullopt);
            if (problem) return problem;
        }
        return std::nullopt;
    }

private:
    std::size_t remaining() const { return data_.size() - position_; }

    std::optional<std::uint32_t> compressedTime(std::uint32_t offset) const {
        // Without an earlier timestamp, the header cannot supply a time, so the message gets none
        // from it.
        if (!lastTimestamp_) return std::nullopt;
        std::uint32_t time = (*lastTimestamp_ & ~kTimeOffsetMask) + offset;
        // The offset carries only the low five bits, so a value below the last time's low bits
        // means they wrapped. Example: last 1000 (low bits 8) with offset 3 gives 992 + 3 = 995,
        // then 1027.
        if (offset < (*lastTimestamp_ & kTimeOffsetMask)) time += kTimeOffsetRollover;
        return time;
    }

    std::uint16_t readUint16(bool bigEndian) const {
        return bigEndian ? readU16be(data_, position_) : readU16le(data_, position_);
    }

    template <typename Field>
    bool readFieldList(std::uint8_t count, std::vector<Field>& fields, std::uint32_t& payloadSize) {
        // The whole list is checked to fit before any entry is read, so the indexing in the loop
        // stays inside the data.
        if (remaining() < std::size_t{count} * kFieldDefinitionSize) return false;
        fields.reserve(count);
        for (std::uint8_t i = 0; i < count; ++i) {
            // The three bytes fill number, size, and then base type or data index, in declaration
            // order. The offset is the payload size so far, so fields lie back to back in
            // definition order.
            const Field field{data_[position_], data_[position_ + 1], data_[position_ + 2], payloadSize};
            position_ += kFieldDefinitionSize;
            // A field without bytes holds no value. Leaving it out also keeps the work per
            // message in proportion to its bytes.
            if (field.size == 0) continue;
            payloadSize += field.size;
            fields.push_back(field);
        }
        return true;
    }

    std::optional<const char*> readDefinition(std::uint8_t header) {
        if (remaining() < kDefinitionFixedSize) return fit_problem::kMessageCut;
        // The architecture byte follows the reserved byte. Only 0 (not big-endian) and 1
        // (big-endian) are accepted.
        const std::uint8_t architecture = data_[position_ + 1];
        if (architecture > 1) return fit_problem::kUnknownArchitecture;
        FitMessageDefinition definition;
        definition.bigEndian = architecture == 1;
        position_ += 2;
        definition.globalNumber = readUint16(definition.bigEndian);
        // position_ still points at the global number, so the count lies two bytes on, and
        // skipping three lands on the first field definition.
        const std::uint8_t fieldCount = data_[position_ + 2];
        position_ += 3;
        if (!readFieldList(fieldCount, definition.fields, definition.payloadSize))
            return fit_problem::kMessageCut;
        if ((header & kDeveloperDataFlag) != 0) {
            if (remaining() < 1) return fit_problem::kMessageCut;
            const std::uint8_t developerCount = data_[position_++];
            if (!readFieldList(developerCount, definition.developerFields, definition.payloadSize))
                return fit_problem::kMessageCut;
        }
        // A new definition for a local type replaces the old one for every later data message of
        // that type.
        definitions_[header & kLocalTypeMask] = std::move(definition);
        return std::nullopt;
    }

    std::optional<const char*> readData(std::size_t localType, std::optional<std::uint32_t> headerTime) {
        const auto& definition = definitions_[localType];
        // Without its definition a data message cannot be sized, so the walk cannot continue.
        if (!definition) return fit_problem::kUndefinedMessage;
        if (remaining() < definition->payloadSize) return fit_problem::kMessageCut;
        // The message refers to the stored definition and the data bytes; a later definition may
        // replace the slot, so they are only meant for use during onMessage_.
        FitMessage message{*definition, data_.subspan(position_, definition->payloadSize), headerTime};
        // A valid timestamp field overrides the header's time and becomes the base for later
        // compressed headers.
        if (const auto own = ownTimestamp(message)) message.timestamp = own;
        if (message.timestamp) lastTimestamp_ = message.timestamp;
        position_ += definition->payloadSize;
        onMessage_(message);
        return std::nullopt;
    }

    std::span<const std::uint8_t> data_;
    // Held by reference; readFitMessages runs the walker to the end inside the call, so the
    // callback outlives it.
    const std::function<void(const FitMessage&)>& onMessage_;
    std::size_t position_ = 0;
    std::array<std::optional<FitMessageDefinition>, kLocalTypes> definitions_;
    std::optional<std::uint32_t> lastTimestamp_;
};

}  // namespace

const FitFieldDefinition* FitMessage::field(std::uint8_t number) const {
    for (const auto& candidate : definition.fields)
        if (candidate.number == number) return &candidate;
    return nullptr;
}

std::optional<double> FitMessage::number(std::uint8_t fieldNumber) const {
    const auto* found = field(fieldNumber);
    if (!found) return std::nullopt;
    return readFitNumber(bytes(*found), found->baseType, definition.bigEndian);
}

std::optional<const char*> readFitMessages(std::span<const std::uint8_t> data,
                                           const std::function<void(const FitMessage&)>& onMessage) {
    return MessageWalker(data, onMessage).run();
}

}  // namespace velarun
