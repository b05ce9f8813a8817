#include "velarun/ui/platform/QtImageDecoder.h"

#include <QImageReader>

namespace velarun {

std::unique_ptr<Picture> QtImageDecoder::decode(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    // The content decides the format, whatever the extension says.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    // One pixel layout for every source keeps scaled drawing on the fast path.
    return std::make_unique<QtPicture>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

const QImage* pictureImage(const Picture* picture) {
    const auto* qt = dynamic_cast<const QtPicture*>(picture);
    return qt ? &qt->image() : nullptr;
}

}  // namespace velarun
