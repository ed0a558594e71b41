/*
 * Paints one square table texture pixel by pixel and returns it as a Texture. The entry point
 * clamps its arguments, seeds one Random from the table's name and picks a pattern painter by
 * index; the painters draw straight onto the canvas they are given. The random patterns share that
 * single generator, so adding, dropping or moving a draw changes whatever is drawn after it.
 * Pattern sizes derive from the canvas width, which is kept at 16 or more.
 */
#include "content/pictures/TablePainter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "content/pictures/PixelCanvas.h"
#include "content/pictures/PicturePainter.h"
#include "platform/base/Random.h"

namespace pel {

namespace {

struct Wood {
    Color32 light, dark;
};

// Read directly with the table index, so the order here decides which wood each of tables 0 to 4
// gets.
constexpr Wood kWoods[] = {
    {{176, 122, 69, 255}, {138, 90, 46, 255}},     // oak
    {{107, 69, 41, 255}, {74, 47, 27, 255}},       // walnut
    {{216, 178, 122, 255}, {179, 138, 85, 255}},   // pine
    {{158, 74, 47, 255}, {122, 52, 32, 255}},      // cherry
    {{163, 158, 147, 255}, {126, 120, 108, 255}},  // weathered grey
};

// A wobble that repeats every `period` pixels: random knots, eased between in fixed point.
std::vector<int> wobble(Random& rng, int period, int knots, int amplitude) {
    std::vector<int> k(static_cast<std::size_t>(knots));
    for (int& v : k) v = rng.range(-amplitude, amplitude + 1);
    std::vector<int> out(static_cast<std::size_t>(period));
    for (int y = 0; y < period; ++y) {
        // Position in 1/1024ths of a knot: i is the knot behind y, f the way to the next. With
        // period 256 and 4 knots, y = 32 gives pos 512, so i = 0, f = 512 and eased = 512, half
        // way. The 64-bit product leaves room for large periods.
        const std::int64_t pos = std::int64_t{y} * knots * 1024 / period;
        const std::size_t i = static_cast<std::size_t>(pos / 1024);
        const std::int64_t f = pos % 1024;
        const std::int64_t eased = f * f * (3 * 1024 - 2 * f) / (1024 * 1024);
        // The knot after the last is the first again, which closes the curve: with 4 knots, i = 3
        // eases back to k[0].
        const int a = k[i], b = k[(i + 1) % k.size()];
        out[static_cast<std::size_t>(y)] = a + static_cast<int>((b - a) * eased / 1024);
    }
    return out;
}

void paintWood(PixelCanvas& c, Random& rng, const Wood& wood) {
    const int s = c.width();
    constexpr int kPlanks = 4;
    const int plankW = s / kPlanks;
    for (int p = 0; p < kPlanks; ++p) {
        // One offset from -12 to 12 for the whole plank, added to all three channels, so
        // neighbouring planks differ in brightness.
        const int tone = rng.range(-12, 13);
        const auto shift = [tone](Color32 col) {
            const auto ch = [tone](int v) { return static_cast<std::uint8_t>(std::clamp(v + tone, 0, 255)); };
            return Color32{ch(col.r), ch(col.g), ch(col.b), 255};
        };
        const Color32 light = shift(wood.light), dark = shift(wood.dark), mid = PixelCanvas::mix(light, dark, 128);
        const std::vector<int> bend = wobble(rng, s, 4, plankW / 6);
        const int stripe = std::max(plankW / rng.range(7, 11), 2);
        const int phase = rng.range(0, stripe * 3);
        const int x0 = p * plankW;
        for (int y = 0; y < s; ++y) {
            for (int x = x0; x < x0 + plankW; ++x) {
                // The bend can be as low as -plankW / 6; adding plankW keeps u from going
                // negative, where % 3 would give a negative band.
                const int u = x - x0 + bend[static_cast<std::size_t>(y)] + phase + plankW;
                // Bands cycle dark, mid, light. With a stripe of 8, u = 72 is band 0 (dark) and u
                // = 80 is band 1 (mid).
                const int band = (u / stripe) % 3;
                c.set(x, y, band == 0 ? dark : band == 1 ? mid : light);
            }
        }
        // Knots: rings of dark and mid.
        for (int n = rng.range(0, 3); n > 0; --n) {
            // At size 256 a knot reaches at most 20 pixels up or down and its centre stays 32 from
            // the top and bottom, so it is not cut at the tile edge.
            const int kx = x0 + rng.range(plankW / 4, plankW * 3 / 4), ky = rng.range(s / 8, s * 7 / 8);
            const int r = std::max(plankW / rng.range(6, 10), 3);
            // Largest ring first, since each smaller one is painted over it.
            for (int ring = 3; ring > 0; --ring)
                c.fillEllipse(kx, ky, r * ring / 3, r * ring * 2 / 3, ring % 2 ? dark : mid);
        }
        // Seams: along the plank and one butt joint across it.
        const Color32 seam = PixelCanvas::mix(dark, Color32{0, 0, 0, 255}, 110);
        // Drawn after grain and knots so the seam lies on top. The seam of plank 0 also parts it
        // from the last plank when the texture is tiled.
        c.fillRect(x0, 0, x0 + std::max(s / 128, 1), s, seam);
        const int joint = rng.range(s / 8, s * 7 / 8);
        c.fillRect(x0, joint, x0 + plankW, joint + std::max(s / 128, 1), seam);
    }
}

void paintGingham(PixelCanvas& c, Color32 base, Color32 paper) {
    const int s = c.width(), cell = s / 16;
    const Color32 half = PixelCanvas::mix(base, paper, 128);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            // At size 256 a cell is 16 pixels: (20, 5) is odd across and even down, so it gets the
            // half tone. A width below 16 would make cell 0 and the division fail.
            const bool bx = (x / cell) % 2 == 0, by = (y / cell) % 2 == 0;
            c.set(x, y, bx && by ? base : (bx || by) ? half : paper);
        }
}

void paintFelt(PixelCanvas& c, Random& rng, Color32 base) {
    const int s = c.width();
    c.fillRect(0, 0, s, s, base);
    const Color32 speck[] = {PixelCanvas::mix(base, Color32{0, 0, 0, 255}, 40),
                             PixelCanvas::mix(base, Color32{255, 255, 255, 255}, 30)};
    // Specks may land on the same pixel, so at most a sixth of the surface changes.
    for (int n = s * s / 6; n > 0; --n) c.set(rng.range(0, s), rng.range(0, s), speck[rng.range(0, 2)]);
}

void paintStripes(PixelCanvas& c, Color32 base, Color32 paper) {
    const int s = c.width(), wide = s / 8, thin = std::max(s / 64, 1);
    for (int x = 0; x < s; ++x) {
        const int u = x % wide;
        // At size 256 a repeat is 32 pixels: 0 to 15 base, 16 to 19 paper, 20 to 23 base, 24 to 31
        // paper.
        const Color32 col = u < wide / 2 ? base : (u >= wide / 2 + thin && u < wide / 2 + 2 * thin) ? base : paper;
        c.fillRect(x, 0, x + 1, s, col);
    }
}

void paintLinen(PixelCanvas& c, Random& rng, Color32 base) {
    const int s = c.width();
    const Color32 warp = PixelCanvas::mix(base, Color32{0, 0, 0, 255}, 24),
                  weft = PixelCanvas::mix(base, Color32{255, 255, 255, 255}, 36);
    std::vector<int> thickRows(static_cast<std::size_t>(s), 0), thickCols(static_cast<std::size_t>(s), 0);
    // Flags, 1 for about one thread in seven. They are drawn before the pixels so that a thick
    // thread runs the full width or height.
    for (int& v : thickRows) v = rng.range(0, 7) == 0;
    for (int& v : thickCols) v = rng.range(0, 7) == 0;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            Color32 col = (x + y) % 2 == 0 ? warp : weft;
            if (thickRows[static_cast<std::size_t>(y)] || thickCols[static_cast<std::size_t>(x)])
                col = PixelCanvas::mix(col, warp, 128);
            c.set(x, y, col);
        }
}

}  // namespace

Texture TablePainter::paint(int index, int size) {
    index = std::clamp(index, 0, kCount - 1);
    const int s = std::max(size, 16);
    const std::string name = "table_" + std::to_string(index);
    Random rng(PicturePainter::seedOf(name));
    PixelCanvas c(s, s, Color32{});
    switch (index) {
    case 5: paintGingham(c, Color32{194, 59, 59, 255}, Color32{244, 238, 228, 255}); break;
    case 6: paintFelt(c, rng, Color32{46, 107, 69, 255}); break;
    case 7: paintStripes(c, Color32{58, 95, 143, 255}, Color32{232, 225, 208, 255}); break;
    case 8: paintLinen(c, rng, Color32{216, 203, 176, 255}); break;
    // The clamp and the cases above leave just 0 to 4 here, the range of kWoods; raising kCount
    // without a new case would read past its end.
    default: paintWood(c, rng, kWoods[index]); break;
    }
    return c.toTexture(name);
}

}  // namespace pel
