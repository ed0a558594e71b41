/*
 * Rasterises polygons and thick strokes onto a pixel canvas with integer arithmetic, and puts a
 * scaled, mirrored drawing pen on top. The pen's shapes are reduced to point lists in local units,
 * mapped to canvas pixels, and then handed to fillPolygon for the inside and strokePolyline for
 * the edge. Ellipses and bezier blobs become polygons first, so they share that one path. Scaling
 * happens once, in the mapping step; the two helpers expect canvas pixels and must not be given
 * local units.
 */
#include "content/pictures/Pen.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace pel {

namespace {

// Holds angles 0 to 64 with both ends included, so the mirrored lookups in sin256 can reach index
// 64 as well as index 0.
constexpr std::array<int, 65> kQuarterSine{
    0,   25,  50,  75,  100, 125, 150, 175, 200, 224, 249, 273,  297,  321,  345,  369,  392,
    415, 438, 460, 483, 505, 526, 548, 569, 590, 610, 630, 650,  669,  688,  706,  724,  742,
    759, 775, 792, 807, 822, 837, 851, 865, 878, 891, 903, 915,  926,  936,  946,  955,  964,
    972, 980, 987, 993, 999, 1004, 1009, 1013, 1016, 1019, 1021, 1023, 1024, 1024};

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

}  // namespace

// The mask wraps angles of either sign into 0..255, then symmetry folds them onto the quarter
// table. For example, -160 becomes 96, which reads entry 128 - 96 = 32 and gives 724.
int sin256(int angle) {
    angle &= 255;
    if (angle <= 64) return kQuarterSine[static_cast<std::size_t>(angle)];
    if (angle <= 128) return kQuarterSine[static_cast<std::size_t>(128 - angle)];
    if (angle <= 192) return -kQuarterSine[static_cast<std::size_t>(angle - 128)];
    return -kQuarterSine[static_cast<std::size_t>(256 - angle)];
}

int cos256(int angle) { return sin256(angle + 64); }

Color32 Brush::at(int x, int y, int x0, int y0, int w, int h) const {
    switch (kind) {
        case Kind::Flat:
            return a;
        case Kind::Vertical:
            // The weight runs from 0 in the top row to just under 256 in the last filled one; the
            // max avoids dividing by zero for a shape without height.
            return PixelCanvas::mix(a, b, (y - y0) * 256 / std::max(h, 1));
        case Kind::Shade: {
            // In a few flat steps, as a cel-shaded drawing is: it reads as round and packs small.
            constexpr int kStep = 40;
            // Averages the progress across and down the box, then snaps it to the middle of a
            // 40-wide step. The centre, 128, falls in step 3 and becomes 140, slightly past the
            // base colour at 110; the top left corner becomes 20, still well on the light side.
            const int t = ((x - x0) * 256 / std::max(w, 1) + (y - y0) * 256 / std::max(h, 1)) / 2 / kStep * kStep + kStep / 2;
            return t < 110 ? PixelCanvas::mix(PixelCanvas::mix(a, kWhite, 80), a, t * 256 / 110)
                           : PixelCanvas::mix(a, PixelCanvas::mix(a, kBlack, 90), (t - 110) * 256 / 146);
        }
    }
    return a;
}

// Scanline fill by the even-odd rule: each row collects its edge crossings, sorts them and fills
// between pairs. Concave shapes work, but an area the outline covers twice stays unfilled.
void fillPolygon(PixelCanvas& c, const std::vector<Pt>& pts, const Brush& b) {
    if (pts.size() < 3) return;
    int minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Pt& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int w = maxX - minX, h = maxY - minY;
    const int y0 = std::max(minY, 0), y1 = std::min(maxY, c.height() - 1);
    std::vector<int> xs;
    for (int y = y0; y <= y1; ++y) {
        // Rows are sampled at their centres, in half pixels, so a shared edge is filled once.
        const std::int64_t sy = 2 * std::int64_t{y} + 1;
        xs.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Pt& p = pts[i];
            const Pt& q = pts[(i + 1) % pts.size()];
            const std::int64_t py = 2 * std::int64_t{p.y}, qy = 2 * std::int64_t{q.y};
            // sy is odd while py and qy are even, so a row never passes exactly through a vertex.
            // Horizontal edges are skipped here, which keeps den non-zero, and the crossings of a
            // closed outline come out even in number.
            if ((py <= sy) == (qy <= sy)) continue;
            // Where the edge crosses the row, rounded to the nearest pixel edge: the pixels whose
            // centres lie between two crossings are inside.
            std::int64_t num = std::int64_t{p.x} * (qy - py) + (sy - py) * (q.x - p.x);
            std::int64_t den = qy - py;
            if (den < 0) {
                num = -num;
                den = -den;
            }
            // Computes floor(num / den + 1/2). A crossing at 3.5 gives num 7, den 2, so 16 / 4 =
            // 4. C++ division truncates toward zero, so a negative value with a remainder needs
            // one step further down.
            const std::int64_t twice = 2 * num + den;
            std::int64_t x = twice / (2 * den);
            if (twice % (2 * den) != 0 && twice < 0) --x;
            xs.push_back(static_cast<int>(x));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            const int xa = std::max(xs[i], 0), xb = std::min(xs[i + 1], c.width());
            if (b.kind == Brush::Kind::Flat) {
                c.fillRect(xa, y, xb, y + 1, b.a);
                continue;
            }
            // The brush gets the unclipped bounding box, so a shape partly off the canvas keeps
            // its shading in place.
            for (int x = xa; x < xb; ++x) c.set(x, y, b.at(x, y, minX, minY, w, h));
        }
    }
}

