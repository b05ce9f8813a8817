#pragma once

// Texts the binary track readers show or write, kept together so each exists once.
namespace velarun::binary_messages {

// SiRF binary logs
inline constexpr const char* kStartSequenceNotFound = "start sequence not found in binary file!";
inline constexpr const char* kCannotReadPayloadLength = "cannot read pay-load length from binary file!";
inline constexpr const char* kCannotReadPayload = "cannot read pay-load from binary file!";
inline constexpr const char* kCannotReadChecksum = "cannot read checksum from binary file!";
inline constexpr const char* kSirfChecksumError = "binary data checksum error! ID:%02d point:%d (%04x - %04x)";
inline constexpr const char* kCannotReadEndSignature = "cannot read end signature binary file!";
inline constexpr const char* kWrongEndSignature = "wrong end signature in binary file!";

// Shared by the SiRF, compact-record and u-blox readers
inline constexpr const char* kCannotRead = "cannot read from binary file!";

// u-blox logs
inline constexpr const char* kUbxChecksumError = "checksum error (ID %04x, point %d)!";
inline constexpr const char* kUbxPayloadTooLong = "cannot read pay-load (%d bytes)\nfrom binary file (ID %04x, point %d)!";

// Track description made from a logger's device text: user, serial number, firmware, interval.
inline constexpr const char* kDeviceDescription = "%s %s %s (%.1fs)";

}  // namespace velarun::binary_messages
