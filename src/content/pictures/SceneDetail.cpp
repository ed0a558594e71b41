/*
 * Covers a finished landscape with small details, the sky first and the land after it. Most
 * colours are mixed from the pixel already on the canvas, so the landscape must be painted, and
 * landTop, horizon and groundY set, before paintDetails runs. The cell loops jitter positions with
 * the scene's shared random generator. Adding, dropping or reordering a draw therefore changes the
 * details that follow, and whatever uses the same generator later.
 */
#include <algorithm>
#include <cstdlib>

#include "content/pictures/Scene.h"

namespace pel {

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// A margin of 3 rows keeps details off the skyline: with landTop 100, rows up to 96 count as sky.
// x is clamped to the picture, and a column without a landTop entry is not sky.
bool isSky(const Scene& sc, int x, int y) {
    const int column = std::clamp(x, 0, sc.s - 1);
    return column < static_cast<int>(sc.landTop.size()) && y < sc.landTop[static_cast<std::size_t>(column)] - 3;
}

void cloud(Scene& sc, int x, int y, int w) {
    // The sky is sampled before anything is painted over it. The shaded ellipse goes first and
    // hangs lower than the body: for w = 100 it ends at y + 24 and the body ellipse at y + 18,
    // which leaves a shadow along the underside.
    const Color32 sky = sc.c.get(x, y);
    const Color32 body = PixelCanvas::mix(sky, kWhite, sc.night ? 70 : 190), under = PixelCanvas::mix(body, sc.look.shade[2], 50);
    sc.c.fillEllipse(x, y + w / 10, w / 2, w / 7, under);
    sc.c.fillCircle(x - w / 4, y, w / 6, body);
    sc.c.fillCircle(x, y - w / 10, w / 4, body);
    sc.c.fillCircle(x + w / 4, y + w / 30, w / 6, body);
    sc.c.fillEllipse(x, y + w / 14, w / 2 - w / 12, w / 9, body);
    sc.c.fillEllipse(x - w / 12, y - w / 6, w / 10, w / 16, PixelCanvas::mix(body, kWhite, 150));
}

void tuft(Scene& sc, int x, int y, int h, Color32 grass) {
    const Color32 dark = PixelCanvas::mix(grass, sc.look.shade[0], 90), light = PixelCanvas::mix(grass, kWhite, 60);
    // The blades stand on row y and lean outward, with the middle one tallest. Below h = 6 the
    // middle blade has no width, and fillTriangle drops it.
    sc.c.fillTriangle(x - h / 3, y, x - h / 6, y, x - h / 2, y - h * 3 / 4, dark);
    sc.c.fillTriangle(x - h / 6, y, x + h / 6, y, x, y - h, light);
    sc.c.fillTriangle(x + h / 6, y, x + h / 3, y, x + h / 2, y - h * 2 / 3, dark);
}

void stone(Scene& sc, int x, int y, int r) {
    const Color32 base = PixelCanvas::mix(sc.look.shade[2], rgb(128, 124, 118), 200);
    Pen pen(sc.c, x, y, 100, false, PixelCanvas::mix(base, sc.look.shade[0], 140));
    pen.ellipse(0, -r / 2, r, r * 3 / 5, Brush::shade(base));
}

void flower(Scene& sc, int x, int y, int r, Color32 petal) {
    const Color32 stem = PixelCanvas::mix(sc.look.green, sc.look.shade[0], 80);
    // The minimum widths matter for small r: fillRect paints nothing for an empty span, nor
    // fillCircle for radius 0. The stem goes first so that the head covers its top.
    sc.c.fillRect(x, y - r * 2, x + std::max(r / 3, 1), y, stem);
    for (int k = 0; k < 5; ++k)
        sc.c.fillCircle(x + r * cos256(k * 51) / 1536, y - r * 2 + r * sin256(k * 51) / 1536, std::max(r / 2, 1), petal);
    sc.c.fillCircle(x, y - r * 2, std::max(r / 3, 1), rgb(250, 210, 70));
}

}  // namespace

// With 200 parts of 256 going to the dark tone, a red of 100 in shade[0] becomes (5600 + 4000 +
// 128) >> 8 = 38.
Color32 Scene::ink() const { return PixelCanvas::mix(look.shade[0], Color32{20, 16, 24, 255}, 200); }

