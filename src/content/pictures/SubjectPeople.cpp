/*
 * Draws a standing figure, seen from the front, out of the choices in a Person: clothes, hair, hat
 * and something in the hand. Proportions are fixed numbers around a ground line at y = 0, with
 * negative heights going up. Shapes are layered from back to front, so long hair comes before the
 * body, the held thing before the hand, and the hat after hair and face. Moving a step changes
 * what covers what.
 */
#include <algorithm>

#include "content/pictures/Subjects.h"

namespace pel {

namespace {
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
Color32 darker(Color32 c, int t = 80) { return PixelCanvas::mix(c, kBlack, t); }
}  // namespace

void paintPerson(Pen& p, const Person& w) {
    // The head reaches from -195 to -135 and so overlaps the shoulders at -140. Hair, face and
    // hats are offsets from headY, but the body uses plain numbers, so changing headY alone pulls
    // the head off the shoulders.
    const int headY = -165, headR = 27;
    // Hair that falls behind the shoulders.
    if (w.hairStyle == Person::Hair::Long)
        p.blob({{-30, headY - 10}, {-40, headY + 40}, {-36, headY + 70}, {-20, headY + 70}, {0, headY + 75}, {20, headY + 70},
                {36, headY + 70}, {40, headY + 40}, {30, headY - 10}, {20, headY - 40}, {-20, headY - 40}, {-30, headY - 10}},
               Brush::shade(w.hair));
    // Legs and shoes.
    const Color32 legs = w.dress ? w.skin : w.bottom;
    // The legs start at -72, under the clothes: a dress reaches down to -62 and the hip piece to
    // -66. The shoes then cover the ankles.
    p.rect(-18, -72, -4, -8, Brush::shade(legs));
    p.rect(4, -72, 18, -8, Brush::shade(legs));
    p.ellipse(-13, -6, 12, 7, Brush::shade(w.shoe));
    p.ellipse(13, -6, 12, 7, Brush::shade(w.shoe));
    // Body: a dress flares, a jacket is straight.
    if (w.dress)
        p.poly({{-20, -140}, {20, -140}, {42, -62}, {-42, -62}}, Brush::shade(w.top));
    else {
        // Bridges the gap between the legs at the hips. The jacket comes after it and overlaps its
        // top by two units.
        p.rect(-21, -82, 21, -66, Brush::shade(w.bottom));
        p.poly({{-22, -140}, {22, -140}, {24, -80}, {-24, -80}}, Brush::shade(w.top));
        p.line(0, -136, 0, -84, 3, darker(w.top, 60));
    }
    if (w.collar) p.poly({{-16, -140}, {16, -140}, {0, -124}}, Brush::flat(kWhite));
    // Arms: the left hangs, the right holds the prop.
    p.line(-24, -134, -36, -92, 12, darker(w.top, 20));
    p.ellipse(-36, -88, 7, 7, Brush::flat(w.skin));
    // Each step of arm lifts the hand by 22 units: 0 gives -96, 1 gives -118 and 2 gives -140,
    // level with the shoulders. Props are placed from the hand and move with it.
    const int handX = 38, handY = -96 - w.arm * 22;
    p.line(24, -134, handX, handY, 12, darker(w.top, 20));
    switch (w.prop) {
        case Person::Prop::Broom:
            p.line(handX - 40, handY + 70, handX + 30, handY - 60, 6, rgb(130, 90, 50));
            // The bristles start above the lower end of the handle and are painted over it.
            p.poly({{handX - 36, handY + 60}, {handX - 62, handY + 96}, {handX - 40, handY + 104}, {handX - 24, handY + 66}},
                   Brush::shade(rgb(210, 170, 80)));
            break;
        case Person::Prop::Rod:
            p.line(handX, handY, handX + 90, handY - 110, 4, rgb(120, 80, 40));
            // The fishing line hangs from the tip of the rod and ends 40 units below the hand.
            p.line(handX + 90, handY - 110, handX + 100, handY + 40, 1, rgb(230, 230, 230));
            break;
        case Person::Prop::Shovel:
            p.line(handX, handY - 30, handX + 10, handY + 60, 6, rgb(130, 90, 50));
            // The blade overlaps the shaft by two units. With arm at 0 its point is at -96 + 96 =
            // 0, on the ground line; a raised arm lifts it off.
            p.poly({{handX + 0, handY + 58}, {handX + 22, handY + 56}, {handX + 24, handY + 86}, {handX + 12, handY + 96},
                    {handX + 2, handY + 86}},
                   Brush::shade(rgb(170, 170, 180)));
            break;
        case Person::Prop::Flower:
            p.line(handX, handY, handX + 6, handY - 40, 3, rgb(60, 130, 50));
            for (int k = 0; k < 5; ++k)
                p.ellipse(handX + 6 + 9 * cos256(k * 51) / 1024, handY - 44 + 9 * sin256(k * 51) / 1024, 6, 6,
                          Brush::flat(w.propColor), 0, false);
            // Painted after the petals to cover the middle where they meet.
            p.ellipse(handX + 6, handY - 44, 4, 4, Brush::flat(rgb(250, 210, 60)), 0, false);
            break;
        case Person::Prop::Balloon:
            p.curve({handX, handY}, {handX + 10, handY - 40}, {handX - 6, handY - 70}, {handX + 8, handY - 100}, 1,
                    rgb(240, 240, 240));
            // The balloon's lower edge is at handY - 99 and the string ends at handY - 100, so the
            // string's end is hidden beneath it.
            p.ellipse(handX + 8, handY - 124, 20, 25, Brush::shade(w.propColor));
            break;
        case Person::Prop::Sack:
            p.blob({{handX, handY}, {handX + 40, handY - 10}, {handX + 60, handY + 40}, {handX + 40, handY + 70},
                    {handX + 10, handY + 80}, {handX - 10, handY + 50}},
                   Brush::shade(w.propColor));
            break;
        case Person::Prop::None:
            break;
    }
    // The hand comes after the prop so that it appears to grip it.
    p.ellipse(handX, handY, 7, 7, Brush::flat(w.skin));
    // Head.
    p.rect(-7, headY + headR - 6, 7, -138, Brush::flat(w.skin), false);
    p.ellipse(0, headY, headR, headR + 3, Brush::shade(w.skin));
    switch (w.hairStyle) {
        case Person::Hair::Short:
        case Person::Hair::Long:
            // Long hair shares this cap with short hair, because its length was already painted
            // behind the body. The lower points at headY - 16 form the fringe above the eyes.
            p.blob({{-28, headY + 4}, {-32, headY - 30}, {-10, headY - 36}, {0, headY - 32}, {10, headY - 36},
                    {32, headY - 30}, {28, headY + 4}, {20, headY - 16}, {-20, headY - 16}},
                   Brush::shade(w.hair));
            break;
        case Person::Hair::Braids:
            p.blob({{-28, headY + 2}, {-30, headY - 30}, {0, headY - 36}, {0, headY - 36}, {30, headY - 30},
                    {28, headY + 2}, {6, headY - 14}, {-6, headY - 14}},
                   Brush::shade(w.hair));
            // Each braid is five beads 13 units apart and 16 high, so neighbours overlap by 3 and
            // read as one strand. They come after the body and fall in front of the shoulders.
            for (int side = -1; side <= 1; side += 2)
                for (int k = 0; k < 5; ++k)
                    p.ellipse(side * 28, headY + 8 + k * 13, 7, 8, Brush::shade(w.hair));
            break;
        case Person::Hair::Bun:
            // The bun goes first so that the cap of hair covers its lower part.
            p.ellipse(0, headY - 34, 14, 12, Brush::shade(w.hair));
            p.blob({{-28, headY}, {-28, headY - 32}, {0, headY - 34}, {0, headY - 34}, {28, headY - 32}, {28, headY},
                    {10, headY - 18}, {-10, headY - 18}},
                   Brush::shade(w.hair));
            break;
        case Person::Hair::None:
            break;
    }
    // Face.
    const Color32 eye = rgb(40, 30, 30);
    p.ellipse(-10, headY - 2, 3, 4, Brush::flat(eye), 0, false);
    p.ellipse(10, headY - 2, 3, 4, Brush::flat(eye), 0, false);
    // The blush is mixed from the skin, about a third of the way to pink, so it suits any skin
    // colour.
    p.ellipse(-16, headY + 9, 5, 3, Brush::flat(PixelCanvas::mix(w.skin, rgb(240, 100, 110), 90)), 0, false);
    p.ellipse(16, headY + 9, 5, 3, Brush::flat(PixelCanvas::mix(w.skin, rgb(240, 100, 110), 90)), 0, false);
    // y grows downward, so middle points six units below the ends turn the corners of the mouth
    // up.
    if (w.smile)
        p.curve({-8, headY + 12}, {-4, headY + 18}, {4, headY + 18}, {8, headY + 12}, 3, rgb(150, 50, 60));
    else
        p.line(-6, headY + 15, 6, headY + 15, 3, rgb(120, 60, 60));
    // The inner edge points at headY + 20 lie just below the mouth, whose lowest control points
    // are at headY + 18. The colour is fixed and does not follow hair.
    if (w.beard)
        p.blob({{-26, headY + 4}, {-28, headY + 40}, {0, headY + 56}, {0, headY + 56}, {28, headY + 40}, {26, headY + 4},
                {10, headY + 20}, {-10, headY + 20}},
               Brush::shade(rgb(245, 245, 245)));
    // Hats.
    switch (w.hat) {
        case Person::Hat::Witch:
            p.ellipse(0, headY - 24, 58, 10, Brush::shade(w.hatColor));
            p.poly({{-28, headY - 26}, {28, headY - 26}, {14, headY - 70}, {30, headY - 100}, {-4, headY - 80}},
                   Brush::shade(w.hatColor));
            // The band takes propColor, so that field shows on this hat even when the prop has
            // fixed colours of its own.
            p.rect(-26, headY - 36, 26, -26 + headY, Brush::flat(w.propColor), false);
            break;
        case Person::Hat::Santa:
            // This hat ignores hatColor. The bobble is painted last, over the drooping tip at (60,
            // headY - 30).
            p.poly({{-30, headY - 20}, {30, headY - 20}, {40, headY - 46}, {60, headY - 30}, {10, headY - 64}},
                   Brush::shade(rgb(200, 30, 40)));
            p.rect(-32, headY - 28, 32, headY - 16, Brush::flat(kWhite));
            p.ellipse(62, headY - 28, 9, 9, Brush::flat(kWhite));
            break;
        case Person::Hat::Fisher:
            p.ellipse(0, headY - 24, 44, 9, Brush::shade(w.hatColor));
            // The crown is painted over the brim and hides its middle.
            p.ellipse(0, headY - 32, 26, 16, Brush::shade(w.hatColor));
            break;
        case Person::Hat::Bow:
            // The two loops share the corner at (18, headY - 30), which puts the knot to one side
            // of the head.
            p.poly({{18, headY - 30}, {40, headY - 44}, {40, headY - 20}}, Brush::shade(w.hatColor));
            p.poly({{18, headY - 30}, {0, headY - 46}, {0, headY - 22}}, Brush::shade(w.hatColor));
            break;
        case Person::Hat::Helmet:
            // The shell's radius of 41 covers the face painted earlier, so eyes and mouth do not
            // show. The dark visor and its tilted highlight must follow it.
            p.ellipse(0, headY, headR + 14, headR + 14, Brush::vertical(rgb(235, 240, 248), rgb(180, 190, 205)));
            p.ellipse(0, headY + 2, headR, headR - 4, Brush::vertical(rgb(60, 80, 130), rgb(20, 25, 50)));
            p.ellipse(-10, headY - 10, 8, 5, Brush::flat(rgb(180, 200, 240)), -20, false);
            break;
        case Person::Hat::None:
            break;
    }
}

}  // namespace pel
