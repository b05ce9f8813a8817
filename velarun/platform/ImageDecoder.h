#pragma once

#include <memory>
#include <string>

namespace velarun {

// A decoded picture. The user interface keeps its pixels for drawing; the core only needs its
// size.
class Picture {
public:
    virtual ~Picture() = default;
    virtual int widthPixels() const = 0;
    virtual int heightPixels() const = 0;
};

// Decodes picture files (JPG, PNG and BMP at least).
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // Nothing when the file cannot be read as a picture.
    virtual std::unique_ptr<Picture> decode(const std::string& path) = 0;
};

}  // namespace velarun
