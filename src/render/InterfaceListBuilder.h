#pragma once
#include <vector>

#include "platform/ui/UiCanvas.h"
#include "render/DrawList.h"
#include "render/TextLayout.h"

namespace pel {

class FontAtlas;

// Turns the canvas's list into quads in one vertex batch that breaks only where the sprite
// texture changes: shapes cut by their outline, sprites fitted to their aspect when asked, text
// laid out in glyphs of the font atlas, each clipped to its item's clip rectangle.
class InterfaceListBuilder {
public:
    // Without a loaded font, text draws nothing.
    void setFont(const FontAtlas* font) { font_ = font; }

    // Items in screen pixels, bottom-left origin, of a canvas `screen` pixels big.
    void build(const std::vector<UiDrawItem>& items, Vec2 screen, InterfaceDrawList& out);

private:
    const FontAtlas* font_ = nullptr;
    std::vector<PlacedGlyph> glyphs_;
};

}  // namespace pel
