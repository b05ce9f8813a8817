#pragma once

namespace velarun {

struct GeodeticPosition {
    double latitude = 0.0;   // degrees
    double longitude = 0.0;  // degrees
    double altitude = 0.0;   // metres above the WGS 84 ellipsoid
};

// Earth-centred, earth-fixed coordinates (metres) to WGS 84 latitude, longitude and height, by
// Bowring's closed form (accurate to millimetres near the earth's surface).
GeodeticPosition ecefToGeodetic(double x, double y, double z);

}  // namespace velarun
