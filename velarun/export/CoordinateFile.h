#pragma once

#include <string>

namespace velarun {

// Where a picture lies on the ground: its left edge, top edge and the width it covers.
struct ImageRegistration {
    double lonLeft = 0.0;      // degrees
    double latTop = 0.0;       // degrees
    double widthMeters = 0.0;  // metres
};

// The coordinate file of a picture: its path with the extension replaced by ".cor".
std::string coordinateFilePath(const std::string& imagePath);

struct CoordinateFileContents {
    enum class State { Missing, Unreadable, Read } state = State::Missing;
    ImageRegistration registration;
};

// Reads the three numbers of a coordinate file ("Unreadable" when there are fewer).
CoordinateFileContents readCoordinateFile(const std::string& path);

enum class CoordinateWrite { Written, CannotOpen, CannotWrite };

// Writes the registration as "%.8f %.8f %.1f" without a line end.
CoordinateWrite writeCoordinateFile(const std::string& path, const ImageRegistration& registration);

}  // namespace velarun
