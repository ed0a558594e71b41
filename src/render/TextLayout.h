#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/UiTypes.h"

namespace pel {

class FontAtlas;

// One glyph placed on the screen: pixels (bottom-left origin) and its window of the font atlas.
struct PlacedGlyph {
    Vec2 min, max;
    Vec2 uvMin, uvMax;  // atlas coordinates at min and max
};

// Appends the glyphs of `text` at `fontSize` pixels: lines broken at '\n', each aligned within
// `rect` on its own, the block centred on the rectangle's middle. Glyphs without ink (spaces)
// only move the pen.
void layOutText(const FontAtlas& font, std::string_view text, float fontSize, const UiRect& rect, UiTextAlign align,
                std::vector<PlacedGlyph>& out);

}  // namespace pel
