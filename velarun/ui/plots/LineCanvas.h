#pragma once

#include <cstdint>

#include <QImage>

#include "velarun/ui/plots/PenCache.h"
#include "velarun/ui/plots/PlotColours.h"

class QPainter;

namespace velarun {

// Where the long traces are drawn: hundreds of thousands of short solid lines, each in its own
// colour. Drawing into a picture (the cached layers, PNG files), the lines are set pixel by pixel
// into a layer of their own that is laid over the painter's picture at the end, which is many
// times faster than stroking each line; the picture is the same to the eye (same pixels along
// the lines, same order, the last line over a pixel wins). Other painters (SVG) get real lines.
class LineCanvas {
public:
    // `pixelLayer` false draws real lines whatever the painter (when other shapes must interleave
    // with the lines in drawing order).
    LineCanvas(QPainter& painter, int width, int height, int lineWidth, bool pixelLayer = true);
    ~LineCanvas();
    LineCanvas(const LineCanvas&) = delete;
    LineCanvas& operator=(const LineCanvas&) = delete;

    void setColour(BgrColour colour);
    void line(int x0, int y0, int x1, int y1);
    // Lays the drawn lines over the painter's picture (also done on destruction).
    void finish();

private:
    template <bool Checked>
    void rasterise(int x0, int y0, int x1, int y1);
    void plot(int x, int y) {
        if (static_cast<unsigned>(x) < static_cast<unsigned>(width_) && static_cast<unsigned>(y) < static_cast<unsigned>(height_))
            pixels_[static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x)] = argb_;
    }

    QPainter& painter_;
    int width_;
    int height_;
    int lineWidth_;
    bool raster_;
    QImage layer_;
    std::uint32_t* pixels_ = nullptr;
    std::size_t stride_ = 0;
    std::uint32_t argb_ = 0xFF000000u;
    PenCache pens_;
    BgrColour colour_ = ~0u;
    bool finished_ = false;
};

}  // namespace velarun
