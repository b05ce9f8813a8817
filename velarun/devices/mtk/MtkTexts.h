/*
 * Holds the fixed messages, the log file name and a progress format used by the MTK download,
 * set-up and decoding code. They are inline constants, so every unit that includes them shares one
 * definition.
 */
#pragma once

// Texts of the MTK logger link, its set-up and its memory decoding, kept together so each
// exists once.
namespace velarun::mtk_texts {

inline constexpr const char* kLogFileName = "MTKData.bin";

// Decoding
inline constexpr const char* kCannotOpenFile = "cannot open file";
inline constexpr const char* kZeroSize = "file has zero-size";
inline constexpr const char* kOutOfMemory = "Line2GPSData: out of memory!";

// Connection
inline constexpr const char* kCannotOpenPort = "Cannot open Serial Communication Port";
inline constexpr const char* kCannotConfigurePort = "Cannot Configure Serial Communication Port";
// The embedded newline splits the message into two lines wherever it is shown.
inline constexpr const char* kNoMtkFound = "no MTK based GPS found! (turned off?)\nturn on and/or retry";

// Set-up
inline constexpr const char* kNotAvailable = "na";
inline constexpr const char* kCannotSetTime = "could not set time-mode";
inline constexpr const char* kCannotSetMode = "could not set log-mode";
inline constexpr const char* kCannotSetRange = "could not set range-mode";
inline constexpr const char* kCannotSetSpeed = "could not set speed-mode";
inline constexpr const char* kCannotSetParameters = "cannot set MTK parameters!";

// Download
inline constexpr const char* kRetrievingRecords = "Retrieving number of records...";
inline constexpr const char* kCannotCreateFile = "cannot create binary file";
inline constexpr const char* kCannotAllocateLine = "cannot allocate NMEA buffer";
inline constexpr const char* kCannotAllocateData = "cannot allocate data buffer";
inline constexpr const char* kReadError = "Read error";
inline constexpr const char* kWriteFailed = "failed to write binary file!";
// A printf format taking three ints in order: bytes read, bytes in total and the percentage. "%%"
// prints a literal percent sign, so 512, 2048 and 25 give "Reading 512/2048 Bytes: 25%".
inline constexpr const char* kProgress = "Reading %d/%d Bytes: %d%%";
inline constexpr const char* kEraseQuestion = "erase flash memory?";

}  // namespace velarun::mtk_texts