// Stamps overlapping circles half a radius apart along each segment. A closed line gets an extra
// segment back to its first point; a single open point becomes one dot.
void strokePolyline(PixelCanvas& c, const std::vector<Pt>& pts, bool closed, int radius, Color32 color) {
    if (pts.empty()) return;
    const std::size_t n = closed ? pts.size() : pts.size() - 1;
    if (n == 0) c.fillCircle(pts[0].x, pts[0].y, radius, color);
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& p = pts[i];
        const Pt& q = pts[(i + 1) % pts.size()];
        const int steps = std::max({std::abs(q.x - p.x), std::abs(q.y - p.y), 1});
        const int stride = std::max(radius / 2, 1);
        for (int k = 0; k <= steps; k += stride) {
            const int x = p.x + (q.x - p.x) * k / steps, y = p.y + (q.y - p.y) * k / steps;
            if (radius <= 0)
                c.set(x, y, color);
            else
                c.fillCircle(x, y, radius, color);
        }
        // The stride can jump over the end point: 10 steps with stride 4 stop at 8. This stamp
        // closes the gap and rounds the end.
        if (radius > 0) c.fillCircle(q.x, q.y, radius, color);
    }
}

Pen::Pen(PixelCanvas& c, int originX, int originY, int scale, bool mirror, Color32 ink)
    : c_(c), ox_(originX), oy_(originY), scale_(std::max(scale, 1)), mirror_(mirror), ink_(ink) {}

// Mirroring negates x before scaling, and the division truncates toward zero on both sides, so a
// mirrored subject is an exact reflection about the origin.
Pt Pen::map(Pt p) const {
    const int x = mirror_ ? -p.x : p.x;
    return {ox_ + x * scale_ / 100, oy_ + p.y * scale_ / 100};
}

int Pen::px(int units) const { return std::max(units * scale_ / 100, 1); }

std::vector<Pt> Pen::mapAll(const std::vector<Pt>& pts) const {
    std::vector<Pt> out;
    out.reserve(pts.size());
    for (const Pt& p : pts) out.push_back(map(p));
    return out;
}

// Takes points already mapped to the canvas. The radius follows the scale but stays within 1 to 3
// pixels.
void Pen::outline(const std::vector<Pt>& canvasPts) {
    const int r = std::clamp(scale_ / 90, 1, 3);
    strokePolyline(c_, canvasPts, true, r, ink_);
}

void Pen::poly(const std::vector<Pt>& pts, const Brush& b, bool withOutline) {
    const std::vector<Pt> mapped = mapAll(pts);
    fillPolygon(c_, mapped, b);
    if (withOutline) outline(mapped);
}

void Pen::ellipse(int x, int y, int rx, int ry, const Brush& b, int angle, bool withOutline) {
    // The side count is the mean radius in pixels, kept within 12..64: radii of 40 at scale 100
    // give 40 sides.
    const int steps = std::clamp((rx + ry) * scale_ / 200, 12, 64);
    std::vector<Pt> pts;
    pts.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const int t = i * 256 / steps;
        const int ex = rx * cos256(t) / 1024, ey = ry * sin256(t) / 1024;
        pts.push_back({x + (ex * cos256(angle) - ey * sin256(angle)) / 1024,
                       y + (ex * sin256(angle) + ey * cos256(angle)) / 1024});
    }
    poly(pts, b, withOutline);
}

void Pen::rect(int x0, int y0, int x1, int y1, const Brush& b, bool withOutline) {
    poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, b, withOutline);
}

void Pen::line(int x0, int y0, int x1, int y1, int width, Color32 color) {
    strokePolyline(c_, {map({x0, y0}), map({x1, y1})}, false, std::max(width * scale_ / 200, 1), color);
}

// Keeps the weights as whole numbers over n cubed and divides once at the end, so both end points
// come out exact. Returns steps + 1 points.
std::vector<Pt> Pen::bezier(Pt a, Pt b, Pt c, Pt d, int steps) {
    steps = std::max(steps, 1);
    std::vector<Pt> out;
    out.reserve(static_cast<std::size_t>(steps) + 1);
    const std::int64_t n = steps;
    for (std::int64_t i = 0; i <= n; ++i) {
        const std::int64_t u = n - i;
        const auto at = [&](int pa, int pb, int pc, int pd) {
            const std::int64_t v = u * u * u * pa + 3 * u * u * i * pb + 3 * u * i * i * pc + i * i * i * pd;
            return static_cast<int>(v / (n * n * n));
        };
        out.push_back({at(a.x, b.x, c.x, d.x), at(a.y, b.y, c.y, d.y)});
    }
    return out;
}

void Pen::curve(Pt a, Pt b, Pt c, Pt d, int width, Color32 color) {
    strokePolyline(c_, mapAll(bezier(a, b, c, d, 24)), false, std::max(width * scale_ / 200, 1), color);
}

void Pen::blob(const std::vector<Pt>& controls, const Brush& b, bool withOutline) {
    // Points run start, control, control, end(=next start), ...; the last segment closes on the first.
    std::vector<Pt> pts;
    // Leftover points that do not fill a group of three are ignored.
    const std::size_t n = controls.size() / 3;
    for (std::size_t k = 0; k < n; ++k) {
        const Pt& p0 = controls[3 * k];
        const Pt& p3 = controls[(3 * k + 3) % (3 * n)];
        std::vector<Pt> seg = bezier(p0, controls[3 * k + 1], controls[3 * k + 2], p3, 16);
        // Drops each segment's last point, since the next segment begins with it.
        pts.insert(pts.end(), seg.begin(), seg.end() - 1);
    }
    poly(pts, b, withOutline);
}

}  // namespace pel
