#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/resource/Revision.h"

namespace pel {

// An RGBA8 image kept in memory so the game can read single texels (colour sampling).
// Row 0 is the bottom row, as texture coordinates count from the bottom left.
class Texture {
public:
    Texture() = default;
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgbaBottomUp);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // Changes whenever the texels do; the renderer keys its uploads on it.
    std::uint64_t revision() const { return revision_.value(); }
    std::size_t byteSize() const { return rgba_.size(); }
    // Gives the texels back to the allocator and leaves an empty texture of the same name.
    void release();

    // Column x, row y from the bottom left; reads outside the image are clamped to its edge, as
    // pictures are drawn with clamped addressing.
    Color getPixel(int x, int y) const;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
    Revision revision_;
};

}  // namespace pel
