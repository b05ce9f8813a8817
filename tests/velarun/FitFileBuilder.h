/*
 * Assembles FIT files in memory. define() and message() calls append record headers and payloads
 * to one byte buffer in call order. Each definition is also kept under its four-bit local type, so
 * later messages know field sizes, types and byte order. build() then wraps the buffer in a 12- or
 * 14-byte header carrying its length, plus a trailing CRC. Callers may chain any sequence of calls
 * before building, raw damaged bytes included.
 */
#pragma once

// Builds small FIT files byte by byte for the decoder's tests and the fuzzer's seeds.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "velarun/readers/fit/FitCrc.h"

namespace velarun::test {

namespace fit_type {
// Base type bytes as written into definitions; the multi-byte types carry bit 0x80, and the low
// five bits number the type, which appendValue uses to spot float32.
inline constexpr std::uint8_t kEnum = 0x00;
inline constexpr std::uint8_t kSint8 = 0x01;
inline constexpr std::uint8_t kUint8 = 0x02;
inline constexpr std::uint8_t kSint16 = 0x83;
inline constexpr std::uint8_t kUint16 = 0x84;
inline constexpr std::uint8_t kSint32 = 0x85;
inline constexpr std::uint8_t kUint32 = 0x86;
inline constexpr std::uint8_t kString = 0x07;
inline constexpr std::uint8_t kFloat32 = 0x88;
inline constexpr std::uint8_t kByte = 0x0D;
}  // namespace fit_type

// Written as three bytes in this order; size is in bytes and may disagree with the base type on
// purpose.
struct FitFieldSpec {
    std::uint8_t number = 0;
    std::uint8_t size = 0;
    std::uint8_t baseType = 0;
};

struct FitDeveloperFieldSpec {
    std::uint8_t number = 0;
    std::uint8_t size = 0;
    std::uint8_t dataIndex = 0;
    std::uint8_t baseType = 0;  // how the builder encodes the value; not written to the definition
};

// An integer (two's complement, any width), a float (float32 or float64 fields) or a
// string (NUL-padded to the field size).
using FitValue = std::variant<std::int64_t, double, std::string>;

class FitFileBuilder {
public:
    enum class Header { plain12, checksum14, zeroChecksum14 };

    explicit FitFileBuilder(Header header = Header::checksum14) : header_(header) {}

    // Header bit 0x40 marks a definition and 0x20 announces developer fields. The byte after the
    // reserved zero selects byte order, which also applies to the global number. Field counts are
    // single bytes. Defining a local type again replaces the layout remembered for it.
    FitFileBuilder& define(std::uint8_t localType, std::uint16_t globalNumber, std::vector<FitFieldSpec> fields,
                           bool bigEndian = false, std::vector<FitDeveloperFieldSpec> developerFields = {}) {
        const bool hasDeveloperFields = !developerFields.empty();
        data_.push_back(static_cast<std::uint8_t>(0x40 | (hasDeveloperFields ? 0x20 : 0) | (localType & 0x0F)));
        data_.push_back(0);
        data_.push_back(bigEndian ? 1 : 0);
        appendInteger(globalNumber, 2, bigEndian);
        data_.push_back(static_cast<std::uint8_t>(fields.size()));
        for (const auto& field : fields) data_.insert(data_.end(), {field.number, field.size, field.baseType});
        if (hasDeveloperFields) {
            data_.push_back(static_cast<std::uint8_t>(developerFields.size()));
            for (const auto& field : developerFields)
                data_.insert(data_.end(), {field.number, field.size, field.dataIndex});
        }
        definitions_[localType & 0x0F] = Definition{bigEndian, std::move(fields), std::move(developerFields)};
        return *this;
    }

    // values: one per regular field, then one per developer field, in definition order.
    FitFileBuilder& message(std::uint8_t localType, const std::vector<FitValue>& values) {
        // A normal data header is just the local type, with its high bits clear.
        data_.push_back(localType & 0x0F);
        return appendValues(localType & 0x0F, values);
    }

    FitFileBuilder& compressedMessage(std::uint8_t localType, std::uint8_t timeOffset,
                                      const std::vector<FitValue>& values) {
        // Bit 7 marks a compressed-timestamp header, with the local type in bits 5-6 and the
        // offset in bits 0-4. For example, local type 1 with offset 30 gives 0x80 | 0x20 | 0x1E =
        // 0xBE. Only local types 0 to 3 fit.
        data_.push_back(static_cast<std::uint8_t>(0x80 | (localType & 0x03) << 5 | (timeOffset & 0x1F)));
        return appendValues(localType & 0x03, values);
    }

