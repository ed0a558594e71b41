#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/Color.h"
#include "platform/resource/Texture.h"

namespace pel {

// Paints the stand-in picture of a palette row: a flat-colour landscape (sky, sun or moon, stars,
// clouds, hills, water, houses, trees, snow) in the row's five colours. Which elements appear and
// where is drawn from a seed made from the name, helped by a few words the names use (deniz, ev,
// uzay, christmas, ...), so a name always gives the same picture.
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
