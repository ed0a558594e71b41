// Which subject a picture's name asks for, and how it is set in the scene. Colours come from the
// subject's nature (a fox is orange whatever the palette) mixed with the picture's palette, and the
// name's seed picks pose, side and props, so two pictures of one family differ.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "content/pictures/Subjects.h"

namespace pel {

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// substr stops at the end of a short name, so a name shorter than word simply compares unequal
// instead of throwing.
bool starts(std::string_view name, std::string_view word) { return name.substr(0, word.size()) == word; }
bool has(std::string_view name, std::string_view word) { return name.find(word) != name.npos; }

// The row where a subject stands: on the near ground, well below the horizon.
int footY(const Scene& sc) { return std::max(sc.groundY + sc.s / 8, sc.s * 82 / 100); }
// Integer division: with s = 512, unit(sc, 150) is 192, so a 240-unit car covers 460 pixels. A
// plain scale of 100 makes one local unit one pixel, which is why many shapes drawn at 100 give
// their sizes as fractions of s.
int unit(const Scene& sc, int percent) { return sc.s * percent / 400; }  // pixels per 100 local units
// Every call takes a number from the scene's stream, so adding, dropping or moving one changes the
// random choices that follow in the same picture. The code relies on range leaving out its upper
// bound: tables of four are indexed with range(0, 4).
bool coin(Scene& sc) { return sc.rng.range(0, 2) == 0; }
Color32 tint(Scene& sc, Color32 nature, int t) { return PixelCanvas::mix(nature, sc.look.accent, t); }

// Short marks on a jittered grid over whatever near `base` lies in the box: cracks in rock, grain in
// wood, glints on water. Large plain shapes get something on every piece this way.
void texturize(Scene& sc, int x0, int y0, int x1, int y1, Color32 base, int tolerance, int cell, Color32 mark) {
    // Callers pass fractions of s, which come out as 0 on a tiny canvas; the floor of 4 keeps both
    // loops advancing and leaves room for a mark.
    cell = std::max(cell, 4);
    for (int y = y0; y < y1; y += cell)
        for (int x = x0; x < x1; x += cell) {
            const int px = x + sc.rng.range(0, cell), py = y + sc.rng.range(0, cell);
            const Color32 here = sc.c.get(px, py);
            // Skips pixels whose summed channel distance from base is over the tolerance: against
            // base (170, 120, 80), a pixel (150, 110, 70) is 40 away and takes a mark at tolerance
            // 90 but not at 30. That test is what keeps marks off differently coloured things
            // already painted in the box.
            if (std::abs(here.r - base.r) + std::abs(here.g - base.g) + std::abs(here.b - base.b) > tolerance) continue;
            const int len = cell * sc.rng.range(30, 70) / 100;
            // Mixing from the pixel found here, not from base, lets the mark follow the shading
            // beneath it. Only accepted points take these extra random numbers, so what is on the
            // canvas influences the draws that come later.
            strokePolyline(sc.c, {{px, py}, {px + len / 2, py + sc.rng.range(-2, 3)}, {px + len, py + sc.rng.range(-3, 4)}}, false, 0,
                           PixelCanvas::mix(here, mark, 90));
        }
}

void palm(Scene& sc, int x, int y, int h, bool mirror) {
    Pen p = sc.pen(x, y, 100, mirror);
    const Color32 trunk = rgb(150, 110, 70), leaf = rgb(50, 140, 70);
    p.curve({0, 0}, {h / 10, -h / 3}, {h / 5, -h * 2 / 3}, {h / 6, -h}, 10, trunk);
    for (int k = 0; k < 6; ++k) {
        // Angles 128 to 258 sweep from straight left, over the top, to just past straight right,
        // because y grows downward.
        const int a = 128 + k * 26;
        // The fan is wider than tall and dropped by h / 8, so the outer leaves droop below the
        // crown. For h = 240 the first tip is at (-56, -210), against a trunk top of (40, -240).
        const Pt tip{h / 6 + h * 2 / 5 * cos256(a) / 1024, -h + h / 3 * sin256(a) / 1024 + h / 8};
        p.blob({{h / 6, -h}, {(h / 6 + tip.x) / 2, -h - h / 8}, {tip.x, tip.y - h / 12}, tip, {tip.x, tip.y},
                {(h / 6 + tip.x) / 2, -h + h / 30}},
               Brush::shade(leaf));
    }
    p.ellipse(h / 6, -h + h / 20, h / 30 + 1, h / 30 + 1, Brush::shade(rgb(110, 70, 40)));
}

// Shared ending for animal pictures: callers set the anatomy and colours, while place, facing,
// pose and head tilt are filled in here at random. Because b is a copy, the caller's animal stays
// as it was.
void beastScene(Scene& sc, Beast b, int size) {
    Pen p = sc.pen(sc.s / 2 + sc.rng.range(-sc.s / 12, sc.s / 12), footY(sc), unit(sc, size), coin(sc));
    b.pose = sc.rng.range(0, 3);
    b.headTilt = sc.rng.range(-8, 9);
    paintBeast(p, b);
}

void cat(Scene& sc, Color32 fur, bool black) {
    Beast b = Beast::cat(fur);
    if (black) {
        b.belly = b.muzzle = PixelCanvas::mix(fur, kWhite, 20);
        b.eye = rgb(250, 210, 60);
        b.whiskers = true;
    } else {
        b.stripes = true;
        b.mark = PixelCanvas::mix(fur, rgb(150, 80, 20), 170);
    }
    beastScene(sc, b, 150);
    // A ball of wool or a fish bowl beside it.
    Pen p = sc.pen(sc.s / 6, footY(sc) + sc.s / 30, unit(sc, 70), false);
    p.ellipse(0, -30, 30, 30, Brush::shade(tint(sc, rgb(220, 60, 90), 60)));
    for (int k = -2; k <= 2; ++k) p.curve({-24, -30 + k * 8}, {-10, -44 + k * 8}, {10, -16 + k * 8}, {24, -30 + k * 8}, 3,
                                          rgb(250, 200, 210));
}

void person(Scene& sc, Person w, int x, int size) {
    // Unmirrored and standing at footY; kite rebuilds this very pen to find the figure's hand, so
    // a change here must be repeated there.
    Pen p = sc.pen(x, footY(sc), unit(sc, size), false);
    paintPerson(p, w);
}

Color32 skinTone(Scene& sc) {
    const Color32 tones[] = {rgb(248, 214, 180), rgb(226, 180, 140), rgb(180, 122, 84), rgb(120, 80, 56)};
    // The bound repeats the length of the table; a tone added above is not picked until it is
    // raised, and a removed one would let the index run off the end.
    return tones[sc.rng.range(0, 4)];
}
Color32 hairTone(Scene& sc) {
    const Color32 tones[] = {rgb(60, 40, 25), rgb(150, 90, 40), rgb(230, 190, 90), rgb(30, 25, 25), rgb(190, 70, 40)};
    return tones[sc.rng.range(0, 5)];
}

void houses(Scene& sc, int count, bool flat) {
    const int s = sc.s;
    // count must not be zero. The row keeps a tenth of the width free at either side: s = 500 with
    // four houses gives slots of 100 centred on 100, 200, 300 and 400, each holding a house 85
    // wide.
    const int w = s * 80 / 100 / count;
    for (int k = 0; k < count; ++k) {
        const Color32 wall = PixelCanvas::mix(sc.look.shade[2 + k % 3], kWhite, 40);
        const Color32 roof = k % 2 ? sc.look.accent : PixelCanvas::mix(sc.look.warm, kBlack, 40);
        Pen p = sc.pen(s / 10 + w * k + w / 2, footY(sc) - (k % 2) * s / 30, 100, false);
        paintHouse(sc, p, wall, roof, w * 85 / 100, w * sc.rng.range(70, 110) / 100, flat);
    }
}

void bigHouse(Scene& sc) {
    Pen p = sc.pen(sc.s / 2, footY(sc), 100, false);
    paintHouse(sc, p, PixelCanvas::mix(sc.look.shade[3], kWhite, 60), sc.look.accent, sc.s * 45 / 100, sc.s * 28 / 100, false);
    // A fence either side.
    for (int x = 0; x < sc.s; x += sc.s / 28) {
        // Leaves a gap for the house, which reaches 22.5 percent of s to each side; with s = 560
        // the pickets stop after x = 120 and resume at 440.
        if (std::abs(x - sc.s / 2) < sc.s * 26 / 100) continue;
        Pen f = sc.pen(x, footY(sc), 100, false);
        f.poly({{0, 0}, {0, -sc.s / 14}, {sc.s / 80, -sc.s / 12}, {sc.s / 40, -sc.s / 14}, {sc.s / 40, 0}},
               Brush::shade(rgb(245, 240, 230)));
    }
    Pen t = sc.pen(sc.s * 12 / 100, footY(sc), 100, false);
    paintTree(sc, t, PixelCanvas::mix(sc.look.green, rgb(70, 150, 60), 150), sc.s * 30 / 100, false);
}

void trees(Scene& sc, int count, bool pine, int height) {
    for (int k = 0; k < count; ++k) {
        // Splits the width into count equal slots and aims at their middles: two trees go to s / 4
        // and 3s / 4, four to the odd eighths, each shifted by up to s / 30.
        Pen p = sc.pen(sc.s * (2 * k + 1) / (2 * count) + sc.rng.range(-sc.s / 30, sc.s / 30),
                       footY(sc) - sc.rng.range(0, sc.s / 10), 100, false);
        paintTree(sc, p, PixelCanvas::mix(sc.look.green, rgb(60, 140, 60), 120), height * sc.rng.range(80, 120) / 100, pine);
    }
}

// Both planets are painted in every space picture, a large ringed one and a small plain one; the
// three flags are independent and add their objects on top.
void spaceScene(Scene& sc, bool astronaut, bool rocket, bool meteor) {
    const int s = sc.s;
    Pen big = sc.pen(s * sc.rng.range(30, 70) / 100, s * sc.rng.range(30, 45) / 100, 100, coin(sc));
    paintPlanet(big, sc.look.accent, PixelCanvas::mix(sc.look.warm, kWhite, 60), s * sc.rng.range(14, 20) / 100, true);
    Pen small = sc.pen(s * sc.rng.range(10, 25) / 100, s * 15 / 100, 100, false);
    paintPlanet(small, PixelCanvas::mix(sc.look.blue, sc.look.shade[3], 100), kWhite, s * 6 / 100, false);
    if (meteor) {
        // A random mirror decides which upper corner the flames stream towards; one pen serves
        // flames, rock and craters, so they turn together.
        Pen m = sc.pen(s * 62 / 100, s * 62 / 100, 100, coin(sc));
        const int r = s * 9 / 100;
        for (int k = 0; k < 5; ++k)
            m.poly({{-r / 2, -r + k * r / 3}, {-r * 4 + k * r / 4, -r * 4 + k * r / 2}, {0, -r / 2 + k * r / 4}},
                   Brush::vertical(rgb(255, 245, 160), rgb(240, 90 + k * 20, 30)), false);
        m.blob({{-r, 0}, {-r, -r}, {0, -r}, {r / 3, -r}, {r, -r / 2}, {r, 0}, {r, r}, {0, r}, {-r / 2, r}},
               Brush::shade(rgb(130, 100, 90)));
        for (int k = 0; k < 3; ++k)
            m.ellipse(-r / 3 + k * r / 3, -r / 4 + (k % 2) * r / 2, r / 6, r / 7, Brush::shade(rgb(90, 70, 64)));
    }
    if (rocket) {
        Pen r = sc.pen(s * sc.rng.range(65, 80) / 100, s * 78 / 100, unit(sc, 120), false);
        paintRocket(r, rgb(236, 236, 242), PixelCanvas::mix(sc.look.accent, rgb(220, 40, 50), 150));
    }
    if (astronaut) {
        Person w;
        w.top = w.bottom = rgb(236, 238, 244);
        w.shoe = rgb(120, 125, 140);
        w.hat = Person::Hat::Helmet;
        w.hairStyle = Person::Hair::None;
        w.arm = 2;
        Pen p = sc.pen(s * 45 / 100, s * 90 / 100, unit(sc, 140), coin(sc));
        // Same pen as the figure, and painted first, so the body covers the middle of the pack and
        // both flip together.
        p.rect(-30, -150, 30, -90, Brush::shade(rgb(190, 196, 210)));  // the backpack
        paintPerson(p, w);
        p.rect(-12, -126, 12, -106, Brush::flat(PixelCanvas::mix(sc.look.accent, rgb(230, 60, 60), 120)));
    }
}

void christmasTree(Scene& sc, int x, int size) {
    // The tree reaches 220 local units with its star, so size 130 on a 512 canvas (unit 166) makes
    // it 365 pixels tall.
    Pen p = sc.pen(x, footY(sc), unit(sc, size), false);
    const Color32 needles = rgb(40, 120, 60);
    p.rect(-10, -30, 10, 0, Brush::shade(rgb(110, 70, 40)));
    for (int k = 0; k < 4; ++k) {
        // Half widths 80, 63, 46 and 29 on bases -24, -64, -104 and -144: every tier is 60 tall on
        // a spacing of 40, so 20 units overlap.
        const int half = 80 - k * 17, base = -24 - k * 40;
        p.poly({{-half, base}, {half, base}, {0, base - 60}}, Brush::shade(needles));
        p.curve({-half + 10, base - 6}, {-half / 2, base + 6}, {half / 2, base - 16}, {half - 14, base - 22}, 4,
                rgb(250, 220, 90));
    }
    const Color32 balls[] = {rgb(220, 40, 50), rgb(250, 210, 60), rgb(70, 120, 220), rgb(240, 240, 250)};
    for (int k = 0; k < 12; ++k) {
        // Three balls to a tier, 12 units above its base. The spread shrinks from 50 at the bottom
        // to 17 at the top, so even with the shift of up to 6 their centres stay on the needles.
        const int row = k / 3, bx = (k % 3 - 1) * (50 - row * 11) + sc.rng.range(-6, 7), by = -36 - row * 40;
        p.ellipse(bx, by, 7, 7, Brush::shade(balls[sc.rng.range(0, 4)]));
    }
    // The star on top.
    std::vector<Pt> star;
    for (int k = 0; k < 10; ++k) {
        // Odd points use the short radius, even ones the long, and -64 is a quarter turn back,
        // which puts the first point straight up at (0, -220).
        const int r = k % 2 ? 8 : 20, a = k * 256 / 10 - 64;
        star.push_back({r * cos256(a) / 1024, -200 + r * sin256(a) / 1024});
    }
    p.poly(star, Brush::shade(rgb(255, 214, 60)));
}

void snowman(Scene& sc, int x, int size) {
    Pen p = sc.pen(x, footY(sc), unit(sc, size), coin(sc));
    const Color32 snow = rgb(246, 249, 255);
    p.ellipse(0, -50, 56, 50, Brush::shade(snow));
    p.ellipse(0, -130, 42, 38, Brush::shade(snow));
    p.ellipse(0, -196, 30, 30, Brush::shade(snow));
    const Color32 scarf = PixelCanvas::mix(sc.look.accent, rgb(210, 40, 50), 140);
    // Covers the join between head and body at about -167, so it has to follow both balls.
    p.rect(-30, -172, 30, -160, Brush::shade(scarf));
    p.rect(14, -168, 28, -124, Brush::shade(scarf));
    p.rect(-22, -236, 22, -216, Brush::shade(rgb(40, 40, 50)));
    p.rect(-34, -222, 34, -214, Brush::shade(rgb(40, 40, 50)));
    p.poly({{0, -196}, {30, -190}, {0, -188}}, Brush::flat(rgb(240, 130, 40)));
    p.ellipse(-10, -204, 4, 4, Brush::flat(kBlack), 0, false);
    p.ellipse(10, -204, 4, 4, Brush::flat(kBlack), 0, false);
    for (int k = 0; k < 3; ++k) p.ellipse(0, -140 + k * 18, 4, 4, Brush::flat(kBlack), 0, false);
    p.line(-38, -140, -90, -170, 5, rgb(110, 70, 40));
    p.line(38, -140, 90, -175, 5, rgb(110, 70, 40));
}

void gifts(Scene& sc, int x, int size) {
    const Color32 boxes[] = {rgb(210, 40, 50), rgb(50, 130, 80), rgb(60, 100, 200), rgb(240, 190, 60)};
    for (int k = 0; k < 4; ++k) {
        Pen p = sc.pen(x + (k - 1) * sc.s / 9 + (k == 3 ? -sc.s / 18 : 0), footY(sc) - (k == 3 ? sc.s * size / 700 : 0),
                       unit(sc, size), false);
        // The remainder keeps the colour index within the four boxes; as every box draws afresh,
        // two may share a colour. Boxes shrink by 4 units in width and 3 in height from one to the
        // next.
        paintGift(p, boxes[(k + sc.rng.range(0, 4)) % 4], k % 2 ? rgb(250, 220, 80) : rgb(245, 245, 250), 50 - k * 4,
                  40 - k * 3);
    }
}

void reindeer(Scene& sc) {
    // Only the fields that make a deer are set; the others keep the values Beast starts with, and
    // beastScene adds pose and placement.
    Beast b;
    b.body = rgb(150, 100, 60);
    b.belly = b.muzzle = rgb(220, 190, 150);
    b.ears = Beast::Ears::Antlers;
    b.tail = Beast::Tail::Stub;
    b.neck = 26;
    b.neckX = 10;
    b.legLen = 60;
    b.legW = 10;
    b.nose = rgb(230, 30, 40);
    b.snout = 14;
    beastScene(sc, b, 130);
}

void santa(Scene& sc) {
    Person w;
    w.skin = rgb(248, 214, 186);
    w.top = w.bottom = rgb(200, 30, 40);
    w.shoe = rgb(30, 30, 30);
    w.hat = Person::Hat::Santa;
    w.beard = true;
    w.hairStyle = Person::Hair::None;
    w.prop = Person::Prop::Sack;
    w.propColor = rgb(150, 100, 60);
    person(sc, w, sc.s * 45 / 100, 120);
}

void pumpkins(Scene& sc) {
    for (int k = 0; k < 3; ++k) {
        const int size = k == 1 ? 110 : 70;
        // The middle pumpkin is larger and stands s / 40 lower than the others, and it alone gets
        // the face below.
        Pen p = sc.pen(sc.s * (25 + 25 * k) / 100, footY(sc) + (k == 1 ? 0 : -sc.s / 40), unit(sc, size), false);
        const Color32 orange = rgb(236, 120, 30);
        // Five ribs 16 units apart, painted from left to right, so each covers part of the one
        // before; the mix with black is 0 for the middle rib, 20 beside it and 40 at the edges.
        for (int r = -2; r <= 2; ++r) p.ellipse(r * 16, -40, 30, 40, Brush::shade(PixelCanvas::mix(orange, kBlack, std::abs(r) * 20)));
        p.rect(-5, -92, 6, -76, Brush::shade(rgb(90, 110, 40)));
        if (k == 1) {  // a lantern face
            const Color32 glow = rgb(255, 220, 90);
            p.poly({{-28, -52}, {-12, -52}, {-20, -66}}, Brush::flat(glow));
            p.poly({{12, -52}, {28, -52}, {20, -66}}, Brush::flat(glow));
            p.poly({{-30, -30}, {30, -30}, {20, -16}, {8, -22}, {0, -14}, {-8, -22}, {-20, -16}}, Brush::flat(glow));
        }
    }
}

void hearts(Scene& sc) {
    Pen p = sc.pen(sc.s / 2, sc.s * 45 / 100, 100, false);
    paintHeart(p, rgb(220, 40, 70), sc.s / 5);
    for (int k = 0; k < 7; ++k) {
        Pen q = sc.pen(sc.rng.range(sc.s / 10, sc.s * 9 / 10), sc.rng.range(sc.s / 10, sc.s * 8 / 10), 100, false);
        paintHeart(q, k % 2 ? rgb(240, 120, 160) : rgb(200, 30, 60), sc.s / sc.rng.range(18, 30));
    }
}

void fireworks(Scene& sc) {
    for (int k = 0; k < 4; ++k) {
        // Burst centres stay s / 8 below the top and s / 8 above the horizon, so the horizon must
        // lie lower than s / 4 for the range to hold any value.
        const int cx = sc.rng.range(sc.s / 6, sc.s * 5 / 6), cy = sc.rng.range(sc.s / 8, sc.horizon - sc.s / 8);
        const int r = sc.s * sc.rng.range(8, 14) / 100;
        const Color32 colors[] = {rgb(250, 220, 90), rgb(240, 80, 120), rgb(90, 200, 250), rgb(150, 240, 120)};
        const Color32 c = colors[k % 4];
        for (int a = 0; a < 256; a += 16) {
            const int x = cx + r * cos256(a) / 1024, y = cy + r * sin256(a) / 1024;
            // Rays start a quarter of the way out, leaving the middle of the burst open; with r =
            // 60 they run from 15 to 60.
            strokePolyline(sc.c, {{cx + (x - cx) / 4, cy + (y - cy) / 4}, {x, y}}, false, 1, c);
            sc.c.fillCircle(x, y, 3, PixelCanvas::mix(c, kWhite, 120));
        }
    }
}

void flowers(Scene& sc, int count, int size, Color32 petal) {
    for (int k = 0; k < count; ++k) {
        Pen p = sc.pen(sc.s * (2 * k + 1) / (2 * count) + sc.rng.range(-sc.s / 40, sc.s / 40),
                       footY(sc) + sc.rng.range(-sc.s / 20, sc.s / 20), unit(sc, size * sc.rng.range(70, 110) / 100), false);
        // Flower height is a fixed 120 local units, so the pen's scale alone decides the size on
        // the canvas, and the petal count is 5 to 8.
        paintFlower(p, PixelCanvas::mix(petal, sc.look.shade[4], sc.rng.range(0, 70)), 120, sc.rng.range(5, 9));
    }
}

void boatWithFisher(Scene& sc) {
    const int s = sc.s;
    Pen p = sc.pen(s / 2, sc.groundY + s / 8, unit(sc, 110), coin(sc));
    Person w;
    w.skin = skinTone(sc);
    w.top = PixelCanvas::mix(sc.look.warm, rgb(230, 180, 40), 120);
    w.hat = Person::Hat::Fisher;
    w.hatColor = rgb(220, 180, 60);
    w.prop = Person::Prop::Rod;
    w.beard = coin(sc);
    w.arm = 1;
    // Mapping the seat through the boat's pen keeps the fisher at the same place in the boat when
    // it is mirrored, while his own pen stays unmirrored.
    Pen fisher = sc.pen(p.map({-20, -30}).x, p.map({-20, -30}).y, unit(sc, 110), false);
    paintPerson(fisher, w);
    // The hull comes after the fisher: his feet are at -30 and the rim at -50, so it hides the
    // lowest 20 units of him.
    p.poly({{-110, -50}, {110, -50}, {80, 0}, {-80, 0}}, Brush::shade(rgb(150, 90, 50)));
    p.line(-104, -40, 104, -40, 3, rgb(110, 60, 30));
}

void submarine(Scene& sc) {
    const int s = sc.s;
    // Under the sea: bands of the palette's blues, darker with depth, their edges rippling.
    const Color32 depths[] = {sc.look.shade[4], sc.look.blue, sc.look.shade[1], sc.look.shade[0]};
    const int bandTops[] = {0, s * 16 / 100, s * 42 / 100, s * 68 / 100};
    for (int k = 0; k < 4; ++k) {
        std::vector<int> edge(static_cast<std::size_t>(s));
        // The first band starts flat at 0 so the top row is covered. The others ripple by up to s
        // / 60, repeating about every 85 columns because x * 3 runs through 256, and k * 50 keeps
        // their waves out of step.
        for (int x = 0; x < s; ++x)
            edge[static_cast<std::size_t>(x)] = k == 0 ? 0 : bandTops[k] + sin256(x * 3 + k * 50) * s / 60 / 1024;
        sc.c.fillBelow(edge, depths[k]);
    }
    for (int k = 0; k < 7; ++k) {  // light shafts
        const int x = sc.rng.range(0, s);
        // One sample at a third of the depth colours the whole shaft, which starts s / 20 wide at
        // the surface and ends in a point s / 6 to the left.
        sc.c.fillTriangle(x, 0, x + s / 20, 0, x - s / 6, s * 2 / 3, PixelCanvas::mix(sc.c.get(x, s / 3), kWhite, 25));
    }
    std::vector<int> floor(static_cast<std::size_t>(s));
    // Two full waves across the width (x = s / 4 gives 128, half a turn), swinging s / 40 about
    // the 86 percent line.
    for (int x = 0; x < s; ++x) floor[static_cast<std::size_t>(x)] = s * 86 / 100 + (sin256(x * 256 / s * 2) * s / 40) / 1024;
    sc.c.fillBelow(floor, rgb(214, 190, 140));
    // Light rippling down from the surface, pebbles on the sand.
    for (int y = s / 40; y < s * 84 / 100; y += s / 24)
        for (int x = -s / 16 + (y * 3) % (s / 8); x < s; x += s / 10) {
            const int dy = (x * 13 + y * 7) % (s / 20);
            strokePolyline(sc.c, Pen::bezier({x, y + dy}, {x + s / 32, y + dy - s / 40}, {x + s / 16, y + dy + s / 40}, {x + s / 10, y + dy}, 8),
                           false, 0, PixelCanvas::mix(sc.c.get(x, y + dy), kWhite, 90));
        }
    // The water changes colour from band to band, so every strip takes its own base from the left
    // edge; its height equals the cell size, giving one row of marks per strip on all but tiny
    // canvases.
    for (int y = 0; y < s * 84 / 100; y += s / 32)
        texturize(sc, 0, y, s, y + s / 32, sc.c.get(0, y), 24, s / 32, kWhite);
    for (int k = 0; k < 60; ++k) {
        const int x = sc.rng.range(0, s), y = sc.rng.range(s * 88 / 100, s);
        sc.c.fillEllipse(x, y, s / 120 + k % 3, s / 200 + 1, PixelCanvas::mix(rgb(214, 190, 140), k % 2 ? kBlack : kWhite, 60));
    }
    for (int k = 0; k < 14; ++k) {  // weed
        Pen w = sc.pen(sc.rng.range(0, s), s * 90 / 100, 100, coin(sc));
        const int h = s * sc.rng.range(10, 24) / 100;
        w.curve({0, 0}, {-h / 4, -h / 3}, {h / 4, -h * 2 / 3}, {0, -h}, 8, rgb(50, 140, 80));
    }
    Pen p = sc.pen(s / 2, s * 48 / 100, unit(sc, 120), coin(sc));
    const Color32 hull = PixelCanvas::mix(sc.look.warm, rgb(250, 200, 40), 150);
    // The tower reaches down to -40 while the hull's top is at -48, so the hull, painted later,
    // closes over its foot.
    p.rect(-20, -80, 40, -40, Brush::shade(hull));
    p.line(10, -80, 10, -110, 6, rgb(90, 90, 100));
    p.line(10, -110, 30, -110, 6, rgb(90, 90, 100));
    p.ellipse(0, 0, 130, 48, Brush::shade(hull));
    for (int k = -1; k <= 1; ++k) {
        p.ellipse(k * 50, -4, 15, 15, Brush::shade(rgb(120, 120, 130)));
        p.ellipse(k * 50, -4, 10, 10, Brush::vertical(rgb(200, 235, 250), rgb(60, 130, 180)));
    }
    p.poly({{-130, 0}, {-160, -30}, {-160, 30}}, Brush::shade(PixelCanvas::mix(hull, kBlack, 60)));
    // Fish and bubbles.
    for (int k = 0; k < 12; ++k) {
        Pen f = sc.pen(sc.rng.range(s / 10, s * 9 / 10), sc.rng.range(s / 10, s * 8 / 10), unit(sc, 30), coin(sc));
        const Color32 fish = k % 2 ? rgb(250, 140, 40) : PixelCanvas::mix(sc.look.accent, rgb(240, 220, 60), 100);
        f.poly({{-40, 0}, {-60, -18}, {-60, 18}}, Brush::shade(fish));
        f.ellipse(0, 0, 40, 22, Brush::shade(fish));
        f.ellipse(20, -6, 4, 4, Brush::flat(kBlack), 0, false);
    }
    for (int k = 0; k < 60; ++k) {
        // The radius grows with the canvas: at s = 512 it is 3 to 7 pixels, and the added 1 keeps
        // it from being 0 on small ones.
        const int x = sc.rng.range(0, s), y = sc.rng.range(0, s * 8 / 10), r = sc.rng.range(2, 7) * s / 512 + 1;
        sc.c.fillCircle(x, y, r, PixelCanvas::mix(sc.c.get(x, y), kWhite, 140));
        sc.c.fillCircle(x - r / 3, y - r / 3, std::max(r / 3, 1), kWhite);
    }
}

void train(Scene& sc) {
    const int s = sc.s, y = footY(sc);
    // The bed and sleepers are painted straight on the canvas before the engine, so they span the
    // full width and stay put when its pen is mirrored.
    sc.c.fillRect(0, y - s / 80, s, y + s / 80, rgb(100, 90, 80));
    for (int x = 0; x < s; x += s / 24) sc.c.fillRect(x, y - s / 60, x + s / 60, y + s / 50, rgb(120, 80, 50));
    Pen p = sc.pen(s / 2, y - s / 80, 100, coin(sc));
    const Color32 body = PixelCanvas::mix(sc.look.accent, rgb(200, 40, 40), 140);
    p.rect(-150, -110, -60, -20, Brush::shade(body));     // cab
    p.rect(-166, -126, -44, -110, Brush::shade(rgb(50, 50, 60)));
    p.rect(-136, -96, -80, -62, Brush::vertical(rgb(220, 240, 250), rgb(140, 190, 220)));
    p.ellipse(20, -58, 90, 38, Brush::shade(body), 0);
    p.rect(-60, -96, 110, -20, Brush::shade(body));
    p.rect(50, -150, 80, -96, Brush::shade(rgb(50, 50, 60)));  // chimney
    for (int k = 0; k < 4; ++k)
        p.ellipse(64 + k * 24, -170 - k * 26, 18 + k * 6, 14 + k * 4, Brush::shade(rgb(235, 235, 240)), 0, false);
    p.poly({{110, -20}, {150, -20}, {110, -60}}, Brush::shade(rgb(60, 60, 70)));
    for (const int wx : {-120, -40, 40, 100}) {
        p.ellipse(wx, -14, 24, 24, Brush::shade(rgb(50, 50, 60)));
        p.ellipse(wx, -14, 8, 8, Brush::flat(rgb(210, 180, 60)), 0, false);
    }
    // The rod runs at the height of the wheel centres, from the first hub at -120 to the last at
    // 100, and so must be painted after the wheels.
    p.line(-120, -14, 100, -14, 5, rgb(160, 160, 170));
}

void windmill(Scene& sc) {
    Pen p = sc.pen(sc.s / 2, footY(sc), 100, false);
    const int s = sc.s;
    p.poly({{-s / 10, 0}, {s / 10, 0}, {s / 16, -s * 38 / 100}, {-s / 16, -s * 38 / 100}},
           Brush::shade(PixelCanvas::mix(sc.look.shade[3], kWhite, 90)));
    p.poly({{-s / 14, -s * 38 / 100}, {s / 14, -s * 38 / 100}, {0, -s * 47 / 100}}, Brush::shade(sc.look.accent));
    p.rect(-s / 40, -s * 8 / 100, s / 40, 0, Brush::shade(rgb(120, 80, 50)));
    // The hub sits where tower and cap meet. Four sails look the same after a quarter turn, so a
    // start of 0 to 63 covers every position.
    const int hubY = -s * 38 / 100, len = s * 30 / 100, turn = sc.rng.range(0, 64);
    for (int k = 0; k < 4; ++k) {
        const int a = turn + k * 64, ca = cos256(a), sa = sin256(a), w = s / 22;
        // Rotates sail coordinates (distance from the hub, offset to the side) by the sail's
        // angle, so cloth, spar and slats are written once and repeated a quarter turn on for the
        // next k.
        const auto at = [&](int along, int across) {
            return Pt{along * ca / 1024 - across * sa / 1024, hubY + along * sa / 1024 + across * ca / 1024};
        };
        p.poly({at(s / 30, 0), at(len, 0), at(len, w), at(s / 30, w)}, Brush::shade(rgb(240, 232, 210)));
        p.line(at(0, 0).x, at(0, 0).y, at(len, 0).x, at(len, 0).y, 4, rgb(120, 80, 50));
        for (int g = 1; g < 5; ++g) p.line(at(len * g / 5, 0).x, at(len * g / 5, 0).y, at(len * g / 5, w).x, at(len * g / 5, w).y, 2, rgb(150, 110, 70));
    }
    p.ellipse(0, hubY, s / 40, s / 40, Brush::shade(rgb(90, 60, 40)));
}

void castle(Scene& sc, Color32 stone) {
    const int s = sc.s;
    Pen p = sc.pen(s / 2, footY(sc), 100, false);
    // x is the centre of the tower and h the height of its wall; merlons, roof and flag are
    // stacked above that, to h + w + s / 20 in all.
    const auto tower = [&](int x, int w, int h) {
        p.rect(x - w / 2, -h, x + w / 2, 0, Brush::shade(stone));
        for (int k = 0; k < 3; ++k) p.rect(x - w / 2 + k * w / 3, -h - w / 6, x - w / 2 + k * w / 3 + w / 5, -h, Brush::shade(stone));
        p.poly({{x - w / 2 - 6, -h - w / 6}, {x + w / 2 + 6, -h - w / 6}, {x, -h - w}}, Brush::shade(sc.look.accent));
        p.line(x, -h - w, x, -h - w - s / 20, 2, p.ink());
        p.poly({{x, -h - w - s / 20}, {x + s / 25, -h - w - s / 30}, {x, -h - w - s / 60}}, Brush::flat(rgb(230, 50, 60)));
        p.rect(x - w / 8, -h * 2 / 3, x + w / 8, -h * 2 / 3 + w / 3, Brush::flat(sc.night ? rgb(255, 214, 110) : rgb(60, 50, 70)));
    };
    p.rect(-s / 4, -s / 5, s / 4, 0, Brush::shade(stone));
    for (int x = -s / 4; x < s / 4; x += s / 20) p.rect(x, -s / 5 - s / 40, x + s / 40, -s / 5, Brush::shade(stone));
    for (int y = -s / 5 + s / 30; y < 0; y += s / 30) p.line(-s / 4 + 2, y, s / 4 - 2, y, 1, PixelCanvas::mix(stone, kBlack, 40));
    tower(-s / 4, s / 8, s * 32 / 100);
    tower(s / 4, s / 8, s * 32 / 100);
    tower(0, s / 7, s * 40 / 100);
    // The gate follows the central tower because it is set into its foot: s / 10 wide against the
    // tower's s / 7.
    p.blob({{-s / 20, 0}, {-s / 20, -s / 12}, {s / 20, -s / 12}, {s / 20, 0}, {0, 0}, {0, 0}}, Brush::shade(rgb(110, 74, 44)));
}

void pyramids(Scene& sc) {
    const int s = sc.s;
    for (int k = 0; k < 3; ++k) {
        const int w = s * (k == 1 ? 34 : 22) / 100;
        Pen p = sc.pen(s * (22 + 28 * k) / 100, footY(sc) - s / 14 + (k == 1 ? s / 20 : 0), 100, false);
        const Color32 sand = PixelCanvas::mix(rgb(226, 184, 110), sc.look.warm, 60);
        // Light and dark faces share the edge from the apex to (w / 5, 0), which serves as the
        // corner turned towards the viewer.
        p.poly({{-w, 0}, {0, -w * 8 / 10}, {w / 5, 0}}, Brush::flat(sand));
        p.poly({{w / 5, 0}, {0, -w * 8 / 10}, {w, 0}}, Brush::flat(PixelCanvas::mix(sand, kBlack, 60)));
        for (int row = 1; row < 8; ++row) {
            // Courses follow the slope: the pyramid is 0.8w tall and loses w / 8 of half width for
            // each w / 10 of height, so w = 160 has its fourth line at y = -64 with half width 80.
            const int y = -w * row / 10, half = w - w * row / 8;
            p.line(-half, y, half, y, 1, PixelCanvas::mix(sand, kBlack, 90));
        }
    }
    Beast camel;
    camel.body = rgb(200, 150, 90);
    camel.belly = camel.muzzle = rgb(220, 180, 120);
    camel.neck = 40;
    camel.neckX = 20;
    camel.legLen = 60;
    camel.legW = 10;
    camel.ears = Beast::Ears::Round;
    camel.tail = Beast::Tail::Thin;
    Pen p = sc.pen(s * 75 / 100, footY(sc) + s / 20, unit(sc, 60), true);
    // Painted before the animal, so the body goes over it. The 60 repeats camel.legLen, so a
    // change of leg length has to be made in both places.
    p.ellipse(-10, -60 - 55 - 10, 26, 22, Brush::shade(camel.body));  // the hump
    paintBeast(p, camel);
}

void tent(Scene& sc) {
    const int s = sc.s;
    Pen p = sc.pen(s * 40 / 100, footY(sc), 100, coin(sc));
    const Color32 cloth = PixelCanvas::mix(sc.look.warm, rgb(230, 120, 40), 120);
    p.poly({{-s / 4, 0}, {0, -s / 4}, {s / 4, 0}}, Brush::shade(cloth));
    p.poly({{-s / 14, 0}, {0, -s / 5}, {s / 14, 0}}, Brush::flat(PixelCanvas::mix(cloth, kBlack, 120)));
    p.line(0, -s / 4, 0, -s / 4 - s / 30, 3, p.ink());
    Pen f = sc.pen(s * 76 / 100, footY(sc) + s / 30, 100, false);
    for (int k = -1; k <= 1; ++k) f.line(-s / 16, -k * 4, s / 16, k * 6 - s / 60, 8, rgb(110, 70, 40));
    f.blob({{0, -s / 50}, {-s / 20, -s / 20}, {-s / 60, -s / 8}, {0, -s / 6}, {s / 60, -s / 8}, {s / 20, -s / 20}},
           Brush::vertical(rgb(255, 230, 100), rgb(240, 90, 30)), false);
}

void cacti(Scene& sc) {
    const int s = sc.s;
    for (int k = 0; k < 3; ++k) {
        // w is half the trunk's width, the module for the arms and the step of the spine loop, so
        // h must be at least 6.
        const int h = s * (k == 1 ? 42 : 24) / 100, w = h / 6;
        Pen p = sc.pen(s * (22 + 28 * k) / 100, footY(sc) - (k != 1 ? s / 20 : 0), 100, k == 2);
        const Color32 green = PixelCanvas::mix(rgb(70, 150, 70), sc.look.green, 90);
        p.rect(-w, -h, w, 0, Brush::shade(green));
        p.ellipse(0, -h, w, w, Brush::shade(green));
        // An arm is a level piece plus an upright: with h = 120 and w = 20, this one spans x 20 to
        // 50 and the upright 30 to 50, rising from -54 to -96.
        p.rect(w, -h * 55 / 100, w + w * 3 / 2, -h * 45 / 100, Brush::shade(green));
        p.rect(w + w / 2, -h * 80 / 100, w * 5 / 2, -h * 45 / 100, Brush::shade(green));
        p.rect(-w - w, -h * 40 / 100, -w, -h * 32 / 100, Brush::shade(green));
        p.rect(-w * 2 - w / 2, -h * 65 / 100, -w * 3 / 2, -h * 32 / 100, Brush::shade(green));
        for (int y = -h + w; y < -w; y += w) p.line(-w / 3, y, -w / 3, y + w / 3, 1, PixelCanvas::mix(green, kBlack, 110));
        if (k == 1) {
            // The bloom gets a pen of its own at the mapped top of the trunk, since paintFlower
            // needs a scale that follows s while the cactus is drawn in pixels.
            Pen fl = sc.pen(p.map({0, -h - w}).x, p.map({0, -h - w}).y, unit(sc, 30), false);
            paintFlower(fl, rgb(240, 80, 120), 10, 6);
        }
    }
}

void corn(Scene& sc) {
    const int s = sc.s;
    for (int k = 0; k < 5; ++k) {
        Pen p = sc.pen(s * (10 + 20 * k) / 100, footY(sc) + (k % 2) * s / 30, 100, k % 2);
        const int h = s * sc.rng.range(42, 54) / 100;
        const Color32 stalk = rgb(110, 160, 60);
        p.line(0, 0, 0, -h, 8, stalk);
        for (int l = 0; l < 4; ++l) {
            // Leaves alternate between left (even) and right (odd) and climb the stalk by h / 6,
            // the first at a fifth of the height.
            const int y = -h / 5 - l * h / 6, side = l % 2 ? 1 : -1;
            p.curve({0, y}, {side * s / 12, y - s / 20}, {side * s / 8, y - s / 30}, {side * s / 7, y + s / 40}, 6, stalk);
        }
        p.ellipse(s / 40, -h * 6 / 10, s / 40, s / 12, Brush::shade(rgb(245, 200, 60)), 10);
        for (int r = 0; r < 5; ++r) p.line(s / 40 - s / 50, -h * 6 / 10 - s / 20 + r * s / 50, s / 40 + s / 50, -h * 6 / 10 - s / 20 + r * s / 50, 1, rgb(200, 150, 30));
        p.poly({{s / 40, -h * 6 / 10 + s / 14}, {-s / 40, -h * 6 / 10 - s / 20}, {s / 60, -h * 6 / 10 + s / 30}}, Brush::shade(rgb(140, 190, 80)));
    }
}

void room(Scene& sc) {
    const int s = sc.s;
    // Inside: a papered wall with a window on the day outside, a wooden floor, a table and a lamp.
    const Color32 wall = sc.look.shade[4], stripe = sc.look.shade[3];
    // Wall and floor are filled right across the canvas, so whatever backdrop was there before is
    // gone; only the window shows an outside.
    sc.c.fillRect(0, 0, s, s * 70 / 100, wall);
    for (int x = 0; x < s; x += s / 16) sc.c.fillRect(x, 0, x + s / 40, s * 70 / 100, stripe);
    // Flower rows need s of at least 32, as s / 32 is both the step and a divisor; odd rows shift
    // by s / 64 so the pattern is staggered.
    for (int y = s / 64; y < s * 70 / 100; y += s / 32)  // small flowers on the paper between the stripes
        for (int x = s / 22 + ((y / (s / 32)) % 2) * s / 64; x < s; x += s / 16) {
            const Color32 dot = PixelCanvas::mix(wall, sc.look.warm, 110);
            sc.c.fillCircle(x, y, std::max(s / 200, 1), dot);
            sc.c.fillCircle(x, y, std::max(s / 500, 0), PixelCanvas::mix(dot, kWhite, 140));
        }
    // Boards run in rows s / 24 high. The division gives the row number, and odd rows start s / 8
    // further on, half a board, so the seams do not line up.
    for (int y = s * 70 / 100; y < s; y += s / 24)
        for (int x = ((y / (s / 24)) % 2) * s / 8; x < s + s / 4; x += s / 4) {
            // Each board ends at x, so the loop runs on to s + s / 4 to reach the right edge. The
            // mix amount, 0 to 59, comes from the position, which varies the wood without random
            // numbers.
            sc.c.fillRect(x - s / 4, y, x, y + s / 24, PixelCanvas::mix(rgb(170, 120, 80), sc.look.shade[1], (x / 7 + y) % 60));
            sc.c.fillRect(x - 1, y, x + 1, y + s / 24, rgb(110, 70, 44));
        }
    // Both passes come before the furniture, so no grain lands on it. The floor gets a wide
    // tolerance of 90 because its boards differ in tone, while the wall's 4 confines marks to
    // colours almost equal to the plain paper.
    texturize(sc, 0, s * 70 / 100, s, s, rgb(170, 120, 80), 90, s / 40, rgb(90, 56, 30));
    texturize(sc, 0, 0, s, s * 70 / 100, wall, 4, s / 40, sc.look.shade[1]);
    // Origin at the corner and scale 100, so from here local coordinates are canvas pixels.
    Pen p = sc.pen(0, 0, 100, false);
    p.rect(s * 55 / 100, s * 12 / 100, s * 90 / 100, s * 46 / 100, Brush::vertical(rgb(150, 200, 240), rgb(220, 240, 250)));
    p.rect(s * 55 / 100, s * 36 / 100, s * 90 / 100, s * 46 / 100, Brush::flat(rgb(110, 170, 90)), false);
    p.line(s * 725 / 1000, s * 12 / 100, s * 725 / 1000, s * 46 / 100, 4, rgb(250, 250, 250));
    p.line(s * 55 / 100, s * 29 / 100, s * 90 / 100, s * 29 / 100, 4, rgb(250, 250, 250));
    p.poly({{s * 52 / 100, s * 10 / 100}, {s * 60 / 100, s * 10 / 100}, {s * 57 / 100, s * 50 / 100}, {s * 50 / 100, s * 50 / 100}},
           Brush::shade(sc.look.accent));
    p.poly({{s * 85 / 100, s * 10 / 100}, {s * 93 / 100, s * 10 / 100}, {s * 95 / 100, s * 50 / 100}, {s * 88 / 100, s * 50 / 100}},
           Brush::shade(sc.look.accent));
    // A picture frame, a rug, a table with a vase, a lamp.
    p.rect(s * 10 / 100, s * 14 / 100, s * 36 / 100, s * 34 / 100, Brush::shade(rgb(160, 110, 50)));
    p.rect(s * 12 / 100, s * 16 / 100, s * 34 / 100, s * 32 / 100, Brush::vertical(rgb(140, 190, 230), rgb(120, 170, 90)), false);
    p.ellipse(s / 2, s * 88 / 100, s * 36 / 100, s * 8 / 100, Brush::flat(sc.look.accent));
    p.ellipse(s / 2, s * 88 / 100, s * 28 / 100, s * 5 / 100, Brush::flat(sc.look.shade[1]));
    p.rect(s * 30 / 100, s * 62 / 100, s * 70 / 100, s * 66 / 100, Brush::shade(rgb(140, 90, 50)));
    p.rect(s * 33 / 100, s * 66 / 100, s * 35 / 100, s * 84 / 100, Brush::shade(rgb(120, 76, 40)));
    p.rect(s * 65 / 100, s * 66 / 100, s * 67 / 100, s * 84 / 100, Brush::shade(rgb(120, 76, 40)));
    // Centred at 57 percent with a half height of 5, the vase ends at 62, the top of the table.
    p.ellipse(s / 2, s * 57 / 100, s * 4 / 100, s * 5 / 100, Brush::shade(rgb(70, 120, 200)));
    Pen fl = sc.pen(s / 2, s * 54 / 100, unit(sc, 60), false);
    paintFlower(fl, rgb(240, 90, 120), 60, 6);
    p.line(s * 15 / 100, s * 88 / 100, s * 15 / 100, s * 50 / 100, 6, rgb(80, 70, 60));
    p.poly({{s * 8 / 100, s * 52 / 100}, {s * 22 / 100, s * 52 / 100}, {s * 18 / 100, s * 42 / 100}, {s * 12 / 100, s * 42 / 100}},
           Brush::shade(rgb(250, 220, 130)));
    // A cat asleep on the rug.
    Beast b = Beast::cat(rgb(240, 160, 60));
    b.stripes = true;
    b.mark = rgb(190, 100, 30);
    Pen c = sc.pen(s * 74 / 100, s * 92 / 100, unit(sc, 60), true);
    paintBeast(c, b);
}


void balloon(Scene& sc, int x, int y, int size) {
    // size is a finished pen scale, not a percentage, so callers pass the result of unit. y is the
    // middle of the envelope: at scale 87 the basket ends 109 pixels below it.
    Pen p = sc.pen(x, y, size, false);
    const Color32 a = PixelCanvas::mix(sc.look.accent, rgb(230, 60, 60), 100), b = rgb(250, 220, 80);
    for (int k = -2; k <= 2; ++k)
        p.ellipse(k * 14, 0, 20 - std::abs(k) * 2, 70, Brush::shade(k % 2 ? b : a), 0, k == 0);
    p.line(-30, 60, -14, 100, 2, rgb(90, 60, 40));
    p.line(30, 60, 14, 100, 2, rgb(90, 60, 40));
    p.rect(-18, 100, 18, 126, Brush::shade(rgb(160, 110, 60)));
    for (int r = 106; r < 124; r += 6) p.line(-16, r, 16, r, 1, rgb(120, 80, 40));
}

void sailboat(Scene& sc, int x, int y, int size) {
    Pen p = sc.pen(x, y, size, coin(sc));
    p.line(0, -10, 0, -170, 4, rgb(110, 80, 50));
    // Both sails stop 4 units short of the mast and above the hull, whose rim at -20 also hides
    // the mast's foot at -10.
    p.poly({{4, -166}, {4, -30}, {90, -30}}, Brush::shade(rgb(250, 248, 240)));
    p.poly({{-4, -150}, {-4, -40}, {-70, -40}}, Brush::shade(PixelCanvas::mix(sc.look.accent, rgb(230, 70, 60), 120)));
    p.poly({{0, -180}, {26, -172}, {0, -164}}, Brush::flat(rgb(230, 50, 60)));
    p.poly({{-100, -20}, {110, -20}, {80, 10}, {-80, 10}}, Brush::shade(rgb(120, 70, 40)));
    p.line(-96, -12, 104, -12, 3, rgb(250, 250, 250));
}

void lighthouse(Scene& sc, int x) {
    const int s = sc.s;
    Pen p = sc.pen(x, footY(sc), 100, false);
    p.ellipse(0, 0, s / 6, s / 30, Brush::shade(rgb(130, 125, 120)));
    p.poly({{-s / 14, 0}, {s / 14, 0}, {s / 22, -s * 45 / 100}, {-s / 22, -s * 45 / 100}}, Brush::shade(rgb(245, 245, 245)));
    // Red bands s / 14 tall alternate with white gaps of the same height, narrowing by s / 120 a
    // side as the tower tapers: s = 840 puts them 60 to 120, 180 to 240 and 300 to 360 above the
    // foot.
    for (int k = 0; k < 3; ++k)
        p.poly({{-s / 14 + k * s / 120 + s / 240, -k * s / 7 - s / 14}, {s / 14 - k * s / 120 - s / 240, -k * s / 7 - s / 14},
                {s / 14 - k * s / 120 - s / 100, -k * s / 7 - s / 7}, {-s / 14 + k * s / 120 + s / 100, -k * s / 7 - s / 7}},
               Brush::shade(rgb(210, 40, 50)));
    p.rect(-s / 28, -s * 52 / 100, s / 28, -s * 45 / 100, Brush::vertical(rgb(255, 246, 170), rgb(250, 200, 70)));
    p.poly({{-s / 20, -s * 52 / 100}, {s / 20, -s * 52 / 100}, {0, -s * 58 / 100}}, Brush::shade(rgb(60, 60, 70)));
    const Color32 beam = PixelCanvas::mix(sc.c.get(x, s / 4), rgb(255, 250, 200), 110);
    // fillPolygon takes canvas coordinates, unlike the Pen calls, so local points go through map
    // and sc.s serves as the right edge. The beam widens there to 18 percent of s, from 42 to 60
    // above the foot.
    fillPolygon(sc.c, {p.map({s / 28, -s * 50 / 100}), {sc.s, p.map({0, -s * 60 / 100}).y}, {sc.s, p.map({0, -s * 42 / 100}).y}},
                Brush::flat(beam));
}

void kite(Scene& sc) {
    const int s = sc.s;
    Person w;
    w.skin = skinTone(sc);
    w.hair = hairTone(sc);
    w.hairStyle = coin(sc) ? Person::Hair::Short : Person::Hair::Bun;
    w.top = PixelCanvas::mix(sc.look.accent, rgb(60, 140, 220), 100);
    w.arm = 2;
    const int x = s * 30 / 100;
    person(sc, w, x, 95);
    Pen p = sc.pen(s * 72 / 100, s * 22 / 100, 100, false);
    // The same x, scale and mirror as in the person call above, so that (38, -140) lands on the
    // figure's hand; if one changes without the other, the string comes loose.
    const Pt hand = sc.pen(x, footY(sc), unit(sc, 95), false).map({38, -140});
    strokePolyline(sc.c, Pen::bezier(hand, {hand.x + s / 6, hand.y - s / 10}, {s * 60 / 100, s * 40 / 100}, p.map({0, s / 10}), 20),
                   false, 1, rgb(250, 250, 250));
    const Color32 a = rgb(230, 60, 80), b = rgb(250, 210, 60);
    p.poly({{0, -s / 10}, {s / 14, 0}, {0, 0}}, Brush::shade(a));
    p.poly({{0, -s / 10}, {-s / 14, 0}, {0, 0}}, Brush::shade(b));
    p.poly({{0, s / 10}, {s / 14, 0}, {0, 0}}, Brush::shade(b));
    p.poly({{0, s / 10}, {-s / 14, 0}, {0, 0}}, Brush::shade(a));
    for (int k = 0; k < 4; ++k)
        p.poly({{-s / 60, s / 10 + k * s / 24 + s / 50}, {s / 60, s / 10 + k * s / 24 + s / 80}, {0, s / 10 + k * s / 24}},
               Brush::flat(k % 2 ? a : b), false);
}

void mountain(Scene& sc, int x, int w, int h) {
    Pen p = sc.pen(x, sc.groundY + sc.s / 20, 100, false);
    const Color32 rock = PixelCanvas::mix(sc.look.shade[1], rgb(100, 100, 110), 120);
    // The light colour fills the whole outline, and the darker face is then laid over its right
    // part along the same ridge points, so no gap can open between them.
    p.poly({{-w, 0}, {-w / 6, -h}, {w / 10, -h + h / 10}, {w, 0}}, Brush::flat(PixelCanvas::mix(rock, rgb(255, 255, 255), 50)));
    p.poly({{-w / 6, -h}, {w / 10, -h + h / 10}, {w, 0}, {w / 5, 0}}, Brush::flat(PixelCanvas::mix(rock, rgb(0, 0, 0), 50)), false);
    p.poly({{-w / 6 - w / 5, -h + h * 3 / 10}, {-w / 6, -h}, {w / 10, -h + h / 10}, {w / 5, -h + h * 3 / 10},
            {w / 12, -h + h / 4}, {-w / 12, -h + h * 3 / 8}, {-w / 6, -h + h / 4}},
           Brush::shade(rgb(248, 250, 255)));
    const Pt a = p.map({-w, -h}), b = p.map({w, 0});
    // The two bases must repeat the fill colours of the faces exactly, since the tolerance is only
    // 8. Dark cracks go on the light face and light ones on the dark.
    texturize(sc, a.x, a.y, b.x, b.y, PixelCanvas::mix(rock, rgb(255, 255, 255), 50), 8, sc.s / 40, kBlack);
    texturize(sc, a.x, a.y, b.x, b.y, PixelCanvas::mix(rock, rgb(0, 0, 0), 50), 8, sc.s / 40, kWhite);
}

void stream(Scene& sc) {
    const int s = sc.s;
    const Color32 water = PixelCanvas::mix(sc.look.blue, rgb(80, 160, 220), 80);
    std::vector<Pt> left, right;
    // Seventeen rows from the horizon to the bottom edge. The half width grows from s / 60 to that
    // plus s / 5, so with s = 480 the stream opens from 8 to 104 pixels each side of its winding
    // middle.
    for (int k = 0; k <= 16; ++k) {
        const int y = sc.horizon + (s - sc.horizon) * k / 16;
        const int mid = s / 2 + sin256(k * 12) * s / 6 / 1024, half = s / 60 + s * k / 80;
        left.push_back({mid - half, y});
        right.push_back({mid + half, y});
    }
    std::vector<Pt> shape = left;
    // Adding the right bank in reverse makes one loop, down the left side and up the right; in the
    // same order the outline would cross itself.
    shape.insert(shape.end(), right.rbegin(), right.rend());
    fillPolygon(sc.c, shape, Brush::vertical(PixelCanvas::mix(water, rgb(255, 255, 255), 60), water));
    // Starts at row 2, where the half width is already more than the s / 30 cut off at each end.
    for (int k = 2; k < 16; k += 2)
        strokePolyline(sc.c, {{left[static_cast<std::size_t>(k)].x + s / 30, left[static_cast<std::size_t>(k)].y},
                              {right[static_cast<std::size_t>(k)].x - s / 30, right[static_cast<std::size_t>(k)].y}},
                       false, 1, PixelCanvas::mix(water, rgb(255, 255, 255), 140));
    for (int k = 0; k < 8; ++k) {
        const Pt& edge = (k % 2 ? left : right)[static_cast<std::size_t>(8 + k)];
        Pen p = sc.pen(edge.x, edge.y, 100, false);
        p.ellipse(0, 0, s / 30 + k * 2, s / 50 + k, Brush::shade(rgb(150, 145, 140)));
    }
    // A duck on the water.
    Pen d = sc.pen(right[12].x - s / 8, right[12].y, unit(sc, 40), coin(sc));
    d.ellipse(0, -20, 40, 22, Brush::shade(rgb(250, 250, 245)));
    d.ellipse(30, -50, 16, 16, Brush::shade(rgb(60, 140, 80)));
    d.poly({{42, -50}, {62, -44}, {42, -42}}, Brush::flat(rgb(250, 170, 40)));
    d.ellipse(34, -54, 3, 3, Brush::flat(kBlack), 0, false);
}

void moonAndOwl(Scene& sc, bool owl) {
    const int s = sc.s;
    Pen m = sc.pen(s * 68 / 100, s * 24 / 100, 100, false);
    // The glow is the sky's own colour pulled towards pale yellow, read before the disc is painted
    // and s / 30 larger all round, so a rim of it remains.
    m.ellipse(0, 0, s / 7 + s / 30, s / 7 + s / 30, Brush::flat(PixelCanvas::mix(sc.c.get(s * 68 / 100, s / 10), rgb(255, 250, 210), 50)), 0, false);
    m.ellipse(0, 0, s / 7, s / 7, Brush::shade(rgb(250, 244, 210)));
    for (int k = 0; k < 4; ++k)
        m.ellipse(-s / 20 + k * s / 40, -s / 30 + (k % 2) * s / 20, s / 50 + k, s / 60 + k, Brush::flat(rgb(226, 220, 186)), 0, false);
    // Without the owl the picture is a house with fireflies, and it returns before the branch is
    // reached.
    if (!owl) {
        Pen h = sc.pen(s * 35 / 100, footY(sc), 100, false);
        paintHouse(sc, h, PixelCanvas::mix(sc.look.shade[2], rgb(255, 255, 255), 40), sc.look.shade[1], s * 40 / 100, s * 26 / 100, false);
        for (int k = 0; k < 14; ++k) {  // fireflies
            const int x = sc.rng.range(0, s), y = sc.rng.range(sc.horizon, s);
            sc.c.fillCircle(x, y, s / 128 + 1, PixelCanvas::mix(sc.c.get(x, y), rgb(250, 240, 120), 100));
            sc.c.fillCircle(x, y, s / 256 + 1, rgb(255, 250, 170));
        }
        return;
    }
    Pen b = sc.pen(0, 0, 100, false);
    b.poly({{0, s * 60 / 100}, {s * 40 / 100, s * 56 / 100}, {s * 42 / 100, s * 59 / 100}, {0, s * 64 / 100}},
           Brush::shade(rgb(90, 60, 40)));
    // The owl's origin at 26 and 58 percent lies within the branch, whose upper edge there is near
    // 57.4, so the body rests on the wood.
    Pen o = sc.pen(s * 26 / 100, s * 58 / 100, unit(sc, 60), false);
    const Color32 feather = rgb(150, 110, 70);
    o.ellipse(0, -60, 40, 58, Brush::shade(feather));
    o.ellipse(0, -46, 26, 36, Brush::flat(rgb(220, 200, 160)), 0, false);
    for (int k = 0; k < 6; ++k) o.curve({-14 + (k % 3) * 12, -60 + (k / 3) * 16}, {-10 + (k % 3) * 12, -54 + (k / 3) * 16},
                                        {-6 + (k % 3) * 12, -54 + (k / 3) * 16}, {-2 + (k % 3) * 12, -60 + (k / 3) * 16}, 2, feather);
    o.ellipse(0, -128, 36, 30, Brush::shade(feather));
    o.poly({{-30, -146}, {-22, -170}, {-10, -152}}, Brush::shade(feather));
    o.poly({{30, -146}, {22, -170}, {10, -152}}, Brush::shade(feather));
    for (int side = -1; side <= 1; side += 2) {
        o.ellipse(side * 15, -130, 13, 13, Brush::flat(rgb(250, 240, 200)));
        o.ellipse(side * 15, -130, 7, 7, Brush::flat(rgb(250, 180, 40)), 0, false);
        o.ellipse(side * 15, -130, 3, 3, Brush::flat(kBlack), 0, false);
    }
    o.poly({{-5, -116}, {5, -116}, {0, -104}}, Brush::flat(rgb(240, 160, 40)));
}

void beach(Scene& sc) {
    const int s = sc.s, y = footY(sc);
    Pen u = sc.pen(s * 62 / 100, y, 100, false);
    u.line(0, 0, -s / 30, -s * 32 / 100, 5, rgb(240, 240, 240));
    const Color32 a = rgb(230, 60, 60), b = rgb(250, 250, 250);
    // Four wedges side by side, each 10 percent of s wide, cover -20 to 20 percent and meet at the
    // top of the leaning pole.
    for (int k = 0; k < 4; ++k)
        u.poly({{-s / 30, -s * 32 / 100}, {-s * 20 / 100 + k * s * 10 / 100, -s * 22 / 100},
                {-s * 10 / 100 + k * s * 10 / 100, -s * 22 / 100}},
               Brush::shade(k % 2 ? b : a));
    Pen ball = sc.pen(s * 30 / 100, y, 100, false);
    ball.ellipse(0, -s / 20, s / 20, s / 20, Brush::shade(rgb(250, 250, 250)));
    ball.ellipse(0, -s / 20, s / 20, s / 60, Brush::flat(rgb(60, 120, 220)), 0, false);
    ball.ellipse(0, -s / 20, s / 60, s / 20, Brush::flat(rgb(250, 200, 40)), 0, false);
    Pen c = sc.pen(s * 82 / 100, y + s / 30, 100, false);  // a sandcastle
    const Color32 sand = rgb(226, 196, 130);
    c.rect(-s / 12, -s / 14, s / 12, 0, Brush::shade(sand));
    c.rect(-s / 30, -s / 8, s / 30, -s / 14, Brush::shade(sand));
    c.line(0, -s / 8, 0, -s / 6, 2, c.ink());
    c.poly({{0, -s / 6}, {s / 30, -s / 7 - s / 60}, {0, -s / 7}}, Brush::flat(rgb(230, 50, 60)), false);
    for (int k = 0; k < 6; ++k) {
        Pen sh = sc.pen(sc.rng.range(s / 10, s * 9 / 10), sc.rng.range(y, s - s / 40), 100, false);
        sh.ellipse(0, 0, s / 60 + 2, s / 80 + 2, Brush::shade(k % 2 ? rgb(250, 200, 190) : rgb(250, 240, 220)));
    }
}

void mesas(Scene& sc) {
    const int s = sc.s;
    for (int k = 0; k < 3; ++k) {
        const int w = s * (k == 1 ? 20 : 12) / 100, h = s * (k == 1 ? 34 : 24) / 100;
        Pen p = sc.pen(s * (18 + 32 * k) / 100, sc.groundY + s / 10, 100, false);
        const Color32 rock = PixelCanvas::mix(rgb(200, 90, 50), sc.look.warm, 70);
        p.poly({{-w - w / 3, 0}, {-w, -h}, {w, -h}, {w + w / 3, 0}}, Brush::flat(rock));
        p.poly({{w / 3, -h}, {w, -h}, {w + w / 3, 0}, {w / 2, 0}}, Brush::flat(PixelCanvas::mix(rock, kBlack, 60)), false);
        for (int b = 1; b < 5; ++b) {
            const int y = -h + b * h / 5;
            // The sides spread by w / 3 over the full height, so at b fifths down they are w * b /
            // 15 further out; with w = 60 and b = 3 the line reaches 72 on each side.
            p.line(-w - w * b / 15, y, w + w * b / 15, y, 2, PixelCanvas::mix(rock, rgb(250, 220, 180), 80));
        }
    }
    palm(sc, s * 86 / 100, footY(sc) + s / 20, s * 22 / 100, true);
}

void waterfall(Scene& sc) {
    const int s = sc.s;
    const Color32 rock = PixelCanvas::mix(sc.look.shade[1], rgb(110, 100, 95), 130);
    // The fall runs between 40 and 60 percent of the width, from the cliff tops down to pool, the
    // water level that cliffs, streaks, foam and ledges all share.
    const int top = s * 22 / 100, lip = s * 40 / 100, right = s * 60 / 100, pool = footY(sc) - s / 12;
    fillPolygon(sc.c, {{0, top}, {lip, top + s / 30}, {lip, pool}, {0, pool}}, Brush::shade(rock));
    fillPolygon(sc.c, {{right, top + s / 20}, {s, top}, {s, pool}, {right, pool}}, Brush::shade(rock));
    const Color32 water = PixelCanvas::mix(sc.look.blue, rgb(120, 190, 240), 100);
    sc.c.fillRect(lip, top + s / 40, right, pool, water);
    for (int x = lip + 4; x < right; x += s / 40)
        sc.c.fillRect(x, top + s / 30 + (x * 7) % (s / 10), x + 2, pool, PixelCanvas::mix(water, rgb(255, 255, 255), 150));
    sc.c.fillEllipse(s / 2, pool, s * 32 / 100, s / 18, water);
    for (int k = 0; k < 14; ++k)
        sc.c.fillCircle(lip + (k * 37) % (right - lip), pool - (k * 13) % (s / 30), s / 50 + (k % 3) * 2,
                        PixelCanvas::mix(water, rgb(255, 255, 255), 200));
    for (int y = top + s / 14; y < pool; y += s / 16) {  // ledges on the rock
        strokePolyline(sc.c, {{0, y}, {lip / 2, y + s / 80}, {lip - 4, y}}, false, 1, PixelCanvas::mix(rock, kBlack, 80));
        strokePolyline(sc.c, {{right + 4, y + s / 40}, {(right + s) / 2, y + s / 60}, {s, y + s / 40}}, false, 1,
                       PixelCanvas::mix(rock, kBlack, 80));
    }
    // The shaded brush gives the rock many tones, so one base would match only a part of it. Six
    // passes take their bases along the diagonal, at 0, 40 and so on to 200 of 256, and the
    // tolerance of 30 keeps each pass to nearby tones.
    for (int k = 0; k < 6; ++k)
        texturize(sc, 0, top, s, pool, Brush::shade(rock).at(k * 40 * s / 256, top + k * 40 * (pool - top) / 256, 0, top, s, pool - top),
                  30, s / 36, kBlack);
    // Pines stand on the cliff tops and come after the texturing, so no cracks are drawn over
    // them.
    for (const int x : {s * 12 / 100, s * 86 / 100}) {
        Pen t = sc.pen(x, top + s / 60, 100, false);
        paintTree(sc, t, PixelCanvas::mix(sc.look.green, rgb(50, 130, 60), 120), s / 5, true);
    }
}

void bridge(Scene& sc) {
    const int s = sc.s;
    const Color32 rock = PixelCanvas::mix(sc.look.shade[1], rgb(140, 110, 90), 120);
    // The cliffs' inner edges, the rope ends and the posts all take their height from deck, so the
    // bridge is moved up or down here.
    const int deck = s * 46 / 100;
    fillPolygon(sc.c, {{0, deck - s / 20}, {s * 30 / 100, deck}, {s * 24 / 100, s}, {0, s}}, Brush::shade(rock));
    fillPolygon(sc.c, {{s * 70 / 100, deck}, {s, deck - s / 16}, {s, s}, {s * 76 / 100, s}}, Brush::shade(rock));
    for (int y = deck; y < s; y += s / 24) {  // strata in the rock
        strokePolyline(sc.c, {{0, y}, {s / 10, y + s / 60}, {s * 26 / 100 - (y - deck) / 12, y}}, false, 1, PixelCanvas::mix(rock, kBlack, 70));
        strokePolyline(sc.c, {{s * 74 / 100 + (y - deck) / 12, y + s / 50}, {s * 88 / 100, y}, {s, y + s / 60}}, false, 1,
                       PixelCanvas::mix(rock, kBlack, 70));
    }
    // Both control points hang s / 10 below the ends, which makes the rope sag by three quarters
    // of that in the middle, 7.5 percent of s.
    std::vector<Pt> rope = Pen::bezier({s * 30 / 100, deck}, {s * 42 / 100, deck + s / 10}, {s * 58 / 100, deck + s / 10},
                                       {s * 70 / 100, deck}, 24);
    for (std::size_t k = 0; k < rope.size(); ++k) {
        Pen plank = sc.pen(rope[k].x, rope[k].y, 100, false);
        plank.rect(-s / 90, 0, s / 90, s / 45, Brush::shade(rgb(170, 116, 66)));
        // Every third point gets a hanger; its length s / 14 is the same as the lift of the upper
        // rope below, and the two must stay equal for them to meet.
        if (k % 3 == 0) strokePolyline(sc.c, {rope[k], {rope[k].x, rope[k].y - s / 14}}, false, 1, rgb(90, 60, 36));
    }
    std::vector<Pt> upper = rope;
    for (Pt& q : upper) q.y -= s / 14;
    strokePolyline(sc.c, upper, false, 2, rgb(90, 60, 36));
    strokePolyline(sc.c, rope, false, 1, rgb(90, 60, 36));
    for (const int x : {s * 30 / 100, s * 70 / 100}) {  // posts
        Pen post = sc.pen(x, deck, 100, false);
        post.rect(-s / 70, -s / 10, s / 70, s / 40, Brush::shade(rgb(120, 80, 46)));
    }
}

}  // namespace

