/*
 * Turns a string into placed glyph rectangles. The text is split at newlines, the font atlas
 * measures each line so that it can be aligned on its own, and a pen then walks the line's code
 * points, moving right by each advance. Y grows upwards, so later lines get lower baselines.
 * Results are appended; the caller clears the vector.
 */
#include "render/TextLayout.h"

#include <algorithm>

#include "render/FontAtlas.h"
#include "render/Utf8.h"

namespace pel {

void layOutText(const FontAtlas& font, std::string_view text, float fontSize, const UiRect& rect, UiTextAlign align,
                std::vector<PlacedGlyph>& out) {
    const float scale = std::max(fontSize, 0.f) / FontAtlas::kBakePixels;
    if (scale <= 0.f || text.empty()) return;
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    const float lineHeight = font.lineHeight() * scale;
    // Half the block's height above the centre: three lines of 20 pixels start 30 above it.
    const float top = rect.centre().y + lineHeight * lines * 0.5f;
    float lineIndex = 0.f;
    for (std::size_t start = 0;; lineIndex += 1.f) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const float width = font.lineWidth(line, fontSize);
        float pen = rect.centre().x - width * 0.5f;
        if (align == UiTextAlign::Left) pen = rect.min.x;
        if (align == UiTextAlign::Right) pen = rect.max().x - width;
        const float baseline = top - font.ascent() * scale - lineHeight * lineIndex;
        // nextCodePoint() moves pos by at least one byte, so the loop ends on malformed text too.
        for (std::size_t pos = 0; pos < line.size();) {
            const Glyph& g = font.glyph(nextCodePoint(line, pos));
            if (g.x1 > g.x0 && g.y1 > g.y0)
                out.push_back(PlacedGlyph{Vec2(pen + g.x0 * scale, baseline - g.y1 * scale),
                                          Vec2(pen + g.x1 * scale, baseline - g.y0 * scale), Vec2(g.u0, g.v1),
                                          Vec2(g.u1, g.v0)});
            pen += g.advance * scale;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

}  // namespace pel
