/*
 * Rasterises flat shapes into an array of pixels and hands the result over as a texture. Each
 * shape is clipped, either up front or pixel by pixel through set, so callers may place shapes
 * partly or wholly outside the canvas. Later paint replaces earlier paint without alpha blending;
 * soft tones come from reading a pixel with get, mixing it and painting the mix.
 */
#include "content/pictures/PixelCanvas.h"

#include <algorithm>
#include <cstdint>

namespace pel {

// Sizes below 1 become 1, so get has a pixel to clamp to. pixels_ is sized from the two members,
// which must stay declared before it.
PixelCanvas::PixelCanvas(int width, int height, Color32 fill)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

Color32 PixelCanvas::get(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void PixelCanvas::set(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void PixelCanvas::fillRect(int x0, int y0, int x1, int y1, Color32 c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x1 <= x0 || y1 <= y0) return;
    for (int y = y0; y < y1; ++y)
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0, x1 - x0, c);
}

void PixelCanvas::fillCircle(int cx, int cy, int r, Color32 c) { fillEllipse(cx, cy, r, r, c); }

void PixelCanvas::fillEllipse(int cx, int cy, int rx, int ry, Color32 c) {
    if (rx <= 0 || ry <= 0) return;
    // The ellipse test is multiplied through by rx2 * ry2 to avoid division. It needs 64 bits: for
    // rx = ry = 512 the limit is 2^36.
    const std::int64_t rx2 = std::int64_t{rx} * rx, ry2 = std::int64_t{ry} * ry, limit = rx2 * ry2;
    for (int dy = -ry; dy <= ry; ++dy) {
        const int y = cy + dy;
        if (y < 0 || y >= height_) continue;
        for (int dx = -rx; dx <= rx; ++dx)
            if (std::int64_t{dx} * dx * ry2 + std::int64_t{dy} * dy * rx2 <= limit) set(cx + dx, y, c);
    }
}

void PixelCanvas::fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, Color32 c) {
    const auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        return std::int64_t{bx - ax} * (py - ay) - std::int64_t{by - ay} * (px - ax);
    };
    // The sign tells which way round the corners run; flipping the weights when it is negative
    // lets callers give corners in either order. Corners on one line have area 0 and paint
    // nothing.
    const std::int64_t area = edge(x0, y0, x1, y1, x2, y2);
    if (area == 0) return;
    const int minX = std::max(std::min({x0, x1, x2}), 0), maxX = std::min(std::max({x0, x1, x2}), width_ - 1);
    const int minY = std::max(std::min({y0, y1, y2}), 0), maxY = std::min(std::max({y0, y1, y2}), height_ - 1);
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            std::int64_t w0 = edge(x1, y1, x2, y2, x, y), w1 = edge(x2, y2, x0, y0, x, y),
                         w2 = edge(x0, y0, x1, y1, x, y);
            if (area < 0) {
                w0 = -w0;
                w1 = -w1;
                w2 = -w2;
            }
            if (w0 >= 0 && w1 >= 0 && w2 >= 0) set(x, y, c);
        }
    }
}

void PixelCanvas::fillBelow(const std::vector<int>& top, Color32 c) {
    // Columns beyond the end of top are left alone, and a top at or past the height paints nothing
    // in its column.
    const int columns = std::min(width_, static_cast<int>(top.size()));
    for (int x = 0; x < columns; ++x)
        for (int y = std::max(top[static_cast<std::size_t>(x)], 0); y < height_; ++y) set(x, y, c);
}

Texture PixelCanvas::toTexture(std::string name) const {
    std::vector<std::uint8_t> rgba(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y) {
        // Texture row 0 is the bottom row.
        std::uint8_t* out = &rgba[static_cast<std::size_t>(height_ - 1 - y) * width_ * 4];
        for (int x = 0; x < width_; ++x) {
            const Color32& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
            *out++ = p.r;
            *out++ = p.g;
            *out++ = p.b;
            *out++ = p.a;
        }
    }
    return Texture(std::move(name), width_, height_, std::move(rgba));
}

Color32 PixelCanvas::mix(Color32 a, Color32 b, int t256) {
    t256 = std::clamp(t256, 0, 256);
    // Adding 128 rounds to nearest: 0 to 255 at t256 = 128 gives (32640 + 128) >> 8 = 128. At 0
    // and 256 the result is exactly a and b.
    const auto channel = [t256](int from, int to) {
        return static_cast<std::uint8_t>((from * (256 - t256) + to * t256 + 128) >> 8);
    };
    return Color32{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

int PixelCanvas::luma(Color32 c) { return c.r * 299 + c.g * 587 + c.b * 114; }

}  // namespace pel
