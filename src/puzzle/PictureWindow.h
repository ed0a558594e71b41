#pragma once
#include "platform/math/Math.h"

namespace pel {

class Texture;

// The part of a picture a board is cut from: its centre, cut to the board's shape (a square for
// every board of the catalogue), so a photo of another shape is cut rather than squeezed. A picture
// of the board's shape is used whole, and then every window below comes out bit for bit as it
// would without this step.
struct PictureWindow {
    Vec2 scale{1.f, 1.f};
    Vec2 offset{0.f, 0.f};

    // A picture of width x height texels for a board of columns x rows cells.
    static PictureWindow centre(int width, int height, int columns, int rows);
    static PictureWindow of(const Texture* picture, int columns, int rows);  // whole, without a picture

    // A window given over the board's part (0..1 on both axes) as a window of the whole picture.
    Vec2 windowScale(const Vec2& s) const { return s * scale; }
    Vec2 windowOffset(const Vec2& o) const { return offset + o * scale; }
};

}  // namespace pel
