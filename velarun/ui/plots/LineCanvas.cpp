/*
 * Draws many short solid lines, either as real painter strokes or as pixels set in a private
 * transparent layer; the constructor picks the way once and nothing changes it later. setColour
 * turns the 0x00BBGGRR value into an opaque ARGB word for the layer, or takes a cached pen for
 * strokes. line sends segments lying well inside straight to an unchecked Bresenham loop, and
 * clips the others first, then plots them pixel by pixel with bounds checks. finish lays the layer
 * over the painter's picture once, so call setColour before line and finish last (the destructor
 * calls it too).
 */
#include "velarun/ui/plots/LineCanvas.h"

#include <cmath>
#include <cstdlib>

#include <QPainter>

namespace velarun {

namespace {

// Cuts the segment to the rectangle [lo, hi] in both axes (Liang-Barsky); false when nothing
// of it is inside. Lines far off the plot (a zoomed-in map) cost nothing this way.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, double loX, double loY, double hiX, double hiY) {
    // t0 and t1 are where the segment enters and leaves, as fractions of its length; each edge
    // gives p·t ≤ q. Example: (-10,5)-(10,5) against x from 0 to 20 gives dx 20, p -20, q -10, r
    // 0.5, so t0 becomes 0.5 and the start moves to x 0.
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - loX, hiX - x0, y0 - loY, hiY - y0};
    for (int k = 0; k < 4; ++k) {
        // A zero p means the segment runs parallel to that edge: it lies wholly outside when q is
        // negative, and that edge sets no limit otherwise.
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    // The new start is held in temporaries because the end point is still computed from the
    // unchanged x0 and y0.
    const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = ax;
    y0 = ay;
    return true;
}

}  // namespace

LineCanvas::LineCanvas(QPainter& painter, int width, int height, int lineWidth, bool pixelLayer)
    : painter_(painter), width_(width), height_(height), lineWidth_(lineWidth), pens_(lineWidth) {
    const QPaintDevice* device = painter.device();
    // The layer is used only for a QImage device with at most a translation and no antialiasing,
    // where setting pixels matches what strokes would give; it also needs a positive size.
    raster_ = pixelLayer && device && device->devType() == QInternal::Image && painter.transform().type() <= QTransform::TxTranslate &&
              !painter.testRenderHint(QPainter::Antialiasing) && width > 0 && height > 0;
    if (!raster_) return;
    // The transparent fill lets the picture show through wherever no line is set; every colour set
    // is fully opaque, so premultiplied and plain ARGB values are the same.
    layer_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    layer_.fill(Qt::transparent);
    pixels_ = reinterpret_cast<std::uint32_t*>(layer_.bits());
    // Row stride counted in 32-bit pixels rather than bytes.
    stride_ = static_cast<std::size_t>(layer_.bytesPerLine()) / 4;
}

LineCanvas::~LineCanvas() { finish(); }

void LineCanvas::setColour(BgrColour colour) {
    // colour_ starts at ~0u, outside the 0x00BBGGRR range, so the first call always sets the
    // colour.
    if (colour == colour_) return;
    colour_ = colour;
    // Red and blue swap places under an opaque alpha: 0x000000FF becomes 0xFFFF0000.
    if (raster_) argb_ = 0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    else painter_.setPen(pens_.forColour(colour));
}

void LineCanvas::line(int x0, int y0, int x1, int y1) {
    if (!raster_) {
        painter_.drawLine(x0, y0, x1, y1);
        return;
    }
    // Nearly every line of a long trace lies inside: only the others are cut to the plot.
    const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width_ - 1 && y < height_ - 1; };
    // The inside test stops one pixel short of the right and bottom edges, so the doubled pixel of
    // a wide line stays in the layer. Other segments are clipped to a rectangle a little larger
    // than the picture, and plot drops any pixel that still falls outside.
    if (!inside(x0, y0) || !inside(x1, y1)) {
        double ax = x0, ay = y0, bx = x1, by = y1;
        if (!clipSegment(ax, ay, bx, by, -2.0, -2.0, width_ + 1.0, height_ + 1.0)) return;
        rasterise<true>(static_cast<int>(std::lround(ax)), static_cast<int>(std::lround(ay)),
                        static_cast<int>(std::lround(bx)), static_cast<int>(std::lround(by)));
        return;
    }
    rasterise<false>(x0, y0, x1, y1);
}

template <bool Checked>
void LineCanvas::rasterise(int x, int y, int ex, int ey) {
    // Bresenham with dy negative and error = dx + dy. Example (0,0)-(3,1): dx 3, dy -1, error 2,
    // giving pixels (0,0), (1,0), (2,1), (3,1).
    const int dx = std::abs(ex - x), dy = -std::abs(ey - y);
    const int sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
    // A 2-pixel line is doubled across its main direction.
    const bool wide = lineWidth_ > 1;
    // A mostly horizontal line is doubled one row down (a stride on); a mostly vertical one is
    // doubled one pixel right.
    const int across = dx >= -dy ? static_cast<int>(stride_) : 1;
    int error = dx + dy;
    for (;;) {
        if constexpr (Checked) {
            plot(x, y);
            if (wide) across == 1 ? plot(x + 1, y) : plot(x, y + 1);
        } else {
            // Every pixel lies in the bounding box of the end points that passed the inside test,
            // so both at and at[across] fall within the layer.
            std::uint32_t* at = pixels_ + static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x);
            *at = argb_;
            if (wide) at[across] = argb_;
        }
        if (x == ex && y == ey) break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void LineCanvas::finish() {
    // finished_ stops the layer from being drawn a second time when finish runs before the
    // destructor.
    if (finished_ || !raster_) return;
    finished_ = true;
    painter_.drawImage(0, 0, layer_);
}

}  // namespace velarun
