#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Color32.h"
#include "platform/resource/Texture.h"

namespace pel {

// A flat-colour painting surface for generated pictures. Coordinates count from the top left, as
// pictures are composed; toTexture turns it the texture way up. Everything is integer arithmetic,
// so a picture comes out byte for byte the same on every build.
class PixelCanvas {
public:
    PixelCanvas(int width, int height, Color32 fill);

    int width() const { return width_; }
    int height() const { return height_; }

    Color32 get(int x, int y) const;    // clamped to the edge
    void set(int x, int y, Color32 c);  // outside is ignored
    // Half-open [x0, x1) x [y0, y1), clipped.
    void fillRect(int x0, int y0, int x1, int y1, Color32 c);
    void fillCircle(int cx, int cy, int r, Color32 c);
    void fillEllipse(int cx, int cy, int rx, int ry, Color32 c);
    void fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, Color32 c);
    // Every column x from top[x] down to the bottom edge.
    void fillBelow(const std::vector<int>& top, Color32 c);

    Texture toTexture(std::string name) const;

    // a at t = 0 to b at t = 256.
    static Color32 mix(Color32 a, Color32 b, int t256);
    // Perceived brightness, 0 to 255000.
    static int luma(Color32 c);

private:
    int width_;
    int height_;
    std::vector<Color32> pixels_;  // top row first
};

}  // namespace pel
