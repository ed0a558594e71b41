#pragma once

#include "platform/resource/Texture.h"

namespace pel {

// Paints the table surfaces under the puzzle: 0 to 4 are woods (planks with grain and knots),
// 5 to 8 cloths (gingham, felt, stripes, linen). The patterns repeat at the texture's edges, so
// the table can tile them.
class TablePainter {
public:
    static constexpr int kCount = 9;
    static constexpr int kSize = 256;

    // `index` outside 0..8 is clamped.
    static Texture paint(int index, int size = kSize);
};

}  // namespace pel
