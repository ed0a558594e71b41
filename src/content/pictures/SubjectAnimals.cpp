/*
 * Builds a side-on animal from the measurements, colours and options in a Beast. Heights are
 * negative above the ground line at y = 0, and the parts hang from a few derived anchors (body
 * centre, half length, head centre), so one changed measurement moves everything attached to it.
 * Painting runs from back to front: far legs and tail, body and markings, near legs, neck, head
 * and face. Later shapes hide the joints of earlier ones, so the order of the steps matters.
 * Beast::cat fills in a description for paintBeast to draw.
 */
#include "content/pictures/Subjects.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace pel {

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// t is in 256ths: the default 80 takes a channel of 200 down to (200 * 176 + 128) >> 8 = 138.
Color32 darker(Color32 c, int t = 80) { return PixelCanvas::mix(c, kBlack, t); }
Color32 lighter(Color32 c, int t = 80) { return PixelCanvas::mix(c, kWhite, t); }

}  // namespace

// A four-legged animal standing side on, facing right (the pen mirrors it), feet at the origin.
void paintBeast(Pen& p, const Beast& b) {
    // Puts the underside of the body at the top of the legs. For the cat, legLen 32 and bodyH 48
    // give a centre of -56 and a body from -80 to -32.
    const int bodyY = -b.legLen - b.bodyH / 2;
    const int half = b.bodyLen / 2;
    const Color32 far = darker(b.body, 60);
    const int legX[] = {-half + b.legW, half - b.legW - 4};

    // Far legs and the tail behind the body.
    const auto leg = [&](int lx, const Brush& brush, int bottom) {
        // Thick at the body, a little narrower at the foot, the knee just off straight.
        const int w = b.legW, knee = (bodyY + bottom) / 2;
        // The top edge lies inside the body, so no gap opens at the hip. The leg narrows from legW
        // + 2 there to legW - 3 at the foot, so legW has to stay above 3.
        p.poly({{lx - 1, bodyY + 4}, {lx + w + 1, bodyY + 4}, {lx + w, knee}, {lx + w - 1, bottom}, {lx + 2, bottom}, {lx + 1, knee}},
               brush);
    };
    for (int lx : legX) {
        // Shifted sideways to show beside the near leg, and ended 4 units above the ground line so
        // that it looks further away.
        leg(lx + b.legW + 4, Brush::flat(far), -4);
        if (b.paws) p.ellipse(lx + b.legW * 3 / 2 + 6, -6, b.legW * 2 / 3 + 2, 6, Brush::flat(far));
    }
    // The root is 6 units in from the rear end, where the body painted later covers it.
    const int tailX = -half + 6, tailY = bodyY - b.bodyH / 4;
    switch (b.tail) {
        case Beast::Tail::Bushy:
            p.blob({{tailX, tailY}, {tailX - 40, tailY - 10}, {tailX - 70, tailY + 10}, {tailX - 75, tailY + 35},
                    {tailX - 50, tailY + 40}, {tailX - 20, tailY + 20}},
                   Brush::shade(b.body));
            p.ellipse(tailX - 68, tailY + 30, 12, 9, Brush::flat(b.belly), 0, false);
            break;
        case Beast::Tail::Thin:
            // pose moves only the far half of the curve, 10 units a step; a positive value lowers
            // the tip and a negative one raises it.
            p.curve({tailX, tailY}, {tailX - 30, tailY - 10}, {tailX - 40, tailY - 50 + b.pose * 10},
                    {tailX - 20, tailY - 70 + b.pose * 10}, 9, darker(b.body, 30));
            break;
        case Beast::Tail::Ringed:
            // Rings down a tail that curls up over the back.
            {
                const std::vector<Pt> spine = Pen::bezier({tailX + 4, tailY}, {tailX - 50, tailY + 14}, {tailX - 64, tailY - 46},
                                                          {tailX - 36, tailY - 86}, 14);
                // Overlapping discs along the curve make the tail. Even ones take the belly
                // colour, so the root starts light.
                for (std::size_t k = 0; k < spine.size(); ++k)
                    p.ellipse(spine[k].x, spine[k].y, 8, 8, Brush::flat(k % 2 ? rgb(30, 30, 34) : b.belly), 0, false);
            }
            break;
        case Beast::Tail::Thick:
            // The far end is placed from the ground rather than from the body, so the tail reaches
            // down to -10 however long the legs are.
            p.poly({{tailX + 10, tailY - 15}, {tailX - 80, b.legLen / 3 - 30}, {tailX - 95, -10}, {tailX + 10, tailY + 25}},
                   Brush::shade(b.body));
            break;
        case Beast::Tail::Stub:
            p.curve({tailX, tailY}, {tailX - 12, tailY + 4}, {tailX - 16, tailY + 16}, {tailX - 14, tailY + 26}, 5,
                    darker(b.body, 40));
            break;
    }

    // Plates along the back, body, belly, markings.
    if (b.plates)
        for (int x = -half + 16; x < half - 10; x += 22)
            p.poly({{x - 12, bodyY - b.bodyH / 2 + 10 - std::abs(x) / 8}, {x, bodyY - b.bodyH / 2 - 16 - (half - std::abs(x)) / 6},
                    {x + 12, bodyY - b.bodyH / 2 + 10 - std::abs(x) / 8}},
                   Brush::shade(b.mark));
    // Covers the feet of the plates, which is why they are painted first. Their tips rise towards
    // the middle of the back: with half = 60 a plate at x = 0 stands 26 units above the body's top
    // line and the one at -44 stands 18.
    p.ellipse(0, bodyY, half, b.bodyH / 2, Brush::shade(b.body));
    p.ellipse(4, bodyY + b.bodyH / 4, half * 2 / 3, b.bodyH / 5, Brush::flat(b.belly), 0, false);
    if (b.stripes)
        for (int x = -half + 18; x < half - 16; x += 17) {
            p.curve({x, bodyY - b.bodyH / 2 + 4}, {x + 6, bodyY - b.bodyH / 4}, {x - 2, bodyY}, {x + 4, bodyY + 6}, 6,
                    b.mark);
        }
    // Five spots run from 20 units inside one end to 20 inside the other. Multiplying before
    // dividing keeps the last one in place: bodyLen 110 gives x = -35, -18, 0, 17 and 35.
    if (b.spots)
        for (int k = 0; k < 5; ++k)
            p.ellipse(-half + 20 + k * (b.bodyLen - 40) / 4, bodyY - 4 + (k % 2) * 10, 8, 6, Brush::flat(b.mark), k * 20,
                      false);

    // Near legs with hooves or paws.
    for (int lx : legX) {
        // A hoofed leg stops at -8 and the hoof starts at -9, so the two overlap by one unit.
        leg(lx, Brush::shade(b.body), b.paws ? -4 : -8);
        if (b.paws)
            p.ellipse(lx + b.legW / 2 + 3, -5, b.legW * 2 / 3 + 3, 6, Brush::shade(b.hoof));
        else
            p.rect(lx + 1, -9, lx + b.legW + 1, 0, Brush::flat(b.hoof));
    }

    // Neck and head.
    const int headX = half + b.neckX, headY = bodyY - b.bodyH / 2 - b.neck;
    // With both values at 0 the head sits right on the front of the body and needs no neck.
    // Otherwise the neck starts within the body and ends under the head, which is painted over it.
    if (b.neck > 0 || b.neckX > 0)
        p.poly({{half - 24, bodyY - b.bodyH / 3}, {headX - b.headR / 2, headY - 4}, {headX + b.headR / 3, headY + 8},
                {half - 2, bodyY + 6}},
               Brush::shade(b.body));
    if (b.ears == Beast::Ears::Antlers) {
        const Color32 horn = rgb(120, 84, 50);
        for (int side = 0; side < 2; ++side) {
            // side is 0 for the left antler and 1 for the right. The side terms turn the lean
            // round: the main beam ends 10 units left of its root on one side and 6 right on the
            // other.
            const int ax = headX - 6 + side * 12;
            p.line(ax, headY - b.headR / 2, ax - 10 + side * 16, headY - b.headR - 30, 7, horn);
            p.line(ax - 6 + side * 14, headY - b.headR - 14, ax - 24 + side * 42, headY - b.headR - 26, 6, horn);
            p.line(ax - 9 + side * 15, headY - b.headR - 24, ax - 2 + side * 10, headY - b.headR - 44, 6, horn);
        }
    }
    if (b.ears == Beast::Ears::Horns) {
        const Color32 horn = rgb(236, 226, 200);
        p.poly({{headX - 10, headY - b.headR + 8}, {headX - 34, headY - b.headR - 14}, {headX - 26, headY - b.headR - 22},
                {headX - 2, headY - b.headR + 2}},
               Brush::shade(horn));
        p.poly({{headX + 8, headY - b.headR + 6}, {headX + 30, headY - b.headR - 18}, {headX + 36, headY - b.headR - 10},
                {headX + 14, headY - b.headR + 10}},
               Brush::shade(horn));
    }
    // Antlered animals get pointed ears as well, while horned ones get none from here.
    const auto ear = [&](int ex, int lean) {
        if (b.ears == Beast::Ears::Pointy || b.ears == Beast::Ears::Antlers) {
            p.poly({{ex - 10, headY - b.headR / 2}, {ex + lean, headY - b.headR - 18}, {ex + 12, headY - b.headR / 2}},
                   Brush::shade(b.body));
            p.poly({{ex - 4, headY - b.headR / 2 - 2}, {ex + lean, headY - b.headR - 8}, {ex + 6, headY - b.headR / 2 - 2}},
                   Brush::flat(b.inner), false);
        } else if (b.ears == Beast::Ears::Round) {
            p.ellipse(ex, headY - b.headR + 4, 9, 9, Brush::shade(b.body));
            p.ellipse(ex, headY - b.headR + 5, 4, 4, Brush::flat(b.inner), 0, false);
        }
    };
    // This ear goes behind the head and the other in front of it, so the head must be painted
    // between the two calls.
    ear(headX - b.headR / 2, -4);
    p.ellipse(headX, headY, b.headR, b.headR * 9 / 10, Brush::shade(b.body), b.headTilt);
    ear(headX + b.headR / 3, 6);
    // The muzzle, then the face on it.
    const int mx = headX + b.headR * 2 / 3, my = headY + b.headR / 4;
    if (b.snout > 0) p.ellipse(mx + b.snout / 3, my, b.snout, b.headR / 2, Brush::shade(b.muzzle));
    if (b.stripes)
        for (int k = -1; k <= 1; ++k) p.line(headX - 6 + k * 9, headY - b.headR + 6, headX - 4 + k * 9, headY - b.headR + 16, 5, b.mark);
    const int eyeX = headX + b.headR / 4, eyeY = headY - b.headR / 4;
    p.ellipse(eyeX, eyeY, 7, 8, Brush::flat(b.eye), 0, false);
    p.ellipse(eyeX + 1, eyeY + 1, 4, 6, Brush::flat(kBlack), 0, false);
    p.ellipse(eyeX + 2, eyeY - 3, 2, 2, Brush::flat(kWhite), 0, false);
    // Two units short of the muzzle's tip, which lies at mx + snout * 4 / 3. Without a snout the
    // nose sits directly on the face.
    const int noseX = mx + b.snout * 4 / 3 - 2;
    p.ellipse(noseX, my - b.headR / 6, 6, 4, Brush::flat(b.nose), 0, false);
    // Three lines fan out from behind the nose, ending 12 and 4 units above my and 4 below it.
    if (b.whiskers)
        for (int k = -1; k <= 1; ++k) p.line(noseX - 6, my + 2, noseX + 26, my - 4 + k * 8, 2, lighter(b.muzzle, 40));
    p.curve({noseX - 4, my + 4}, {noseX - 10, my + 10}, {noseX - 16, my + 10}, {noseX - 22, my + 6}, 3, p.ink());
}

// Fields not set here keep the values Beast gives them. With snout 0 no muzzle is painted, so the
// muzzle colour shows only in the whiskers. hoof takes the fur colour because it also colours the
// paws.
Beast Beast::cat(Color32 fur) {
    Beast b;
    b.body = fur;
    b.belly = PixelCanvas::mix(fur, kWhite, 60);
    b.muzzle = PixelCanvas::mix(fur, kWhite, 40);
    b.bodyLen = 110;
    b.bodyH = 48;
    b.legW = 12;
    b.neck = 8;
    b.headR = 30;
    b.snout = 0;
    b.ears = Ears::Pointy;
    b.tail = Tail::Thin;
    b.whiskers = true;
    b.paws = true;
    b.legLen = 32;
    b.nose = rgb(230, 120, 140);
    b.inner = rgb(240, 160, 170);
    b.hoof = fur;
    return b;
}

}  // namespace pel
