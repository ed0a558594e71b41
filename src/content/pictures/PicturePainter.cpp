/*
 * Paints a landscape from a picture's name and palette, and measures how much detail a finished
 * picture holds. The name seeds one random generator and its words switch features on, such as
 * night, water or snow; the palette is completed to five colours and sorted into roles. Painting
 * then runs from back to front: sky, sun or moon, hills, water, houses, trees, near ground,
 * details, subject and snowfall. Later layers cover earlier ones, and all draws come from the same
 * generator, so adding, removing or moving one changes what follows it.
 */
#include "content/pictures/PicturePainter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "content/pictures/PixelCanvas.h"
#include "content/pictures/Scene.h"
#include "platform/base/Random.h"

namespace pel {

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};

// Matches anywhere in the name, even inside a longer word, and respects case. A short entry such
// as "ev" therefore hits widely.
bool hasWord(std::string_view name, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [name](std::string_view w) { return name.find(w) != name.npos; });
}

// The palette entry scoring highest; ties go to the earlier entry.
template <class Score>
Color32 best(const Palette& p, Score score) {
    std::size_t pick = 0;
    for (std::size_t i = 1; i < p.size(); ++i)
        if (score(p[i]) > score(p[pick])) pick = i;
    return p[pick];
}

// Five colours from whatever the row gave: missing ones are mixed from those present.
Palette completePalette(const std::vector<Color>& colors) {
    Palette p{};
    const std::size_t given = std::min(colors.size(), p.size());
    for (std::size_t i = 0; i < given; ++i) {
        p[i] = Color32::fromColor(colors[i]);
        // Palette colours are painted opaque whatever alpha the row carried.
        p[i].a = 255;
    }
    // With three colours given, slot 3 is the first one lightened and slot 4 the second one
    // darkened. With none given the slots become a grey ramp, and testing for that first also
    // keeps i % given from dividing by zero.
    for (std::size_t i = given; i < p.size(); ++i)
        p[i] = given == 0 ? PixelCanvas::mix(Color32{40, 40, 40, 255}, kWhite, static_cast<int>(i) * 56)
                          : PixelCanvas::mix(p[i % given], i % 2 ? kWhite : Color32{0, 0, 0, 255}, 96);
    return p;
}

// A smooth line: random heights every `spacing` pixels, eased between them in fixed point.
std::vector<int> ridge(Random& rng, int width, int spacing, int base, int amplitude) {
    // At least 2 pixels between knots, which also protects the divisions below. The two extra
    // knots keep knots[i + 1] valid in the last columns: width 256 with spacing 50 reaches i = 5
    // and has 7 knots.
    spacing = std::max(spacing, 2);
    std::vector<int> knots(static_cast<std::size_t>(width / spacing + 2));
    for (int& k : knots) k = base + rng.range(-amplitude, amplitude + 1);
    std::vector<int> line(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(x / spacing);
        const std::int64_t f = std::int64_t{x % spacing} * 1024 / spacing;
        // The curve 3f² - 2f³ with 1024 standing for 1. A quarter of the way, f = 256, gives 160,
        // and halfway gives 512. It is level at both ends, so neighbouring stretches join without
        // a kink.
        const std::int64_t eased = f * f * (3 * 1024 - 2 * f) / (1024 * 1024);
        line[static_cast<std::size_t>(x)] = knots[i] + static_cast<int>((knots[i + 1] - knots[i]) * eased / 1024);
    }
    return line;
}

// Sorts the colours from dark to light, so shade[0] is the darkest and shade[4] the lightest; the
// painting code relies on that order. The sort is stable, so colours of equal brightness keep the
// row's order and the output stays repeatable.
Look lookOf(const Palette& p) {
    Look look;
    look.shade = p;
    std::stable_sort(look.shade.begin(), look.shade.end(),
                     [](const Color32& a, const Color32& b) { return PixelCanvas::luma(a) < PixelCanvas::luma(b); });
    look.accent = best(p, [](const Color32& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); });
    // In this and the next two scores the weights add up to zero, so any grey scores 0. Some entry
    // is picked even when the palette has no such hue, which is why callers needing a real blue
    // must test for it.
    look.green = best(p, [](const Color32& c) { return 2 * c.g - c.r - c.b; });
    look.blue = best(p, [](const Color32& c) { return 2 * c.b - c.r - c.g; });
    look.warm = best(p, [](const Color32& c) { return 2 * c.r + c.g - 3 * c.b; });
    return look;
}

