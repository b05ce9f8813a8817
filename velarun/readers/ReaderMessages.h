#pragma once

// Texts the track file readers show or put into the session, kept together so each exists once.
namespace velarun::reader_messages {

inline constexpr const char* kCannotReadBinary = "cannot read from binary file!";
inline constexpr const char* kCannotReadHeader = "cannot read header from binary file!";
inline constexpr const char* kCannotReadFrame = "cannot read frame from binary file!";
inline constexpr const char* kCannotReadFullFrame = "cannot read full frame from binary file!";

// .tk1 and .tk2 logs: the track info text (user name and device) and the segment names.
inline constexpr const char* kTkDescription = "%s %s";
inline constexpr const char* kTk1SegmentOneDay =
    "%02d.%02d.%02d %02d:%02d:%02d - %02d:%02d:%02d                    %5d points";
inline constexpr const char* kTk1SegmentDays =
    "%4d.%02d.%02d %02d:%02d:%02d - %02d.%02d.%02d %02d:%02d:%02d %5d points";
inline constexpr const char* kTk2Segment = "%5dpoints %5dsec %.3fkm";

inline constexpr const char* kMagellanOutOfMemory = "DownloadTracks: out of memory!";
inline constexpr const char* kMagellanTrackInfo = "Magellan LOG-file";

}  // namespace velarun::reader_messages
