#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/Color.h"
#include "platform/resource/Texture.h"

namespace pel {

// Paints the picture of a palette row: a landscape (sky, sun or moon, stars, clouds, hills, water,
// houses, trees, snow) in the row's five colours, small things all over it so that a small piece
// still shows something, and over it the subject the name says (a car, a witch, a fox, ...). Which
// elements appear, where and how is drawn from a seed made from the name, so a name always gives
// the same picture.
class PicturePainter {
public:
    static constexpr int kSize = 512;

    // FNV-1a (64 bit) of the name: fixed on every platform, unlike std::hash.
    static std::uint64_t seedOf(std::string_view name);
    // `palette` should hold five colours; missing ones are made from the others.
    static Texture paint(std::string_view name, const std::vector<Color>& palette, int size = kSize);

    // How much a jigsaw player has to go on: of a `grid` x `grid` cut, the share (per mille) of
    // pieces whose brightness varies by more than `minVariance` (in 8-bit levels squared).
    static int detailedPieceShare(const Texture& picture, int grid, int minVariance);
};

}  // namespace pel
