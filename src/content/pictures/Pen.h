#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "content/pictures/PixelCanvas.h"

namespace pel {

struct Pt {
    int x = 0, y = 0;
};

// How a filled shape is coloured across its bounding box. Shade lights the top left and darkens the
// bottom right, which is enough to make a flat shape read as round.
struct Brush {
    enum class Kind { Flat, Vertical, Shade };
    Kind kind = Kind::Flat;
    Color32 a{}, b{};

    static Brush flat(Color32 c) { return {Kind::Flat, c, c}; }
    static Brush vertical(Color32 top, Color32 bottom) { return {Kind::Vertical, top, bottom}; }
    static Brush shade(Color32 base) { return {Kind::Shade, base, base}; }
    Color32 at(int x, int y, int x0, int y0, int w, int h) const;
};

// Sine of a 256-step turn, times 1024: integer, so shapes land on the same pixels on every build.
int sin256(int angle);
int cos256(int angle);

// Draws on a canvas in local units: a subject is composed about its own origin, 100 units to
// `scale` pixels, and may be mirrored to face the other way. Filled shapes get an ink outline.
class Pen {
public:
    Pen(PixelCanvas& c, int originX, int originY, int scale, bool mirror, Color32 ink);

    PixelCanvas& canvas() { return c_; }
    Pt map(Pt p) const;
    int px(int units) const;  // a length in pixels, at least 1

    void poly(const std::vector<Pt>& pts, const Brush& b, bool outline = true);
    void ellipse(int x, int y, int rx, int ry, const Brush& b, int angle = 0, bool outline = true);
    void rect(int x0, int y0, int x1, int y1, const Brush& b, bool outline = true);
    // A stroke `width` units wide with round ends.
    void line(int x0, int y0, int x1, int y1, int width, Color32 color);
    // A cubic bezier stroke; a closed blob is `blob` with its control points in groups of three.
    void curve(Pt a, Pt b, Pt c, Pt d, int width, Color32 color);
    void blob(const std::vector<Pt>& controls, const Brush& b, bool outline = true);

    Color32 ink() const { return ink_; }
    void setInk(Color32 ink) { ink_ = ink; }

    static std::vector<Pt> bezier(Pt a, Pt b, Pt c, Pt d, int steps);

private:
    std::vector<Pt> mapAll(const std::vector<Pt>& pts) const;
    void outline(const std::vector<Pt>& canvasPts);

    PixelCanvas& c_;
    int ox_, oy_, scale_;
    bool mirror_;
    Color32 ink_;
};

// PixelCanvas-space helpers the pen is built on.
void fillPolygon(PixelCanvas& c, const std::vector<Pt>& pts, const Brush& b);
void strokePolyline(PixelCanvas& c, const std::vector<Pt>& pts, bool closed, int radius, Color32 color);

}  // namespace pel