    // Appends bytes unchecked and updates no definition, so tests can place damage between valid
    // messages.
    FitFileBuilder& raw(const std::vector<std::uint8_t>& bytes) {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    std::vector<std::uint8_t> build() const {
        std::vector<std::uint8_t> file;
        // The header holds the size, a protocol byte, two profile bytes, the data size low byte
        // first, then the signature. A 14-byte header ends with a CRC over its first 12 bytes, or
        // with zero for zeroChecksum14.
        const std::uint8_t headerSize = header_ == Header::plain12 ? 12 : 14;
        file.push_back(headerSize);
        file.push_back(0x20);                   // protocol 2.0
        file.insert(file.end(), {0x08, 0x08});  // profile version
        const auto dataSize = static_cast<std::uint32_t>(data_.size());
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(dataSize >> (8 * i)));
        file.insert(file.end(), {'.', 'F', 'I', 'T'});
        if (headerSize == 14) appendChecksum(file, header_ == Header::checksum14 ? fitCrc16(file) : 0);
        file.insert(file.end(), data_.begin(), data_.end());
        // The file CRC covers header and data together and is stored low byte first.
        appendChecksum(file, fitCrc16(file));
        return file;
    }

private:
    struct Definition {
        bool bigEndian = false;
        std::vector<FitFieldSpec> fields;
        std::vector<FitDeveloperFieldSpec> developerFields;
    };

    static void appendChecksum(std::vector<std::uint8_t>& file, std::uint16_t crc) {
        file.insert(file.end(), {static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8)});
    }

    // Writes the low size bytes of value, most significant first when big-endian; for example,
    // 0x1234 in two big-endian bytes is 0x12 0x34. A shift of 64 or more would be undefined, so
    // sizes above 8 pad with zero bytes.
    void appendInteger(std::uint64_t value, std::size_t size, bool bigEndian) {
        for (std::size_t i = 0; i < size; ++i) {
            const std::size_t shift = 8 * (bigEndian ? size - 1 - i : i);
            data_.push_back(shift < 64 ? static_cast<std::uint8_t>(value >> shift) : 0);
        }
    }

    // Strings are cut or NUL-padded to the field size. A double becomes float bits for float32
    // fields and double bits otherwise. Integers are written as two's complement, so -5 in four
    // little-endian bytes is FB FF FF FF.
    void appendValue(const FitValue& value, std::uint8_t size, std::uint8_t baseType, bool bigEndian) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            for (std::size_t i = 0; i < size; ++i)
                data_.push_back(i < text->size() ? static_cast<std::uint8_t>((*text)[i]) : 0);
        } else if (const auto* number = std::get_if<double>(&value)) {
            if ((baseType & 0x1F) == 8)
                appendInteger(std::bit_cast<std::uint32_t>(static_cast<float>(*number)), size, bigEndian);
            else
                appendInteger(std::bit_cast<std::uint64_t>(*number), size, bigEndian);
        } else {
            appendInteger(static_cast<std::uint64_t>(std::get<std::int64_t>(value)), size, bigEndian);
        }
    }

    // Values are taken in field order, regular fields first, then developer fields. Missing values
    // become integer 0 and extra ones are ignored. A local type never defined has an empty
    // definition and adds no payload.
    FitFileBuilder& appendValues(std::uint8_t localType, const std::vector<FitValue>& values) {
        const Definition& definition = definitions_[localType];
        std::size_t next = 0;
        const auto nextValue = [&]() { return next < values.size() ? values[next++] : FitValue{std::int64_t{0}}; };
        for (const auto& field : definition.fields)
            appendValue(nextValue(), field.size, field.baseType, definition.bigEndian);
        for (const auto& field : definition.developerFields)
            appendValue(nextValue(), field.size, field.baseType, definition.bigEndian);
        return *this;
    }

    Header header_;
    std::vector<std::uint8_t> data_;
    // One slot per four-bit local type, indexed only after masking.
    std::array<Definition, 16> definitions_;
};

}  // namespace velarun::test
