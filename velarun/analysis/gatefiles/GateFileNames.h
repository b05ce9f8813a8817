/*
 * Element and attribute names shared by the XML gate file reader and writer, so that both sides
 * agree on the format. The writer sets kVersionCoordinatePairs when the gate width is zero, and
 * the reader takes any version above 1 as the coordinate-pair form.
 */
#pragma once

// Element and attribute names of the XML gate file.
namespace velarun::gate_files {

inline constexpr const char* kRoot = "gatePositions";
inline constexpr const char* kVersion = "version";
inline constexpr const char* kCreatorAttribute = "creator";
inline constexpr const char* kVersionOne = "1.0";
inline constexpr const char* kVersionCoordinatePairs = "2.0";
inline constexpr const char* kTrackLength = "tracklength";
inline constexpr const char* kGateWidth = "gatewidth";
inline constexpr const char* kStart = "start";
inline constexpr const char* kFinish = "finish";
inline constexpr const char* kEntryGate = "entry-gate";
inline constexpr const char* kCorners = "corners";
inline constexpr const char* kMultipleGates = "multiple-gates";
inline constexpr const char* kGate = "gate";
inline constexpr const char* kGateId = "gateId";
inline constexpr const char* kCrossingId = "crossing-id";
inline constexpr const char* kPosition = "position";
inline constexpr const char* kLat = "lat";
inline constexpr const char* kLon = "lon";
inline constexpr const char* kLat0 = "lat0";
inline constexpr const char* kLon0 = "lon0";
inline constexpr const char* kLat1 = "lat1";
inline constexpr const char* kLon1 = "lon1";
// Holds a blank-separated list of latitude and longitude numbers read in pairs; the buoy course
// uses it, and so do the corners of a start and finish pair.
inline constexpr const char* kLatLon = "lat_lon";

}  // namespace velarun::gate_files
