/*
 * Builds the flat mesh for one colour mark. A mark is first turned into a ring of corner points in
 * the x-z plane, which is then triangulated and given one vertex per corner, all with upward
 * normals. The ring mark takes a path of its own, since a single outline cannot describe its hole.
 * Outlines do not repeat their first point at the end, as the polygon closes by itself.
 */
#include "content/meshes/ColorMarkMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/meshes/MeshBuilder.h"
#include "content/meshes/PolygonFill.h"

namespace pel {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kR = ColorMarkMesh::kRadius;

// Corners on a circle, counter-clockwise from the top (+z), every other one at `inner` times the
// radius for a star.
std::vector<Vec2> regular(int corners, float radius, float inner = 1.f) {
    std::vector<Vec2> out;
    for (int k = 0; k < corners; ++k) {
        // Starting at a quarter turn puts corner 0 at the top: three corners land at 90, 210 and
        // 330 degrees. A star needs an even count, or its last and first corners would both be
        // outer ones.
        const float a = kPi * 0.5f + 2.f * kPi * static_cast<float>(k) / static_cast<float>(corners);
        const float r = radius * (k % 2 == 1 ? inner : 1.f);
        out.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return out;
}

std::vector<Vec2> heart() {
    // The classic heart curve, scaled into the mark's circle; counter-clockwise as t runs.
    std::vector<Vec2> out;
    constexpr int kSteps = 36;
    for (int k = 0; k < kSteps; ++k) {
        const float t = 2.f * kPi * static_cast<float>(k) / static_cast<float>(kSteps);
        const float s = std::sin(t);
        const float x = 16.f * s * s * s;
        const float z = 13.f * std::cos(t) - 5.f * std::cos(2.f * t) - 2.f * std::cos(3.f * t) - std::cos(4.f * t);
        // The plain curve runs clockwise, so x is negated. Its z goes from -17 at the tip to about
        // 12 at the lobes; adding 2.5 centres that at roughly -14.5 to 14.5 before scaling.
        out.emplace_back(-x * kR / 17.f, (z + 2.5f) * kR / 17.f);
    }
    return out;
}

std::vector<Vec2> crescent() {
    // The outer circle's left side, then back along an inner circle shifted to the right.
    std::vector<Vec2> out;
    constexpr int kSteps = 20;
    // 0.35 radians is about 20 degrees, so the outer arc runs from 70 to 290 degrees through the
    // left side and both tips lie right of the middle.
    const float from = kPi * 0.5f - 0.35f, to = kPi * 1.5f + 0.35f;
    for (int k = 0; k <= kSteps; ++k) {
        const float a = from + (to - from) * static_cast<float>(k) / kSteps;
        out.emplace_back(kR * std::cos(a), kR * std::sin(a));
    }
    const Vec2 centre(kR * 0.45f, 0.f);
    const float inner = kR * 0.82f;
    const Vec2 end = out.back(), start = out.front();
    const float a0 = std::atan2(end.y - centre.y, end.x - centre.x);
    float a1 = std::atan2(start.y - centre.y, start.x - centre.x);
    if (a1 < a0) a1 += 2.f * kPi;
    // From the lower tip round the inner circle's left side, clockwise, back to the upper tip.
    const float back0 = a0 + 2.f * kPi, back1 = a1;
    // Both end steps are left out because the tips are already in the outline.
    for (int k = 1; k < kSteps; ++k) {
        const float a = back0 + (back1 - back0) * static_cast<float>(k) / kSteps;
        out.emplace_back(centre.x + inner * std::cos(a), centre.y + inner * std::sin(a));
    }
    return out;
}

std::vector<Vec2> outline(ColorMark mark) {
    switch (mark) {
    case ColorMark::Triangle: return regular(3, kR);
    case ColorMark::Diamond: {
        std::vector<Vec2> d = regular(4, kR);
        for (Vec2& p : d) p.x *= 0.7f;
        return d;
    }
    case ColorMark::Star: return regular(10, kR, 0.45f);
    case ColorMark::Circle: return regular(24, kR * 0.8f);
    case ColorMark::Plus: {
        const float a = kR * 0.32f, b = kR * 0.95f;
        return {{a, b}, {-a, b}, {-a, a}, {-b, a}, {-b, -a}, {-a, -a}, {-a, -b}, {a, -b}, {a, -a}, {b, -a}, {b, a}, {a, a}};
    }
    case ColorMark::Square: return regular(4, kR * 1.25f);  // turned below; its corners reach past the circle
    case ColorMark::Heart: return heart();
    case ColorMark::Bar: {
        const float a = kR, b = kR * 0.3f;
        return {{a, b}, {-a, b}, {-a, -b}, {a, -b}};
    }
    case ColorMark::Crescent: return crescent();
    case ColorMark::Ring: break;
    }
    return {};
}

}  // namespace

Mesh ColorMarkMesh::build(ColorMark mark, std::string name) {
    MeshBuilder b(std::move(name), 1);
    const Vec3 up(0.f, 1.f, 0.f);
    // Maps -kR..kR to 0..1 on both axes. Each call adds a new vertex.
    auto at = [&](const Vec2& p) { return b.vertex(Vec3(p.x, 0.f, p.y), up, p / (2.f * kR) + Vec2(0.5f)); };
    if (mark == ColorMark::Ring) {
        // A band between two circles: the only outline with a hole.
        const std::vector<Vec2> outer = regular(24, kR * 0.95f), inner = regular(24, kR * 0.55f);
        // Both circles have 24 corners at the same angles, so index k pairs them. The modulo joins
        // the last quad to the first.
        for (std::size_t k = 0; k < outer.size(); ++k) {
            const std::size_t n = (k + 1) % outer.size();
            const std::uint32_t o0 = at(outer[k]), o1 = at(outer[n]), i0 = at(inner[k]), i1 = at(inner[n]);
            b.triangle(0, o0, o1, i1);
            b.triangle(0, o0, i1, i0);
        }
        return b.finish();
    }
    std::vector<Vec2> corners = outline(mark);
    // An eighth of a turn takes the top corner (0, 1.25 kR) to about (0.88 kR, 0.88 kR), which
    // gives level sides and keeps the texture coordinates within 0..1.
    if (mark == ColorMark::Square)
        for (Vec2& p : corners) p = Vec2((p.x + p.y) * 0.70710678f, (p.y - p.x) * 0.70710678f);
    // Any reversal has to come before the vertices are made, because the triangle indices refer to
    // corners and ids alike.
    if (PolygonFill::doubleArea(corners) < 0.f) std::reverse(corners.begin(), corners.end());
    std::vector<std::uint32_t> ids;
    for (const Vec2& p : corners) ids.push_back(at(p));
    const std::vector<std::uint32_t> tris = PolygonFill::triangulate(corners);
    for (std::size_t k = 0; k + 2 < tris.size(); k += 3) b.triangle(0, ids[tris[k]], ids[tris[k + 1]], ids[tris[k + 2]]);
    return b.finish();
}

}  // namespace pel
