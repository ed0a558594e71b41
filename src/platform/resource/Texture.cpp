/*
 * Keeps the dimensions and the texel buffer in agreement: a buffer of the wrong size leaves an
 * empty texture.
 */
#include "platform/resource/Texture.h"

#include <algorithm>

namespace pel {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgbaBottomUp)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgbaBottomUp)) {
    if (width_ < 0 || height_ < 0 || rgba_.size() != static_cast<std::size_t>(width_) * height_ * 4) {
        width_ = height_ = 0;
        rgba_.clear();
    }
}

void Texture::release() {
    width_ = height_ = 0;
    // Swapping with a temporary drops the capacity too, which clear() would keep.
    std::vector<std::uint8_t>().swap(rgba_);
    revision_.bump();
}

Color Texture::getPixel(int x, int y) const {
    // Comes before the clamps, since a zero width would put their upper bound below the lower.
    if (empty()) return Color{0.f, 0.f, 0.f, 0.f};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

}  // namespace pel
