/*
 * Draws stand-alone things (a car, a house, trees, plants, a planet, a rocket, a gift, a heart)
 * with a Pen whose origin the caller has already placed, so offsets are local units and height
 * counts as negative y. Each painter works back to front, because later shapes cover earlier ones,
 * and derives its proportions by integer division where a size is passed in. The Scene is handed
 * only to painters that need the night or winter flags, the palette or the canvas itself; a leafy
 * tree also takes a number from its random stream, which shifts later random choices.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "content/pictures/Subjects.h"

namespace pel {

namespace {
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
Color32 darker(Color32 c, int t = 80) { return PixelCanvas::mix(c, kBlack, t); }
Color32 lighter(Color32 c, int t = 80) { return PixelCanvas::mix(c, kWhite, t); }
}  // namespace

// Side on, facing right, wheels on the origin line; about 240 units long.
void paintCar(Scene& sc, Pen& p, Color32 body, bool sporty) {
    const Color32 glass = PixelCanvas::mix(rgb(170, 210, 235), sc.look.shade[4], 60);
    // The shadow colour is sampled from the canvas where the car will stand, so the ground must
    // already be painted, and the sample has to be taken before this ellipse covers it.
    p.ellipse(0, 4, 120, 8, Brush::flat(PixelCanvas::mix(sc.c.get(p.map({0, 4}).x, p.map({0, 4}).y), kBlack, 70)), 0, false);
    if (sporty)
        p.blob({{-120, -28}, {-120, -50}, {-100, -62}, {-60, -64}, {-40, -96}, {30, -98}, {50, -66}, {90, -62},
                {122, -52}, {124, -28}, {60, -20}, {-60, -20}},
               Brush::shade(body));
    else
        p.blob({{-118, -26}, {-122, -70}, {-96, -74}, {-70, -76}, {-60, -118}, {40, -118}, {56, -78}, {100, -74},
                {120, -66}, {122, -26}, {60, -20}, {-60, -20}},
               Brush::shade(body));
    // Windows, split by the pillar.
    const int roof = sporty ? -90 : -110;
    // Window tops sit at roof + 6: -84 on the sporty body, whose roof line is near -97, and -104
    // on the tall one with its roof at -118.
    p.poly({{-52, -68}, {-46, roof + 6}, {-8, roof + 6}, {-8, -68}}, Brush::vertical(lighter(glass, 90), glass));
    p.poly({{2, -68}, {2, roof + 6}, {34, roof + 6}, {46, -68}}, Brush::vertical(lighter(glass, 90), glass));
    p.line(-2, -68, -2, -34, 2, darker(body, 80));  // the door seam
    p.line(-16, -56, -4, -56, 4, darker(body, 60));
    p.rect(108, -58, 122, -46, Brush::flat(rgb(255, 236, 150)));  // headlamp
    p.rect(-122, -58, -112, -46, Brush::flat(rgb(220, 40, 40)));
    p.rect(-126, -36, 126, -26, Brush::flat(rgb(190, 190, 200)));  // bumper line
    // Wheels come last so they cover the bumper strip; centre -22 and radius 26 put the tyre's
    // lowest point at 4, level with the middle of the shadow.
    for (const int wx : {-70, 72}) {
        p.ellipse(wx, -22, 26, 26, Brush::shade(rgb(45, 45, 50)));
        p.ellipse(wx, -22, 12, 12, Brush::shade(rgb(200, 200, 210)));
        p.ellipse(wx, -22, 4, 4, Brush::flat(rgb(80, 80, 90)), 0, false);
    }
}

// Front on, bottom centre at the origin.
void paintHouse(Scene& sc, Pen& p, Color32 wall, Color32 roof, int w, int h, bool flatRoof) {
    const int hw = w / 2;
    p.rect(-hw, -h, hw, 0, Brush::shade(wall));
    // Brick or plank lines give the wall a grain.
    const Color32 grain = PixelCanvas::mix(wall, kBlack, 30);
    for (int y = -h + 12; y < -4; y += 12) p.line(-hw + 3, y, hw - 3, y, 1, grain);
    if (flatRoof) {
        p.rect(-hw - 6, -h - 10, hw + 6, -h, Brush::shade(roof));
    } else {
        // The ridge rises two thirds of h above the wall, so a house with h = 90 reaches 150 units
        // up in all.
        p.poly({{-hw - 14, -h}, {hw + 14, -h}, {0, -h - h * 2 / 3}}, Brush::shade(roof));
        p.rect(hw / 3, -h - h / 2 - 6, hw / 3 + 18, -h - h / 5, Brush::shade(darker(wall, 40)));  // chimney
        // Listing the ridge again 14 units lower makes a chevron of snow, thick at the top and
        // tapering to nothing at the eaves.
        if (sc.wintry) p.poly({{-hw - 14, -h}, {0, -h - h * 2 / 3}, {hw + 14, -h}, {0, -h - h * 2 / 3 + 14}},
                              Brush::flat(rgb(250, 252, 255)), false);
    }
    const Color32 glass = sc.night ? rgb(255, 214, 110) : PixelCanvas::mix(rgb(150, 200, 230), sc.look.shade[4], 60);
    const int ww = std::max(w / 6, 10), wh = std::max(h / 4, 10);
    // Mirrored window positions: w = 120 gives panes from -45 to -25 and from 25 to 45, clear of
    // the door at -10 to 10.
    for (const int wx : {-hw + w / 8, hw - w / 8 - ww}) {
        const int wy = -h + h / 5;
        p.rect(wx, wy, wx + ww, wy + wh, Brush::vertical(lighter(glass, 80), glass));
        p.line(wx + ww / 2, wy, wx + ww / 2, wy + wh, 2, p.ink());
        p.line(wx, wy + wh / 2, wx + ww, wy + wh / 2, 2, p.ink());
        p.rect(wx - 3, wy + wh, wx + ww + 3, wy + wh + 4, Brush::flat(lighter(wall, 120)), false);
    }
    const int dw = std::max(w / 6, 12);
    p.rect(-dw / 2, -h * 2 / 5, dw / 2, 0, Brush::shade(darker(roof, 40)));
    p.ellipse(dw / 4, -h / 5, 2, 2, Brush::flat(rgb(240, 210, 90)), 0, false);
}

void paintTree(Scene& sc, Pen& p, Color32 leaves, int h, bool pine) {
    const Color32 bark = rgb(110, 74, 44);
    p.rect(-h / 14, -h / 3, h / 14, 0, Brush::shade(bark));
    if (pine) {
        for (int k = 0; k < 4; ++k) {
            // With h = 120 the tiers have half widths 48, 36, 24 and 12 on bases -30, -50, -70 and
            // -90; each is 36 tall, so it overlaps the next by 16.
            const int half = h * (4 - k) / 10, base = -h / 4 - k * h / 6;
            p.poly({{-half, base}, {half, base}, {0, base - h * 3 / 10}}, Brush::shade(leaves));
            if (sc.wintry)
                p.poly({{-half / 2, base - h * 3 / 20}, {half / 2, base - h * 3 / 20}, {0, base - h * 3 / 10}},
                       Brush::flat(rgb(245, 250, 255)), false);
        }
        return;
    }
    // A leafy tree needs h of at least 4, since the remainders below divide by 2 * r; pines have
    // returned before this.
    const int r = h / 4;
    p.ellipse(-r / 2, -h + r * 2, r, r, Brush::shade(darker(leaves, 30)));
    p.ellipse(r / 2, -h + r * 2, r, r, Brush::shade(leaves));
    p.ellipse(0, -h + r + r / 3, r, r, Brush::shade(lighter(leaves, 30)));
    // Leaf clusters and, now and then, fruit.
    for (int k = 0; k < 9; ++k)
        p.ellipse(-r + (k * 41) % (2 * r), -h + r + (k * 29) % (r + r / 2), r / 6 + 1, r / 10 + 1,
                  Brush::flat(k % 2 ? lighter(leaves, 60) : darker(leaves, 40)), (k * 23) % 64, false);
    // Taking multiples modulo the crown size scatters the fruit without more random draws: with r
    // = 30 the second one lands at x = 7.
    if (sc.rng.range(0, 2) == 0)
        for (int k = 0; k < 5; ++k)
            p.ellipse(-r + (k * 37) % (2 * r), -h + r + (k * 53) % (r + 1), r / 8 + 2, r / 8 + 2,
                      Brush::shade(rgb(220, 50, 50)));
}

void paintFlower(Pen& p, Color32 petal, int h, int petals) {
    p.curve({0, 0}, {-6, -h / 3}, {6, -h * 2 / 3}, {0, -h}, 5, rgb(70, 140, 60));
    p.ellipse(-12, -h / 3, 14, 6, Brush::shade(rgb(80, 160, 70)), -20);
    p.ellipse(12, -h / 2, 14, 6, Brush::shade(rgb(80, 160, 70)), 20);
    const int r = std::max(h / 6, 6);
    for (int k = 0; k < petals; ++k) {
        // A full turn is 256 steps and the cosine is scaled by 1024; six petals get 0, 42, 85,
        // 128, 170 and 213, and the same angle turns each ellipse to point outward.
        const int a = k * 256 / petals;
        p.ellipse(r * cos256(a) / 1024, -h + r * sin256(a) / 1024, r * 3 / 4, r / 2, Brush::shade(petal), a);
    }
    p.ellipse(0, -h, r / 2, r / 2, Brush::shade(rgb(250, 200, 60)));
}

void paintMushroom(Pen& p, Color32 cap, int size) {
    p.poly({{-size / 4, 0}, {size / 4, 0}, {size / 6, -size * 3 / 4}, {-size / 6, -size * 3 / 4}},
           Brush::shade(rgb(245, 235, 215)));
    p.blob({{-size * 2 / 3, -size * 2 / 3}, {-size * 2 / 3, -size * 3 / 2}, {size * 2 / 3, -size * 3 / 2},
            {size * 2 / 3, -size * 2 / 3}, {size / 3, -size / 2}, {-size / 3, -size / 2}},
           Brush::shade(cap));
    for (int k = 0; k < 4; ++k)
        p.ellipse(-size / 3 + k * size / 5, -size + (k % 2) * size / 5 - size / 10, size / 12 + 1, size / 14 + 1,
                  Brush::flat(rgb(250, 246, 236)), 0, false);
}

namespace {
// Half of a tilted ring band: angles 0 to 128 are its near half, 128 to 256 its far half.
void ringBand(Pen& p, int rx, int ry, int from, int to, Color32 c) {
    const int tilt = -8;
    const auto at = [&](int a, int sx, int sy) {
        const int ex = sx * cos256(a) / 1024, ey = sy * sin256(a) / 1024;
        return Pt{(ex * cos256(tilt) - ey * sin256(tilt)) / 1024, (ex * sin256(tilt) + ey * cos256(tilt)) / 1024};
    };
    std::vector<Pt> band;
    // The outer edge runs forward and the inner edge back, so the outline closes without crossing
    // itself; to - from must be a multiple of 4 for both ends to be reached.
    for (int a = from; a <= to; a += 4) band.push_back(at(a, rx, ry));
    for (int a = to; a >= from; a -= 4) band.push_back(at(a, rx * 3 / 4, ry * 3 / 5));
    p.poly(band, Brush::flat(c));
}
}  // namespace

void paintPlanet(Pen& p, Color32 body, Color32 ring, int r, bool ringed) {
    // The darkened far half of the ring goes down before the ball and the near half after it,
    // which makes the ring pass round the body.
    if (ringed) ringBand(p, r * 17 / 10, r * 4 / 10, 128, 256, PixelCanvas::mix(ring, kBlack, 40));
    p.ellipse(0, 0, r, r, Brush::shade(body));
    for (int k = -2; k <= 2; ++k)
        p.ellipse(0, k * r / 3, r * (5 - std::abs(k)) / 6, r / 14 + 1, Brush::flat(PixelCanvas::mix(body, ring, 70)), 0, false);
    p.ellipse(-r / 3, -r / 3, r / 5, r / 7, Brush::flat(PixelCanvas::mix(body, kWhite, 110)), -20, false);
    if (ringed) ringBand(p, r * 17 / 10, r * 4 / 10, 0, 128, ring);
}

void paintRocket(Pen& p, Color32 body, Color32 trim) {
    p.poly({{-24, 10}, {0, 40}, {24, 10}}, Brush::vertical(rgb(255, 240, 120), rgb(240, 100, 40)), false);
    p.poly({{-26, -10}, {-50, 20}, {-24, 14}}, Brush::shade(trim));
    p.poly({{26, -10}, {50, 20}, {24, 14}}, Brush::shade(trim));
    p.blob({{0, -130}, {40, -90}, {30, 0}, {24, 14}, {0, 14}, {-24, 14}, {-30, 0}, {-40, -90}, {0, -130}},
           Brush::shade(body));
    p.ellipse(0, -70, 15, 15, Brush::shade(trim));
    p.ellipse(0, -70, 10, 10, Brush::vertical(rgb(180, 220, 250), rgb(60, 110, 170)));
    p.poly({{-14, -116}, {14, -116}, {0, -132}}, Brush::flat(trim));
}

void paintGift(Pen& p, Color32 box, Color32 ribbon, int w, int h) {
    p.rect(-w / 2, -h, w / 2, 0, Brush::shade(box));
    p.rect(-w / 2 - 4, -h - 10, w / 2 + 4, -h, Brush::shade(PixelCanvas::mix(box, kWhite, 40)));
    p.rect(-5, -h - 10, 5, 0, Brush::flat(ribbon));
    p.ellipse(-12, -h - 16, 12, 7, Brush::shade(ribbon), 20);
    p.ellipse(12, -h - 16, 12, 7, Brush::shade(ribbon), -20);
}

void paintHeart(Pen& p, Color32 c, int r) {
    // Points run down the right side and back up the left as mirror images, so a change to one
    // side needs its twin changed too.
    p.blob({{0, -r / 2}, {r / 4, -r * 3 / 2}, {r * 3 / 2, -r}, {r, 0}, {r * 3 / 4, r / 3}, {r / 4, r * 3 / 4},
            {0, r}, {-r / 4, r * 3 / 4}, {-r * 3 / 4, r / 3}, {-r, 0}, {-r * 3 / 2, -r}, {-r / 4, -r * 3 / 2}},
           Brush::shade(c));
    p.ellipse(-r / 2, -r / 2, r / 6, r / 10, Brush::flat(PixelCanvas::mix(c, kWhite, 140)), -30, false);
}

}  // namespace pel
