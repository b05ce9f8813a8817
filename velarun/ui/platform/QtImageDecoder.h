#pragma once

#include <QImage>

#include "velarun/platform/ImageDecoder.h"

namespace velarun {

// A picture decoded by Qt; the plots draw its pixels.
class QtPicture : public Picture {
public:
    explicit QtPicture(QImage image) : image_(std::move(image)) {}
    int widthPixels() const override { return image_.width(); }
    int heightPixels() const override { return image_.height(); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

// Decodes JPEG, PNG, BMP and GIF with Qt's own readers and TIFF (and more) through the
// installed image-format plugins.
class QtImageDecoder : public ImageDecoder {
public:
    std::unique_ptr<Picture> decode(const std::string& path) override;
};

// The pixels of a picture the Qt decoder made; nothing for any other picture.
const QImage* pictureImage(const Picture* picture);

}  // namespace velarun