// Places two to five houses from left to right on groundY and stops early when the next one would
// cross the right edge.
void paintHouses(PixelCanvas& c, Random& rng, const Look& look, int groundY, bool night) {
    const int s = c.width();
    const Color32 bodies[] = {look.shade[2], look.shade[3], look.accent, look.shade[4]};
    const Color32 roofs[] = {look.shade[0], look.accent, look.shade[1]};
    const Color32 window = night ? PixelCanvas::mix(look.warm, kWhite, 110) : PixelCanvas::mix(look.shade[0], look.shade[1], 96);
    int x = rng.range(0, s / 8);
    for (int n = rng.range(2, 6); n > 0; --n) {
        const int w = s * rng.range(9, 16) / 100, h = s * rng.range(8, 17) / 100;
        if (x + w > s) break;
        const Color32 body = bodies[rng.range(0, 4)];
        Color32 roof = roofs[rng.range(0, 3)];
        // A roof in the wall's colour would vanish into it, so it falls back to the darkest shade,
        // or to the second darkest if the wall has that one. The glass and the door avoid the wall
        // colour in a similar way.
        if (roof == body) roof = look.shade[0] == body ? look.shade[1] : look.shade[0];
        const int top = groundY - h;
        c.fillRect(x, top, x + w, groundY, body);
        c.fillTriangle(x - w / 10, top, x + w + w / 10, top, x + w / 2, top - h * rng.range(40, 80) / 100, roof);
        const int ww = std::max(w / 5, 2), wh = std::max(h / 5, 2), wy = top + h / 5;
        const Color32 glass = window == body ? look.shade[0] : window;
        c.fillRect(x + w / 6, wy, x + w / 6 + ww, wy + wh, glass);
        c.fillRect(x + w - w / 6 - ww, wy, x + w - w / 6, wy + wh, glass);
        c.fillRect(x + w * 2 / 5, groundY - h * 2 / 5, x + w * 3 / 5, groundY,
                   body == look.shade[0] ? look.shade[1] : look.shade[0]);
        x += w + s * rng.range(2, 8) / 100;
    }
}

// Draws three to eight trees of one kind per picture. Wintry pictures get pines without a random
// draw, so their later draws are shifted against other pictures.
void paintTrees(PixelCanvas& c, Random& rng, const Look& look, int groundY, bool wintry) {
    const int s = c.width();
    const bool pines = wintry || rng.range(0, 2) == 0;
    const Color32 leaves = PixelCanvas::mix(look.green, look.shade[1], rng.range(0, 100));
    const Color32 snow = PixelCanvas::mix(look.shade[4], kWhite, 200);
    for (int n = rng.range(3, 9); n > 0; --n) {
        const int tx = rng.range(0, s), h = s * rng.range(8, 18) / 100, ty = groundY + rng.range(0, s / 40 + 1);
        const int trunk = std::max(h / 10, 2);
        c.fillRect(tx - trunk / 2, ty - h / 3, tx + trunk / 2 + 1, ty, look.shade[0]);
        if (pines) {
            // Three overlapping triangles, narrower toward the top. For h = 80 the half widths are
            // 30, 20 and 10 and the bases lie 20, 36 and 52 above ty, each triangle being 32 high.
            for (int k = 0; k < 3; ++k) {
                const int half = h * (3 - k) / 8, base = ty - h / 4 - k * h / 5;
                c.fillTriangle(tx - half, base, tx + half, base, tx, base - h * 2 / 5, leaves);
            }
            if (wintry) {
                // The apex of the top triangle, found from the same fractions: 52 + 32 = 84 above
                // ty for h = 80. Change it together with the loop above, or the snow cap leaves
                // the tip.
                const int tip = ty - h / 4 - 2 * h / 5 - 2 * h / 5;
                c.fillTriangle(tx - h / 12, tip + h / 7, tx + h / 12, tip + h / 7, tx, tip, snow);
            }
        } else {
            c.fillCircle(tx, ty - h * 2 / 3, h / 3, leaves);
            c.fillCircle(tx - h / 8, ty - h * 3 / 4, h / 8, PixelCanvas::mix(leaves, look.shade[4], 60));
        }
    }
}

}  // namespace

