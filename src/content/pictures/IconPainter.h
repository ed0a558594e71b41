#pragma once

#include "platform/resource/Texture.h"

namespace pel {

// Paints the application icon: four jigsaw tiles in the game's warm colours, one lifted a little
// out of its place, on a rounded dark square with transparent corners. Edges are smoothed by
// sampling each pixel 4 x 4 times.
class IconPainter {
public:
    static constexpr int kSize = 256;

    // `size` is clamped to 16..1024; the drawing scales with it.
    static Texture paint(int size = kSize);
};

}  // namespace pel
