/*
 * Walks the items once, in list order, and writes six vertices for each image and each glyph it
 * draws. Tint, outline, paint and clip rectangle all travel in the vertices, so items that differ
 * in these can share a draw. A draw is a range of the shared vertex array: it stays open while
 * quads are appended and is closed when an image brings a different texture, or at the end of the
 * list. An image therefore chooses its texture before its own vertices are pushed.
 */
#include "render/InterfaceListBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/resource/Texture.h"
#include "render/FontAtlas.h"

namespace pel {

namespace {

// An image's shape is its outline, number for number.
static_assert(static_cast<int>(UiOutline::RoundedRect) == static_cast<int>(UiShape::RoundedRect) &&
              static_cast<int>(UiOutline::Ellipse) == static_cast<int>(UiShape::Ellipse) &&
              static_cast<int>(UiOutline::Ring) == static_cast<int>(UiShape::Ring) &&
              static_cast<int>(UiOutline::Star) == static_cast<int>(UiShape::Star));

struct Quad {
    Vec2 min, max;      // screen pixels before rotation
    Vec2 uvMin, uvMax;  // texture corners at min and max
    UiOutline outline = UiOutline::Rect;
    UiPaint paint = UiPaint::Colour;
    // Corner radius of a rounded rectangle or thickness of a ring, in pixels; 0 for the other
    // outlines.
    float param = 0.f;
};

void pushQuad(std::vector<UiVertex>& out, const Quad& q, const UiDrawItem& item, const float clip[4], float cosA,
              float sinA) {
    const Vec2 centre = (q.min + q.max) * 0.5f;
    const Vec2 half = (q.max - q.min) * 0.5f;
    const Vec2 corners[4] = {q.min, Vec2(q.max.x, q.min.y), q.max, Vec2(q.min.x, q.max.y)};
    const Vec2 uvs[4] = {q.uvMin, Vec2(q.uvMax.x, q.uvMin.y), q.uvMax, Vec2(q.uvMin.x, q.uvMax.y)};
    const Color& c = item.color;
    const auto outline = static_cast<float>(q.outline), paint = static_cast<float>(q.paint);
    UiVertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = corners[i];
        if (sinA != 0.f || cosA != 1.f) {
            const Vec2 d = p - item.pivot;
            p = item.pivot + Vec2(d.x * cosA - d.y * sinA, d.x * sinA + d.y * cosA);
        }
        // Local coordinates come from the unturned corner, so the shader measures the outline as
        // if the quad were upright. A 100 by 40 quad has its first corner at (-50, -20) at any
        // angle.
        const Vec2 local = corners[i] - centre;
        v[i] = UiVertex{
            p.x,     p.y,     uvs[i].x, uvs[i].y, c.r,     c.g,   c.b,     c.a,
            local.x, local.y, half.x,   half.y,   outline, paint, q.param, {clip[0], clip[1], clip[2], clip[3]}};
    }
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(v[i]);
}

// The sprite's window, narrowed on one axis so the texels keep their aspect, centred in the rect.
void fitAspect(Quad& q, const UiDrawItem& item, const UiSprite& sprite) {
    // Half the width and the full height of a 256 by 128 texture is a 128 by 128 window, aspect 1.
    // A 200 by 100 rect is wider than that, so its width drops to 100 and 50 pixels stay free on
    // each side.
    const float texAspect = (sprite.uv.size.x * static_cast<float>(sprite.texture->width())) /
                            std::max(1e-6f, sprite.uv.size.y * static_cast<float>(sprite.texture->height()));
    Vec2 size = item.rect.size;
    if (size.x / size.y > texAspect)
        size.x = size.y * texAspect;
    else
        size.y = size.x / texAspect;
    q.min = item.rect.centre() - size * 0.5f;
    q.max = item.rect.centre() + size * 0.5f;
}

}  // namespace

void InterfaceListBuilder::build(const std::vector<UiDrawItem>& items, Vec2 screen, InterfaceDrawList& out) {
    out.clear();
    out.screen = screen;
    // The batch starts plain white; the first sprite it meets becomes its texture, and a
    // different one after that starts the next batch.
    UiDraw current;
    bool batchHasSprite = false;
    const auto useTexture = [&](const Texture* texture) {
        if (!batchHasSprite) {
            current.texture = texture;
            batchHasSprite = true;
            return;
        }
        if (texture == current.texture) return;
        // With 12 vertices so far, the open draw ends at 12 and the next starts there. It can't be
        // empty: the image that set its texture pushed a quad right after.
        current.count = out.vertices.size() - current.first;
        out.draws.push_back(current);
        current = UiDraw{texture, out.vertices.size(), 0};
    };

    for (const UiDrawItem& item : items) {
        if (item.kind == UiKind::Group || item.color.a <= 0.f) continue;
        // Written as a negated test so that a NaN size is skipped too; fitAspect divides by the
        // height.
        if (!(item.rect.size.x > 0.f && item.rect.size.y > 0.f)) continue;
        float clip[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
        if (item.clipped) {
            clip[0] = item.clip.min.x;
            clip[1] = item.clip.min.y;
            clip[2] = item.clip.max().x;
            clip[3] = item.clip.max().y;
        }
        const float angle = glm::radians(item.rotationDegrees);
        const float cosA = std::cos(angle), sinA = std::sin(angle);

        if (item.kind == UiKind::Image) {
            Quad q{item.rect.min, item.rect.max(), Vec2(0.f), Vec2(1.f), static_cast<UiOutline>(item.shape)};
            if (item.shape == UiShape::RoundedRect) q.param = item.cornerRadius;
            // Thickness is 12% of the shorter side but at least 2 pixels: 100 by 50 gives 6, 10 by
            // 10 gives 2.
            if (item.shape == UiShape::Ring)
                q.param = std::max(2.f, 0.12f * std::min(item.rect.size.x, item.rect.size.y));
            // An image without a usable texture stays a plain fill in its colour and leaves the
            // open draw alone.
            if (item.sprite && item.sprite->texture && !item.sprite->texture->empty()) {
                const UiSprite& sp = *item.sprite;
                q.uvMin = sp.uv.min;
                q.uvMax = sp.uv.max();
                if (item.preserveAspect) fitAspect(q, item, sp);
                q.paint = UiPaint::Sprite;
                useTexture(sp.texture);
            }
            pushQuad(out.vertices, q, item, clip, cosA, sinA);
        } else if (item.kind == UiKind::Text && item.text && font_ && font_->loaded()) {
            // Glyphs read the font through a sampler of its own, so text joins the open draw
            // whatever its sprite.
            glyphs_.clear();
            layOutText(*font_, *item.text, item.fontSize, item.rect, item.textAlign, glyphs_);
            for (const PlacedGlyph& g : glyphs_)
                pushQuad(out.vertices, Quad{g.min, g.max, g.uvMin, g.uvMax, UiOutline::Rect, UiPaint::Glyph, 0.f}, item,
                         clip, cosA, sinA);
        }
    }
    current.count = out.vertices.size() - current.first;
    if (current.count > 0) out.draws.push_back(current);
}

}  // namespace pel