// The 64-bit FNV-1a hash of the name. The cast to unsigned char gives bytes above 127 the same
// value whether char is signed or not. A different hash would repaint the pictures with other
// random choices.
std::uint64_t PicturePainter::seedOf(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char ch : name) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    return h;
}

Texture PicturePainter::paint(std::string_view name, const std::vector<Color>& palette, int size) {
    const int s = std::max(size, 16);
    // The single source of chance for the whole picture. Conditions that stop early, as in the
    // flags below, skip their draw, so the sequence depends on the name's words and the palette as
    // well as on the seed.
    Random rng(seedOf(name));
    const Look look = lookOf(completePalette(palette));
    const auto& shade = look.shade;

    const bool space = hasWord(name, {"uzay", "space", "gezegen", "goktasi", "astronot"});
    const bool wintry = hasWord(name, {"christmas", "yilbasi"});
    // A word decides night outright; otherwise a palette with a dark enough darkest shade has one
    // chance in three, and just then is a number drawn.
    const bool night = space || hasWord(name, {"gece", "siyah", "neon", "cadi"}) ||
                       (PixelCanvas::luma(shade[0]) < 60000 && rng.range(0, 3) == 0);
    // Water needs a bluish colour unless the name asks for it.
    const bool bluish = 2 * look.blue.b - look.blue.r - look.blue.g > 40;
    // The draw comes before the test for blue, so the palette's blue does not shift the later
    // draws. A name with a water word skips the draw altogether.
    const bool water =
        !space && (hasWord(name, {"deniz", "kumsal", "selale", "dere", "balik"}) || (rng.range(0, 3) == 0 && bluish));
    const bool houses =
        !space && (hasWord(name, {"ev", "kule", "castle", "piramit", "trenyolu", "yel_"}) || rng.range(0, 3) == 0);
    const bool trees =
        !space && (wintry || rng.range(0, 2) == 0 ||
                   hasWord(name, {"agac", "geyik", "rainforest", "cayir", "kamp", "vadi", "fox", "spring"}));

    // Sky in flat bands that lighten (or, at night, glow) toward the horizon.
    const int horizon = s * rng.range(48, 63) / 100;
    const Color32 skyTop = night ? shade[0] : shade[4];
    const Color32 skyLow = night ? shade[1] : PixelCanvas::mix(shade[4], look.accent, 72);
    PixelCanvas c(s, s, skyTop);
    const int bandH = std::max(horizon / 10, 1);
    // The sky keeps its top colour for the upper part and eases into the low colour at the horizon.
    const int fadeFrom = horizon / 3;
    // With horizon 300 the fade starts at row 100, and row 200 gets weight 100 * 256 / 200 = 128,
    // an even mix.
    for (int y = fadeFrom; y < horizon; ++y)
        c.fillRect(0, y, s, y + 1, PixelCanvas::mix(skyTop, skyLow, (y - fadeFrom) * 256 / std::max(horizon - fadeFrom, 1)));

    if (night) {
        const Color32 star = PixelCanvas::mix(shade[4], kWhite, 96);
        const int unit = std::max(s / 256, 1);
        // Stars stop two band heights above the horizon. Their size grows with the picture through
        // unit, so a larger painting keeps the same look.
        for (int n = rng.range(50, 110); n > 0; --n) {
            const int x = rng.range(0, s), y = rng.range(0, std::max(horizon - 2 * bandH, 1)),
                      d = unit * rng.range(1, 3);
            c.fillRect(x, y, x + d, y + d, star);
        }
    }

    // Sun, moon or planet.
    const int r = s * rng.range(6, 11) / 100;
    const int cx = rng.range(s / 6, s * 5 / 6);
    // Keeps the disc below the top edge and clear of the horizon. The inner max leaves at least
    // one value to draw from when a large disc has little room.
    const int cy = rng.range(r + s / 20, std::max(r + s / 20 + 1, horizon - r - 2 * bandH));
    // Read before the disc is painted, because both the halo and the crescent need the plain sky
    // colour. The crescent is a second circle in this colour, shifted right and up over the moon.
    const Color32 behind = c.get(cx, cy);
    // Space scenes bring their own planets, and a few subjects their own moon or sun.
    const bool ownSky = space || hasWord(name, {"gece", "gunbatimi"});
    if (night) {
        if (!ownSky) {
            c.fillCircle(cx, cy, r, PixelCanvas::mix(shade[4], kWhite, 128));
            if (rng.range(0, 2) == 0) c.fillCircle(cx + r / 2, cy - r / 4, r, behind);  // a crescent
        }
    } else {
        if (!ownSky) {
            // The halo is half as wide again as the sun and must come first, or it would cover the
            // disc.
            c.fillCircle(cx, cy, r * 3 / 2, PixelCanvas::mix(behind, look.warm, 100));
            c.fillCircle(cx, cy, r, look.warm);
        }
        const Color32 cloud = PixelCanvas::mix(skyTop, kWhite, 150);
        for (int n = rng.range(0, 4); n > 0; --n) {
            const int w = s * rng.range(12, 22) / 100;
            const int x = rng.range(0, s - w), y = rng.range(s / 12, std::max(s / 12 + 1, horizon - s / 6));
            c.fillRect(x, y, x + w, y + w / 5, cloud);
            c.fillCircle(x + w / 4, y, w / 5, cloud);
            c.fillCircle(x + w / 2, y - w / 12, w / 4, cloud);
            c.fillCircle(x + w * 3 / 4, y + w / 20, w / 6, cloud);
        }
    }

    // Hills, far to near.
    const Color32 dayHills[] = {PixelCanvas::mix(shade[3], skyTop, 110), shade[2], shade[1]};
    const Color32 nightHills[] = {PixelCanvas::mix(shade[1], shade[0], 64), shade[1], shade[2]};
    const int layers = rng.range(2, 4);
    // The highest land in each column, as the smallest y over the hill layers. It starts at s,
    // below the last row, so the first layer replaces it. Water and near ground are not entered.
    std::vector<int> landTop(static_cast<std::size_t>(s), s);
    for (int l = 0; l < layers; ++l) {
        const int depth = 3 - layers + l;  // the nearest layer always takes the nearest colour
        // From far to near, depths 0, 1 and 2 centre the ridge 12, 7 and 2 percent of the size
        // above the horizon, with amplitudes of 9, 7 and 5 percent. With two layers, depth 0 is
        // left out.
        const int base = horizon - s * (12 - 5 * depth) / 100;
        const int amplitude = s * (9 - 2 * depth) / 100;
        const std::vector<int> line = ridge(rng, s, s * rng.range(10, 22) / 100, base, amplitude);
        c.fillBelow(line, (night ? nightHills : dayHills)[depth]);
        for (int x = 0; x < s; ++x)
            landTop[static_cast<std::size_t>(x)] = std::min(landTop[static_cast<std::size_t>(x)], line[static_cast<std::size_t>(x)]);
    }

    // Drawn even when water replaces it below, which keeps this draw in the sequence for both
    // cases.
    int groundY = horizon + s * rng.range(2, 8) / 100;
    if (water) {
        const int waterTop = horizon + s * rng.range(4, 12) / 100;
        c.fillRect(0, waterTop, s, s, look.blue);
        const Color32 ripple = PixelCanvas::mix(look.blue, shade[4], 110);
        const int h = std::max(s / 256, 1);
        for (int n = rng.range(30, 60); n > 0; --n) {
            // The water starts at 73 percent of the height at most, so the range is never empty:
            // at size 16 that is row 10, and 10 + 4 still lies below 16.
            const int x = rng.range(0, s), y = rng.range(waterTop + 4, s), len = s * rng.range(3, 9) / 100;
            c.fillRect(x, y, x + len, y + h, ripple);
        }
        // Moves the standing line to the shore, so houses and trees are not placed from a line
        // inside the water.
        groundY = waterTop;
    }
    if (houses) paintHouses(c, rng, look, groundY, night);
    if (trees) paintTrees(c, rng, look, groundY, wintry);

    // The near ground: snow, a beach by the water, or plain land.
    const Color32 ground = wintry ? PixelCanvas::mix(shade[4], kWhite, 180)
                           : water
                               ? PixelCanvas::mix(shade[3], look.warm, 80)
                               : (night ? PixelCanvas::mix(shade[2], shade[1], 128) : PixelCanvas::mix(shade[1], look.green, 96));
    // Painted after houses and trees, so it covers whatever reaches into the lowest part of the
    // picture.
    c.fillBelow(ridge(rng, s, s / 5, s * rng.range(86, 94) / 100, s / 40), ground);
    // Takes over landTop, which must not be used after this line.
    Scene scene{c, rng, look, s, horizon, groundY, night, wintry, water, space, std::move(landTop)};
    paintDetails(scene);
    paintSubject(name, scene);
    // Falls over the finished picture, subject included, so it has to stay last.
    if (wintry) {
        const Color32 flake = PixelCanvas::mix(shade[4], kWhite, 200);
        const int unit = std::max(s / 256, 1);
        for (int n = rng.range(80, 160); n > 0; --n) {
            const int x = rng.range(0, s), y = rng.range(0, s), d = unit * rng.range(1, 3);
            c.fillRect(x, y, x + d, y + d, flake);
        }
    }
    return c.toTexture(std::string(name));
}

