/*
 * Fixed texts for FitDecodeResult::problem. readFitMessages returns one of the message-level texts
 * when a walk stops, and the decoder keeps only the first one noted. Each is a string literal, so
 * the pointer stays valid after decoding.
 */
#pragma once

// Why a FIT file was not decoded to its end (FitDecodeResult::problem).
namespace velarun::fit_problem {

inline constexpr const char* kCannotRead = "cannot read the file";
inline constexpr const char* kNoHeader = "no FIT file header";
inline constexpr const char* kHeaderChecksum = "FIT header checksum mismatch";
inline constexpr const char* kFileChecksum = "FIT file checksum mismatch";
inline constexpr const char* kFileCut = "FIT file ends before its declared size";
inline constexpr const char* kUnknownSize = "FIT header gives no data size";
inline constexpr const char* kUnknownArchitecture = "FIT definition with unknown byte order";
inline constexpr const char* kUndefinedMessage = "FIT data message without a definition";
inline constexpr const char* kMessageCut = "FIT message runs past the end of the data";

}  // namespace velarun::fit_problem
