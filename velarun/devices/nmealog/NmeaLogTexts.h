/*
 * NmeaLogger shows the captions and error messages, recordingFileName formats the name pattern,
 * and NmeaLiveView writes the fix texts into its fix field.
 */
#pragma once

// Texts of the live NMEA logger, kept together so each exists once.
namespace velarun::nmea_log_texts {

inline constexpr const char* kCaption = "NMEA Log";
inline constexpr const char* kStart = "Start";
inline constexpr const char* kReset = "Reset";
inline constexpr const char* kRecord = "Record";
inline constexpr const char* kStop = "Stop";
inline constexpr const char* kQuit = "Quit";
inline constexpr const char* kKnots = "knots";
inline constexpr const char* kKmh = "km/h";
// Takes six ints: the year as four digits and month through second as two, all zero-padded, so
// names sort by the time the recording started.
inline constexpr const char* kFileNamePattern = "GPS_%04d%02d%02d_%02d%02d%02d.txt";

// The newline puts the message and its advice on separate lines.
inline constexpr const char* kCannotOpenPort =
    "Cannot open Serial Communication Port\nplease choose correct port, connect device and retry!";
inline constexpr const char* kCannotConfigurePort = "Cannot Configure Serial Communication Port\nplease retry!";
inline constexpr const char* kCannotCreateThread = "Could not create thread";
// Takes the full path of the recording as its one %s argument.
inline constexpr const char* kCannotOpenFile = "cannot open '%s' for writing!";
inline constexpr const char* kWriteError = "write error!";

inline constexpr const char* kFixValid = "valid";
inline constexpr const char* kFixInvalid = "invalid";
inline constexpr const char* kFix2D = "2D";
inline constexpr const char* kFix3D = "3D";

}  // namespace velarun::nmea_log_texts
