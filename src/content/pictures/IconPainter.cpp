#include "content/pictures/IconPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/pictures/PixelCanvas.h"

namespace pel {

namespace {

// The drawing is laid out on a 256 x 256 design grid, top left origin.
constexpr float kDesign = 256.f;
constexpr float kTileLo = 44.f, kTileHi = 212.f, kTileMid = 128.f;
constexpr float kTabRadius = 17.f;
constexpr float kTabReach = 12.f;  // from the shared edge to the tab's centre
constexpr float kGap = 2.5f;       // half the seam between tiles
constexpr float kBevel = 7.f;
constexpr float kLiftX = 9.f, kLiftY = -9.f;  // the top right tile, out of place

struct Rgb {
    float r, g, b;
};
Rgb lerp(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb hex(unsigned v) {
    return {static_cast<float>((v >> 16) & 255u), static_cast<float>((v >> 8) & 255u), static_cast<float>(v & 255u)};
}

const std::array<Rgb, 4> kTileColours = {hex(0xF2B63C), hex(0x5AA8E8), hex(0x5CC8A0), hex(0xEE6A5A)};
const Rgb kBackTop = hex(0x2E2F66);
const Rgb kBackBottom = hex(0x1C6A73);

float boxDistance(float x, float y, float x0, float y0, float x1, float y1) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float dx = std::abs(x - cx) - (x1 - x0) / 2, dy = std::abs(y - cy) - (y1 - y0) / 2;
    const float ox = std::max(dx, 0.f), oy = std::max(dy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.f);
}

float circleDistance(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

struct Tab {
    int owner;  // tile index: 0 top left, 1 top right, 2 bottom left, 3 bottom right
    int other;
    float cx, cy;
};

// Each inner edge carries one tab, owned by one of its two tiles and cut out of the other.
const std::array<Tab, 4> kTabs = {
    Tab{0, 1, kTileMid + kTabReach, (kTileLo + kTileMid) / 2},
    Tab{3, 2, kTileMid - kTabReach, (kTileMid + kTileHi) / 2},
    Tab{2, 0, (kTileLo + kTileMid) / 2, kTileMid - kTabReach},
    Tab{1, 3, (kTileMid + kTileHi) / 2, kTileMid + kTabReach},
};

// Signed distance to tile `t` in its place (negative inside).
float tileDistance(int t, float x, float y) {
    const float x0 = t % 2 ? kTileMid : kTileLo, y0 = t / 2 ? kTileMid : kTileLo;
    float d = boxDistance(x, y, x0, y0, x0 + (kTileMid - kTileLo), y0 + (kTileMid - kTileLo));
    for (const Tab& tab : kTabs) {
        const float c = circleDistance(x, y, tab.cx, tab.cy, kTabRadius);
        if (tab.owner == t) d = std::min(d, c);
        if (tab.other == t) d = std::max(d, -c);
    }
    return d + kGap;
}

float tileAt(int t, float x, float y) {
    return t == 1 ? tileDistance(t, x - kLiftX, y - kLiftY) : tileDistance(t, x, y);
}

float smooth01(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Colour and coverage (0..1) of one sample of the icon.
struct Sample {
    Rgb c;
    float a;
};

Sample sampleAt(float x, float y) {
    // A rounded square: the box shrunk by the radius, then grown back round.
    constexpr float kRound = 46.f;
    const float rounded = boxDistance(x, y, 8 + kRound, 8 + kRound, 248 - kRound, 248 - kRound) - kRound;
    if (rounded > 0) return {{0, 0, 0}, 0};
    Rgb c = lerp(kBackTop, kBackBottom, y / kDesign);
    // A soft glow behind the tiles.
    const float glow = 1 - smooth01(std::hypot(x - 128, y - 120) / 120);
    c = lerp(c, hex(0x4A5BA8), glow * 0.35f);

    // Soft shadows first, so a tile never sits in the shadow of another.
    float shade = 0;
    for (int t = 0; t < 4; ++t) {
        const float lift = t == 1 ? 2.f : 1.f;
        const float d = tileAt(t, x - 2 * lift, y - 5 * lift);
        shade = std::max(shade, (1 - smooth01((d + 2) / (6 * lift))) * 0.45f);
    }
    c = lerp(c, hex(0x0A0F26), shade);

    for (int t = 0; t < 4; ++t) {
        const float d = tileAt(t, x, y);
        if (d > 0) continue;
        Rgb tile = lerp(lerp(kTileColours[t], hex(0xFFFFFF), 0.18f), lerp(kTileColours[t], hex(0x000000), 0.12f),
                        std::clamp((y - kTileLo) / (kTileHi - kTileLo), 0.f, 1.f));
        if (d > -kBevel) {
            // The bevel catches light from the top left.
            constexpr float h = 0.5f;
            const float nx = tileAt(t, x + h, y) - tileAt(t, x - h, y);
            const float ny = tileAt(t, x, y + h) - tileAt(t, x, y - h);
            const float len = std::max(std::hypot(nx, ny), 1e-4f);
            const float lit = -(nx + ny) / (len * std::sqrt(2.f));
            const float edge = 1 - smooth01(-d / kBevel);
            tile = lerp(tile, lit > 0 ? hex(0xFFFFFF) : hex(0x201020), std::abs(lit) * edge * 0.45f);
        }
        return {tile, 1};
    }
    return {c, 1};
}

}  // namespace

Texture IconPainter::paint(int size) {
    size = std::clamp(size, 16, 1024);
    constexpr int kSub = 4;
    const float scale = kDesign / static_cast<float>(size);
    PixelCanvas canvas(size, size, Color32{0, 0, 0, 0});
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Coverage-weighted colour, so a half-covered edge pixel is half transparent, not dark.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const Sample s = sampleAt((px + (sx + 0.5f) / kSub) * scale, (py + (sy + 0.5f) / kSub) * scale);
                    r += s.c.r * s.a;
                    g += s.c.g * s.a;
                    b += s.c.b * s.a;
                    a += s.a;
                }
            }
            if (a <= 0) continue;
            const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0l, 255l)); };
            canvas.set(px, py, Color32{byte(r / a), byte(g / a), byte(b / a), byte(a * 255 / (kSub * kSub))});
        }
    }
    return canvas.toTexture("pelmora_icon");
}

}  // namespace pel