void paintDetails(Scene& sc) {
    const int s = sc.s;
    // A 512 picture gets cells of 32. The floor of 4 keeps the step above zero, without which the
    // cell loops would not end for s below 16.
    const int cell = std::max(s / 16, 4);
    Random& rng = sc.rng;

    // The sky: a fine diagonal hatch like brushed paper, thin wisps in every cell (stars at night),
    // and a few full clouds by day.
    for (int y = 0; y < sc.horizon; ++y)
        for (int x = (6 - y % 6) % 6; x < s; x += 6)
            if (isSky(sc, x, y)) {
                // Pixels reaching here have x + y divisible by 6, which makes the diagonal: row 0
                // starts at column 0, row 1 at 5, row 2 at 4.
                const Color32 here = sc.c.get(x, y);
                // Light skies take a darker hatch, or it would vanish into the white.
                sc.c.set(x, y, PixelCanvas::luma(here) > 190000 ? PixelCanvas::mix(here, sc.look.shade[0], 22)
                                                           : PixelCanvas::mix(here, kWhite, sc.night ? 16 : 30));
            }
    for (int gy = 0; gy * cell < sc.horizon; ++gy) {
        for (int gx = 0; gx * cell < s; ++gx) {
            const int x = gx * cell + rng.range(0, cell), y = gy * cell + rng.range(0, cell);
            if (!isSky(sc, x, y)) continue;
            const Color32 here = sc.c.get(x, y);
            if (sc.night) {
                const int d = std::max(s / 256, 1) * rng.range(1, 3);
                const Color32 star = PixelCanvas::mix(here, kWhite, rng.range(120, 240));
                sc.c.fillRect(x, y, x + d, y + d, star);
                if (rng.range(0, 6) == 0) {
                    // Two crossing bars five dots long turn the star into a sparkle; they start 2
                    // * d before the dot, so it stays in the middle.
                    sc.c.fillRect(x - 2 * d, y, x + 3 * d, y + std::max(d / 2, 1), star);
                    sc.c.fillRect(x, y - 2 * d, x + std::max(d / 2, 1), y + 3 * d, star);
                }
                const int x2 = gx * cell + rng.range(0, cell), y2 = gy * cell + rng.range(0, cell);
                // The second, fainter star has its own position and so needs its own sky test.
                if (isSky(sc, x2, y2)) sc.c.set(x2, y2, PixelCanvas::mix(here, kWhite, 100));
            } else {
                const int len = cell * rng.range(50, 130) / 100, h = std::max(s / 160, 1);
                sc.c.fillEllipse(x, y, len / 2, h, PixelCanvas::mix(here, kWhite, rng.range(30, 70)));
                if (rng.range(0, 40) == 0) {  // a bird
                    const int b = s / 80;
                    const Color32 ink = PixelCanvas::mix(sc.look.shade[0], here, 60);
                    strokePolyline(sc.c, {{x - b, y - b / 2}, {x, y}, {x + b, y - b / 2}}, false, 1, ink);
                }
            }
        }
    }
    if (!sc.night)
        for (int n = rng.range(2, 5); n > 0; --n) {
            const int w = s * rng.range(14, 26) / 100;
            // Half the width is kept free at both sides so a cloud is not cut off. The max stops
            // the y range from collapsing when the horizon is high in the picture.
            const int x = rng.range(w / 2, s - w / 2), y = rng.range(s / 10, std::max(s / 10 + 1, sc.horizon - s / 5));
            cloud(sc, x, y, w);
        }

    // The land: a tuft, a stone or a flower in every cell, denser toward the viewer.
    const Color32 petals[] = {sc.look.accent, sc.look.warm, PixelCanvas::mix(sc.look.shade[4], kWhite, 160),
                              rgb(230, 90, 140), rgb(250, 220, 90)};
    for (int gy = 0; gy * cell < s; ++gy) {
        for (int gx = 0; gx * cell < s; ++gx) {
            for (int k = 0; k < 3; ++k) {
                const int x = gx * cell + rng.range(0, cell), y = gy * cell + rng.range(0, cell);
                // Hills higher than a quarter of the picture above the horizon stay bare.
                if (isSky(sc, x, y) || y < sc.horizon - s / 4) continue;
                // Nearness runs from 0 at the horizon towards 256 at the bottom edge and enlarges
                // things for perspective. With s = 512, horizon 300 and y = 406 it is 106 * 256 /
                // 212 = 128, so size is 4 + 4 = 8.
                const int near = std::max(y - sc.horizon, 0) * 256 / std::max(s - sc.horizon, 1);
                const int size = s / 128 + s * near / (256 * 64);
                const Color32 ground = sc.c.get(x, y);
                const int pick = rng.range(0, 10);
                // Water is recognised by its colour on the canvas: the channel differences from
                // the palette's blue must add up to less than 60. This test comes first, so water
                // in a wintry scene still gets foam.
                const int wet = std::abs(ground.r - sc.look.blue.r) + std::abs(ground.g - sc.look.blue.g) +
                                std::abs(ground.b - sc.look.blue.b);
                if (sc.water && y >= sc.groundY && wet < 60) {
                    const Color32 foam = PixelCanvas::mix(ground, kWhite, 120);
                    strokePolyline(sc.c, {{x - size, y}, {x - size / 2, y - size / 2}, {x, y}, {x + size / 2, y - size / 2}},
                                   false, std::max(s / 400, 0), foam);
                } else if (sc.space) {
                    // Craters and rocks on another world.
                    if (pick < 5) {
                        sc.c.fillEllipse(x, y, size * 2, std::max(size * 2 / 3, 1), PixelCanvas::mix(ground, kWhite, 50));
                        // The darker inside is smaller and one row lower, so the light ellipse
                        // shows as a rim at the top and sides.
                        sc.c.fillEllipse(x, y + 1, size * 2 - 2, std::max(size * 2 / 3 - 1, 1), PixelCanvas::mix(ground, kBlack, 60));
                    } else {
                        stone(sc, x, y, size);
                    }
                } else if (sc.wintry) {
                    const Color32 shadow = PixelCanvas::mix(ground, rgb(150, 170, 210), 90);
                    if (pick < 3) {
                        stone(sc, x, y, size);
                        sc.c.fillEllipse(x, y - size * 3 / 4, size * 3 / 4, std::max(size / 3, 1), kWhite);
                    } else {
                        sc.c.fillEllipse(x, y, size * 2, std::max(size / 2, 1), shadow);
                        sc.c.fillEllipse(x, y - 1, size * 2 - 2, std::max(size / 2 - 1, 1), PixelCanvas::mix(ground, kWhite, 160));
                    }
                } else if (pick < 7) {
                    tuft(sc, x, y, size * 2, PixelCanvas::mix(ground, sc.look.green, 120));
                } else if (pick < 9) {
                    stone(sc, x, y, size);
                } else {
                    // petals has five entries, so this index relies on range stopping short of its
                    // upper bound.
                    flower(sc, x, y, size, petals[rng.range(0, 5)]);
                }
            }
        }
    }
}

}  // namespace pel
