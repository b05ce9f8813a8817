#pragma once

#include <memory>
#include <string>

#include "velarun/platform/ImageDecoder.h"

namespace velarun {

// The picture of the sailing area under the track and where it lies on the ground.
struct BackgroundImage {
    // The picture file chosen last; once the picture is loaded, the path of its coordinate file.
    std::string imagePath;
    std::unique_ptr<Picture> picture;  // nothing when no picture is loaded
    double imageLonLeft = 0.0;         // degrees, left edge
    double imageLatTop = 0.0;          // degrees, top edge
    double imageWidthMeters = 0.0;     // width on the ground; 0 means not registered

    bool isRegistered() const { return imageWidthMeters > 0.0; }
};

}  // namespace velarun
