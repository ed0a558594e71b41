#pragma once
#include <cstdint>

#include "platform/math/Math.h"

namespace pel {

class Texture;

// An axis-aligned rectangle: `min` is the bottom-left corner (y up, as touches are reported).
struct UiRect {
    Vec2 min{0.f};
    Vec2 size{0.f};

    Vec2 max() const { return min + size; }
    Vec2 centre() const { return min + size * 0.5f; }
    // Edges count as inside, so a tap on the boundary between two buttons lands on one of them.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    // True only when the two share some area; touching edges do not overlap.
    bool overlaps(const UiRect& o) const {
        return min.x < o.min.x + o.size.x && o.min.x < min.x + size.x && min.y < o.min.y + o.size.y &&
               o.min.y < min.y + size.y;
    }
    bool containsRect(const UiRect& o) const {
        return o.min.x >= min.x && o.min.y >= min.y && o.min.x + o.size.x <= min.x + size.x &&
               o.min.y + o.size.y <= min.y + size.y;
    }
    bool operator==(const UiRect&) const = default;
};

// What the renderer draws for an element. A Group draws nothing itself and only places children.
enum class UiKind : std::uint8_t { Group, Image, Text };

// Outline of an Image without a sprite (and the mask of one with a sprite).
enum class UiShape : std::uint8_t { Rect, RoundedRect, Ellipse, Ring, Star };  // a star has five points

enum class UiTextAlign : std::uint8_t { Left, Centre, Right };

// A window of a texture drawn by an Image. `uv` is in 0..1 of the texture, bottom-left origin.
// pivot and pixelsPerUnit describe the sprite as a world object would use it; the interface
// stretches the window over the element's rectangle.
struct UiSprite {
    const Texture* texture = nullptr;
    UiRect uv{Vec2(0.f), Vec2(1.f)};
    Vec2 pivot{0.5f};
    float pixelsPerUnit = 100.f;

    static UiSprite whole(const Texture* texture, Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = 100.f) {
        return UiSprite{texture, UiRect{Vec2(0.f), Vec2(1.f)}, pivot, pixelsPerUnit};
    }
    bool operator==(const UiSprite&) const = default;
};

}  // namespace pel