// Names are tested from the top, and the first match paints and returns true. Several painters
// read colours back from the canvas, so the backdrop has to be there beforehand, and within a
// branch the order of calls decides what stands in front.
bool paintSubject(std::string_view name, Scene& sc) {
    const int s = sc.s;
    if (starts(name, "araba") || name == "yol" || name == "vadi_yol") {
        const Color32 bodies[] = {rgb(210, 40, 50), rgb(40, 100, 200), rgb(250, 190, 40), rgb(60, 160, 90)};
        // A road under it.
        const int y = footY(sc);
        sc.c.fillRect(0, y - s / 18, s, y + s / 30, rgb(90, 90, 96));
        for (int x = sc.rng.range(0, s / 10); x < s; x += s / 6) sc.c.fillRect(x, y - s / 80, x + s / 12, y, rgb(240, 240, 230));
        Pen p = sc.pen(s / 2, y, unit(sc, 150), coin(sc));
        // A 2 anywhere in the name forces the sporty body, and the coin is then not tossed;
        // otherwise chance decides.
        paintCar(sc, p, PixelCanvas::mix(bodies[sc.rng.range(0, 4)], sc.look.accent, 70), has(name, "2") || coin(sc));
        return true;
    }
    // The painters return nothing, so the comma operator runs the call and then yields true; the
    // same form is used for many names below.
    if (name == "trenyolu") return train(sc), true;
    if (starts(name, "denizalti")) return submarine(sc), true;
    if (name == "balikci") return boatWithFisher(sc), true;
    if (name == "uzay_araci") return spaceScene(sc, false, true, false), true;
    if (name == "astronot") return spaceScene(sc, true, false, false), true;
    if (name == "goktasi") return spaceScene(sc, false, false, true), true;
    if (starts(name, "gezegen") || name == "uzay" || name == "pa_space") return spaceScene(sc, false, coin(sc), false), true;

    if (name == "sari_kedi") return cat(sc, rgb(245, 176, 60), false), true;
    if (name == "siyah_kedi") return cat(sc, rgb(34, 32, 38), true), true;
    if (name == "fox") {
        Beast b;
        b.body = rgb(226, 110, 36);
        b.belly = b.muzzle = rgb(250, 240, 225);
        b.ears = Beast::Ears::Pointy;
        b.tail = Beast::Tail::Bushy;
        b.bodyLen = 120;
        b.bodyH = 44;
        b.legLen = 36;
        b.legW = 10;
        b.hoof = rgb(50, 36, 30);
        b.paws = true;
        b.snout = 22;
        b.neck = 10;
        b.whiskers = false;
        return beastScene(sc, b, 140), true;
    }
    // Both names need the tiger, so it is built first; tiger alone then goes through beastScene,
    // and the other name carries on to add a bull.
    if (name == "tiger" || name == "boga_kaplan") {
        Beast t;
        t.body = rgb(236, 134, 36);
        t.belly = t.muzzle = rgb(250, 240, 225);
        t.stripes = true;
        t.mark = rgb(30, 24, 20);
        t.ears = Beast::Ears::Round;
        t.tail = Beast::Tail::Thin;
        t.bodyLen = 140;
        t.bodyH = 52;
        t.legLen = 38;
        t.headR = 30;
        t.snout = 8;
        t.whiskers = true;
        t.hoof = t.body;
        t.paws = true;
        if (name == "tiger") return beastScene(sc, t, 135), true;
        Beast bull;
        bull.body = rgb(90, 56, 40);
        bull.belly = bull.muzzle = rgb(190, 150, 120);
        bull.ears = Beast::Ears::Horns;
        bull.tail = Beast::Tail::Thin;
        bull.bodyLen = 150;
        bull.bodyH = 70;
        bull.legLen = 40;
        bull.legW = 16;
        bull.headR = 30;
        bull.snout = 16;
        bull.nose = rgb(200, 150, 140);
        // beastScene places a single animal near the middle, so this pair is placed by hand with
        // opposite mirror flags. Pose and head tilt are left as Beast sets them, and no random
        // numbers are drawn for them.
        Pen a = sc.pen(s * 27 / 100, footY(sc) - s / 40, unit(sc, 112), false);
        paintBeast(a, bull);
        Pen b = sc.pen(s * 74 / 100, footY(sc) + s / 30, unit(sc, 112), true);
        paintBeast(b, t);
        return true;
    }
    if (name == "geyik") {
        Beast b;
        b.body = rgb(170, 110, 60);
        b.belly = b.muzzle = rgb(235, 215, 185);
        b.ears = Beast::Ears::Antlers;
        b.tail = Beast::Tail::Stub;
        b.neck = 30;
        b.neckX = 12;
        b.legLen = 66;
        b.legW = 10;
        b.spots = true;
        b.mark = rgb(240, 225, 200);
        return beastScene(sc, b, 125), true;
    }
    if (name == "hipopotam") {
        Beast b;
        b.body = rgb(150, 130, 170);
        b.belly = b.muzzle = rgb(220, 170, 180);
        b.ears = Beast::Ears::Round;
        b.tail = Beast::Tail::Stub;
        b.bodyLen = 170;
        b.bodyH = 80;
        b.legLen = 26;
        b.legW = 22;
        b.headR = 34;
        b.snout = 30;
        b.hoof = rgb(110, 90, 120);
        b.nose = rgb(100, 70, 90);
        return beastScene(sc, b, 120), true;
    }
    if (starts(name, "dinazor")) {
        Beast b;
        // dinazor alone is green, and other names with that start are brown; belly and spots are
        // mixed from whichever was chosen, so the body colour has to be set first.
        b.body = name == "dinazor" ? rgb(90, 160, 80) : rgb(200, 120, 60);
        b.belly = b.muzzle = PixelCanvas::mix(b.body, rgb(250, 240, 190), 140);
        b.ears = Beast::Ears::None;
        b.tail = Beast::Tail::Thick;
        b.spots = true;
        b.plates = name == "dinazor2";
        b.mark = PixelCanvas::mix(b.body, kBlack, 70);
        b.bodyLen = 140;
        b.bodyH = 70;
        b.legLen = 40;
        b.legW = 20;
        b.neck = 90;
        b.neckX = 40;
        b.headR = 22;
        b.snout = 18;
        b.hoof = b.body;
        b.paws = true;
        // A volcano far off.
        Pen v = sc.pen(s * 80 / 100, sc.horizon + s / 20, 100, false);
        // The volcano is painted before beastScene so that it stays behind the animal; its foot is
        // just below the horizon.
        v.poly({{-s / 5, 0}, {-s / 20, -s / 4}, {s / 20, -s / 4}, {s / 5, 0}}, Brush::shade(rgb(110, 90, 80)));
        v.poly({{-s / 20, -s / 4}, {s / 20, -s / 4}, {s / 40, -s / 5}, {0, -s / 6}, {-s / 30, -s / 5}}, Brush::flat(rgb(240, 90, 30)), false);
        for (int k = 0; k < 3; ++k) v.ellipse(k * s / 30, -s / 4 - s / 20 - k * s / 16, s / 24 + k * s / 60, s / 30, Brush::shade(rgb(150, 140, 140)), 0, false);
        return beastScene(sc, b, 115), true;
    }
    if (name == "lemur") {
        Beast b;
        b.body = rgb(150, 150, 160);
        b.belly = b.muzzle = rgb(240, 240, 240);
        b.ears = Beast::Ears::Round;
        b.tail = Beast::Tail::Ringed;
        b.eye = rgb(250, 170, 40);
        b.paws = true;
        b.hoof = b.body;
        b.legW = 10;
        b.bodyLen = 100;
        b.bodyH = 44;
        b.snout = 14;
        // Overrides the light muzzle set together with the belly above, so it must stay after that
        // line.
        b.muzzle = rgb(40, 40, 44);
        Pen t = sc.pen(s * 16 / 100, footY(sc), 100, false);
        // Comes before beastScene both for depth and for chance: a leafy tree takes a random
        // number, and swapping the two could change the lemur's pose.
        paintTree(sc, t, PixelCanvas::mix(sc.look.green, rgb(60, 140, 60), 140), s * 60 / 100, false);
        return beastScene(sc, b, 140), true;
    }

    if (name == "cadi" || starts(name, "pa_wed") || starts(name, "wed")) {
        Person w;
        // cadi and the wed names share one figure; the fields that differ are chosen by comparing
        // with cadi, so a new name with either wed prefix gets the second look.
        w.skin = name == "cadi" ? rgb(170, 210, 150) : rgb(240, 225, 215);
        w.hair = name == "cadi" ? rgb(90, 40, 110) : rgb(24, 20, 26);
        w.hairStyle = name == "cadi" ? Person::Hair::Long : Person::Hair::Braids;
        w.top = w.bottom = name == "cadi" ? rgb(60, 40, 80) : rgb(30, 28, 34);
        w.dress = true;
        w.collar = name != "cadi";
        w.smile = name == "cadi";
        w.hat = name == "cadi" ? Person::Hat::Witch : Person::Hat::None;
        w.hatColor = rgb(50, 30, 70);
        w.propColor = rgb(240, 140, 40);
        // The coin is tossed only when the name is not cadi; a flower then gets the dark colour
        // set below in place of orange.
        w.prop = name == "cadi" ? Person::Prop::Broom : (coin(sc) ? Person::Prop::Flower : Person::Prop::None);
        if (w.prop == Person::Prop::Flower) w.propColor = rgb(40, 30, 40);
        if (name == "wed2") {
            Pen tr = sc.pen(s * 75 / 100, footY(sc), 100, false);
            const Color32 bark = rgb(70, 56, 60);
            tr.line(0, 0, 0, -s * 45 / 100, 14, bark);
            for (int k = 0; k < 5; ++k) {
                const int y = -s * (20 + 5 * k) / 100, side = k % 2 ? 1 : -1;
                tr.line(0, y, side * s * (10 + k) / 100, y - s / 10, 6, bark);
                tr.line(side * s * (6 + k) / 100, y - s / 16, side * s * (8 + k) / 100, y - s / 6, 3, bark);
            }
            for (int k = 0; k < 5; ++k) {  // bats
                Pen bat = sc.pen(sc.rng.range(s / 10, s * 9 / 10), sc.rng.range(s / 10, s * 35 / 100), unit(sc, 30), false);
                bat.poly({{0, 0}, {-30, -14}, {-50, 6}, {-36, 2}, {-26, 12}, {-14, 4}, {0, 12}, {14, 4}, {26, 12}, {36, 2}, {50, 6},
                          {30, -14}},
                         Brush::flat(rgb(40, 34, 44)));
            }
        } else if (name != "cadi") {
            Pen hh = sc.pen(s * 50 / 100, footY(sc), 100, false);
            paintHouse(sc, hh, rgb(150, 140, 170), rgb(70, 60, 90), s * 50 / 100, s * 32 / 100, false);
        } else {
            pumpkins(sc);
        }
        person(sc, w, s * (coin(sc) ? 40 : 60) / 100, 125);
        if (name == "cadi") {
            Pen c = sc.pen(s * 80 / 100, footY(sc) + s / 24, unit(sc, 50), true);
            Beast b = Beast::cat(rgb(34, 32, 38));
            b.eye = rgb(250, 210, 60);
            paintBeast(c, b);
        }
        return true;
    }
    if (name == "kiz" || name == "bahcedeki_kiz" || name == "arkeoloji" || name == "sari_insanlar") {
        // A count of 3 also switches sizes, positions and hair choices further down, not just the
        // number of figures.
        const int count = name == "sari_insanlar" ? 3 : 1;
        if (name == "bahcedeki_kiz") flowers(sc, 5, 50, rgb(240, 100, 140));
        if (name == "arkeoloji") {  // a dig with bones and a pot
            Pen d = sc.pen(s * 70 / 100, footY(sc) + s / 40, 100, false);
            d.ellipse(0, 0, s / 5, s / 20, Brush::flat(rgb(130, 90, 60)));
            d.line(-s / 12, 0, s / 20, -s / 60, 8, rgb(245, 240, 225));
            d.ellipse(-s / 12, 0, s / 60, s / 60, Brush::flat(rgb(245, 240, 225)));
            d.ellipse(s / 20, -s / 60, s / 60, s / 60, Brush::flat(rgb(245, 240, 225)));
            d.blob({{s / 8, -s / 30}, {s / 7, -s / 12}, {s / 6, -s / 12}, {s / 5, -s / 30}, {s / 6, 0}, {s / 7, 0}},
                   Brush::shade(rgb(190, 100, 60)));
        }
        for (int k = 0; k < count; ++k) {
            Person w;
            w.skin = name == "sari_insanlar" ? rgb(250, 214, 60) : skinTone(sc);
            w.hair = hairTone(sc);
            constexpr Person::Hair styles[] = {Person::Hair::Long, Person::Hair::Braids, Person::Hair::Bun,
                                               Person::Hair::Short};
            constexpr Person::Prop props[] = {Person::Prop::Flower, Person::Prop::Balloon, Person::Prop::None};
            // Short comes last in the table so that single figures, which draw from the first
            // three styles, do not get it; a group draws from all four, and arkeoloji is always
            // short.
            w.hairStyle = name == "arkeoloji" ? Person::Hair::Short : styles[sc.rng.range(0, count == 1 ? 3 : 4)];
            w.top = PixelCanvas::mix(sc.look.accent, rgb(230, 90, 130), sc.rng.range(40, 160));
            w.bottom = rgb(60, 80, 140);
            w.dress = name != "arkeoloji" && coin(sc);
            w.hat = name == "arkeoloji" ? Person::Hat::Fisher : (w.hairStyle == Person::Hair::Long ? Person::Hat::Bow : Person::Hat::None);
            w.hatColor = name == "arkeoloji" ? rgb(200, 170, 110) : rgb(230, 60, 90);
            w.prop = name == "arkeoloji" ? Person::Prop::Shovel : props[sc.rng.range(0, 3)];
            w.propColor = PixelCanvas::mix(sc.look.warm, rgb(240, 60, 80), 100);
            w.arm = sc.rng.range(0, 3);
            const int x = count == 1 ? s * (name == "arkeoloji" ? 35 : 50) / 100 : s * (22 + 28 * k) / 100;
            person(sc, w, x, count == 1 ? 130 : 95);
        }
        return true;
    }

    if (starts(name, "christmas")) {
        // The word christmas fills indexes 0 to 8, so index 9 is the character after it. Only that
        // one is read, and a name that stops there counts as 1.
        const char n = name.size() > 9 ? name[9] : '1';
        switch (n) {
            case '1': christmasTree(sc, s / 2, 130); gifts(sc, s * 78 / 100, 60); break;
            case '2': snowman(sc, s / 2, 110); trees(sc, 2, true, s * 22 / 100); break;
            case '3': gifts(sc, s / 2, 120); break;
            case '4': reindeer(sc); break;
            case '5': {
                Pen h = sc.pen(s / 2, footY(sc), 100, false);
                paintHouse(sc, h, rgb(180, 110, 60), rgb(240, 240, 250), s * 44 / 100, s * 30 / 100, false);
                snowman(sc, s * 85 / 100, 60);
                christmasTree(sc, s * 14 / 100, 70);
                break;
            }
            default: santa(sc); christmasTree(sc, s * 80 / 100, 80); break;
        }
        return true;
    }
    if (name == "yilbasi") return fireworks(sc), christmasTree(sc, s / 2, 120), true;
    if (name == "pa_valentine") return hearts(sc), true;
    if (name == "bal_kabagi") return pumpkins(sc), true;

    if (name == "ev" || name == "ev2" || name == "ev3") return bigHouse(sc), true;
    // The comparison counts as 0 or 1, so evler2 has four houses and the rest three.
    if (starts(name, "evler") || name == "neon_evler") return houses(sc, 3 + (name == "evler2"), false), true;
    if (name == "col_evleri") {
        houses(sc, 3, true);
        palm(sc, s * 6 / 100, footY(sc) + s / 20, s * 36 / 100, false);
        palm(sc, s * 94 / 100, footY(sc) + s / 16, s * 30 / 100, true);
        return true;
    }
    if (name == "kirmizi_kule") {
        Pen p = sc.pen(s / 2, footY(sc), 100, false);
        const Color32 red = rgb(200, 40, 50);
        p.poly({{-s / 10, 0}, {s / 10, 0}, {s / 16, -s / 2}, {-s / 16, -s / 2}}, Brush::shade(red));
        // Bands lose s / 100 of half width for each s / 8 of height, close to the taper of the
        // tower, which goes from s / 10 to s / 16 over s / 2.
        for (int k = 1; k < 4; ++k) p.rect(-s / 10 + k * s / 100, -k * s / 8, s / 10 - k * s / 100, -k * s / 8 + s / 40, Brush::flat(kWhite));
        p.rect(-s / 14, -s / 2 - s / 14, s / 14, -s / 2, Brush::vertical(rgb(255, 240, 160), rgb(250, 200, 80)));
        p.poly({{-s / 11, -s / 2 - s / 14}, {s / 11, -s / 2 - s / 14}, {0, -s / 2 - s / 7}}, Brush::shade(red));
        p.rect(-s / 40, -s / 12, s / 40, 0, Brush::shade(rgb(100, 60, 40)));
        return true;
    }
    if (name == "pa_castle" || name == "fantastik") return castle(sc, name == "fantastik" ? rgb(210, 180, 230) : rgb(170, 165, 160)), true;
    if (name == "piramit") return pyramids(sc), true;
    if (name == "yel_degirmeni") return windmill(sc), true;
    if (name == "oda") return room(sc), true;
    if (name == "kamp") return tent(sc), trees(sc, 2, true, s * 25 / 100), true;

    if (name == "buyuk_agac") {
        Pen p = sc.pen(s / 2, footY(sc), 100, false);
        paintTree(sc, p, PixelCanvas::mix(sc.look.green, rgb(70, 150, 60), 100), s * 75 / 100, false);
        // The ropes begin at 45 percent of s, inside the leaf crown of a tree 75 percent tall, and
        // are painted over it, so the swing hangs from the leaves.
        p.line(s / 12, -s * 45 / 100, s / 12, -s / 10, 2, rgb(120, 90, 60));  // a swing
        p.line(s / 5, -s * 45 / 100, s / 5, -s / 10, 2, rgb(120, 90, 60));
        p.rect(s / 14, -s / 10, s / 5 + s / 60, -s / 10 + s / 50, Brush::shade(rgb(160, 110, 60)));
        return true;
    }
    if (name == "kaktus") return cacti(sc), true;
    if (name == "kirmizi_cicek" || name == "kirmizi") {
        flowers(sc, name == "kirmizi" ? 5 : 3, name == "kirmizi" ? 90 : 150, rgb(220, 30, 50));
        return true;
    }
    if (name == "mantarlar" || name == "mushrooms") {
        for (int k = 0; k < 5; ++k) {
            Pen p = sc.pen(s * (12 + 19 * k) / 100, footY(sc) + sc.rng.range(-s / 30, s / 30), 100, coin(sc));
            paintMushroom(p, PixelCanvas::mix(rgb(210, 40, 40), sc.look.accent, sc.rng.range(0, 90)), s * sc.rng.range(10, 22) / 100);
        }
        return true;
    }
    if (name == "misir") return corn(sc), true;
    if (name == "cayir" || name == "pa_spring") {
        flowers(sc, 7, 45, name == "cayir" ? rgb(250, 210, 60) : rgb(240, 150, 190));
        if (name == "pa_spring") {
            Pen p = sc.pen(s * 30 / 100, footY(sc) - s / 12, 100, false);
            paintTree(sc, p, rgb(245, 180, 210), s * 55 / 100, false);
        }
        return true;
    }
    if (name == "rainforest") {
        trees(sc, 3, false, s * 60 / 100);
        for (int k = 0; k < 6; ++k) {
            Pen p = sc.pen(sc.rng.range(0, s), footY(sc) + s / 20, 100, coin(sc));
            const int h = s * sc.rng.range(16, 30) / 100;
            p.blob({{0, 0}, {-h / 3, -h / 3}, {-h / 6, -h}, {0, -h}, {h / 6, -h}, {h / 3, -h / 3}}, Brush::shade(rgb(40, 140, 70)));
            p.line(0, 0, 0, -h, 2, rgb(30, 90, 40));
        }
        // A parrot on a branch.
        Pen q = sc.pen(s * 70 / 100, s * 40 / 100, unit(sc, 50), false);
        q.ellipse(0, 0, 22, 40, Brush::shade(rgb(220, 40, 40)));
        q.ellipse(0, -48, 18, 18, Brush::shade(rgb(220, 40, 40)));
        q.poly({{14, -52}, {30, -42}, {14, -36}}, Brush::flat(rgb(250, 210, 60)));
        q.ellipse(4, -52, 4, 4, Brush::flat(kWhite), 0, false);
        q.ellipse(-8, 8, 14, 30, Brush::shade(rgb(40, 100, 220)), 10);
        q.poly({{-6, 36}, {6, 36}, {0, 90}}, Brush::shade(rgb(40, 100, 220)));
        return true;
    }
    if (name == "seker") {
        for (int k = 0; k < 4; ++k) {
            Pen p = sc.pen(s * (16 + 22 * k) / 100, footY(sc), 100, false);
            const int h = s * sc.rng.range(34, 50) / 100, r = s / 12;
            p.line(0, 0, 0, -h, 6, rgb(250, 250, 250));
            const Color32 c = k % 2 ? rgb(240, 90, 150) : PixelCanvas::mix(sc.look.accent, rgb(120, 220, 220), 100);
            p.ellipse(0, -h, r, r, Brush::shade(c));
            // Eight white arms make the swirl. Dividing by 2048 instead of 1024 puts the first
            // control point at half the radius; the end lies on the rim 30 steps, about 42
            // degrees, further round, which bends the arm.
            for (int a = 0; a < 256; a += 32)
                p.curve({0, -h}, {r * cos256(a) / 2048, -h + r * sin256(a) / 2048}, {r * cos256(a + 20) / 1024, -h + r * sin256(a + 20) / 1024},
                        {r * cos256(a + 30) / 1024, -h + r * sin256(a + 30) / 1024}, 3, rgb(255, 255, 255));
        }
        return true;
    }
    if (name == "bulutlar") {
        for (int k = 0; k < 3; ++k) {
            Pen c = sc.pen(s * (20 + 30 * k) / 100, s * (30 + 12 * (k % 2)) / 100, unit(sc, 60), false);
            // Changes the ink of this pen only; each cloud makes a new pen, so it has to be set
            // every time round.
            c.setInk(rgb(150, 170, 200));
            c.ellipse(0, 14, 100, 18, Brush::flat(rgb(226, 232, 244)));
            for (int b = 0; b < 5; ++b)
                c.ellipse(-60 + b * 30, -(b % 2) * 20 - (b == 2) * 20, 40, 32, Brush::shade(rgb(252, 252, 255)));
            c.ellipse(0, 14, 96, 14, Brush::flat(rgb(236, 240, 250)), 0, false);
        }
        return balloon(sc, s * 62 / 100, s * 20 / 100, unit(sc, 60)), true;
    }
    if (name == "dag") return mountain(sc, s / 2, s * 45 / 100, s * 45 / 100), trees(sc, 4, true, s * 20 / 100), true;
    if (name == "dere") return stream(sc), true;
    if (name == "gece") return moonAndOwl(sc, true), true;
    if (name == "gece2") return moonAndOwl(sc, false), true;
    if (name == "gunbatimi") {
        Pen sun = sc.pen(s / 2, sc.horizon, 100, false);
        sun.ellipse(0, 0, s / 4, s / 4, Brush::vertical(rgb(255, 230, 120), rgb(250, 110, 60)), 0, false);
        // Strips of sky colour, sampled near the top edge, cut across the sun above the horizon.
        // They get thicker upwards: with s = 400 they lie 10, 20, 30 and 40 pixels up and are 1,
        // 2, 3 and 4 high.
        for (int k = 1; k < 5; ++k) sc.c.fillRect(s / 4, sc.horizon - k * s / 40, s * 3 / 4, sc.horizon - k * s / 40 + k, sc.c.get(s / 2, s / 20));
        palm(sc, s * 14 / 100, footY(sc), s * 42 / 100, false);
        palm(sc, s * 88 / 100, footY(sc) + s / 30, s * 34 / 100, true);
        return true;
    }
    if (name == "kumsal") return beach(sc), palm(sc, s * 10 / 100, footY(sc), s * 40 / 100, false), true;
    if (name == "pa_canyon") return mesas(sc), true;
    if (name == "pa_karela") {
        Pen h = sc.pen(s * 60 / 100, sc.groundY + s / 14, 100, false);
        paintHouse(sc, h, rgb(170, 60, 50), rgb(70, 60, 60), s * 26 / 100, s * 16 / 100, false);
        trees(sc, 5, true, s * 24 / 100);
        return sailboat(sc, s * 25 / 100, footY(sc) + s / 20, unit(sc, 50)), true;
    }
    if (starts(name, "pa_selale")) return waterfall(sc), true;
    if (name == "vadi_gecit") return bridge(sc), true;
    if (starts(name, "pa_yeni")) {
        // pa_yeni is seven characters, so index 7 is the digit after it; without one, 1 is
        // assumed, and a character with no case of its own gets the big house.
        switch (name.size() > 7 ? name[7] : '1') {
            case '1': balloon(sc, s / 2, s * 28 / 100, unit(sc, 70)); break;
            case '2': sailboat(sc, s / 2, footY(sc), unit(sc, 90)); break;
            case '3': lighthouse(sc, s * 40 / 100); break;
            case '4': kite(sc); break;
            case '5': windmill(sc); break;
            case '6': mountain(sc, s / 2, s * 45 / 100, s * 40 / 100); balloon(sc, s * 78 / 100, s * 22 / 100, unit(sc, 40)); break;
            case '7': tent(sc); break;
            case '8': bridge(sc); break;
            default: bigHouse(sc); break;
        }
        return true;
    }
    // No name matched: nothing has been painted and no random number used, so the caller can still
    // paint something else from the same state.
    return false;
}

}  // namespace pel