// Counts the grid cells whose brightness variance exceeds minVariance and returns their share in
// tenths of a percent: 1400 of 1600 cells give 875. An empty picture, or one with fewer pixels
// than cells along a side, gives 0.
int PicturePainter::detailedPieceShare(const Texture& picture, int grid, int minVariance) {
    grid = std::max(grid, 1);
    if (picture.empty() || grid > picture.width() || grid > picture.height()) return 0;
    int detailed = 0;
    for (int gy = 0; gy < grid; ++gy) {
        for (int gx = 0; gx < grid; ++gx) {
            // n * sumSq - sum * sum equals the variance times n squared. Two pixels of brightness
            // 10 and 14 give 2 * 296 - 576 = 16; against a minimum of 4 the limit is also 16, so
            // that cell does not count.
            std::int64_t n = 0, sum = 0, sumSq = 0;
            // Each cell ends where the next begins, so uneven divisions leave no gaps: 100 rows in
            // 40 cells make cells of 2 or 3 rows.
            for (int y = gy * picture.height() / grid; y < (gy + 1) * picture.height() / grid; ++y)
                for (int x = gx * picture.width() / grid; x < (gx + 1) * picture.width() / grid; ++x) {
                    const std::uint8_t* p = &picture.rgba()[(static_cast<std::size_t>(y) * picture.width() + x) * 4];
                    const std::int64_t luma = (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
                    sum += luma;
                    sumSq += luma * luma;
                    ++n;
                }
            // Variance times n squared, compared without division.
            if (n > 0 && n * sumSq - sum * sum > std::int64_t{minVariance} * n * n) ++detailed;
        }
    }
    return detailed * 1000 / (grid * grid);
}

}  // namespace pel
