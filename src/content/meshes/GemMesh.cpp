/*
 * Holds the proportions of the gem styles and builds a faceted mesh from one of them. The build
 * first lays out the girdle as a ring of (x, z) points, then goes round it once, adding for each
 * side a table triangle, a two-triangle crown facet and a pavilion triangle. A plain outline of 8
 * sides thus gives 32 triangles.
 */
#include "content/meshes/GemMesh.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <utility>
#include <vector>

#include "content/meshes/MeshBuilder.h"

namespace pel {

// Built on the first call and shared afterwards. A 45 degree turn on a four-sided row puts its
// sides along x and z; without a turn its corners lie on the axes.
const std::array<GemMesh::Style, GemMesh::kStyles>& GemMesh::styles() {
    // Distinct outlines: polygons of 3 to 10 sides, stars, elongated cuts, low and tall crowns.
    static const std::array<Style, kStyles> table{{
        {8, 1.f, 1.f, 0.18f, 0.55f, 0.34f, 22.5f},   // round brilliant
        {3, 1.f, 1.f, 0.16f, 0.5f, 0.3f, 0.f},       // trillion
        {4, 1.f, 1.f, 0.14f, 0.6f, 0.32f, 45.f},     // princess square
        {6, 1.f, 1.f, 0.17f, 0.55f, 0.33f, 0.f},     // hexagon
        {5, 1.f, 1.f, 0.16f, 0.5f, 0.32f, 0.f},      // pentagon
        {5, 0.5f, 1.f, 0.15f, 0.45f, 0.3f, 0.f},     // five-point star
        {10, 1.f, 1.f, 0.2f, 0.6f, 0.36f, 0.f},      // round, ten sides
        {4, 1.f, 1.45f, 0.12f, 0.65f, 0.28f, 45.f},  // emerald, elongated
        {6, 1.f, 1.35f, 0.16f, 0.55f, 0.3f, 0.f},    // long hexagon
        {7, 1.f, 1.f, 0.17f, 0.55f, 0.33f, 0.f},     // heptagon
        {8, 1.f, 1.5f, 0.15f, 0.5f, 0.3f, 22.5f},    // oval
        {6, 0.55f, 1.f, 0.15f, 0.45f, 0.3f, 0.f},    // six-point star
        {9, 1.f, 1.f, 0.18f, 0.55f, 0.35f, 0.f},     // nine sides
        {4, 1.f, 1.3f, 0.2f, 0.4f, 0.34f, 0.f},      // kite
        {4, 0.45f, 1.f, 0.14f, 0.4f, 0.28f, 0.f},    // four-point star
        {10, 1.f, 1.f, 0.3f, 0.45f, 0.38f, 18.f},    // tall-crowned round
        {8, 1.f, 1.f, 0.09f, 0.72f, 0.26f, 0.f},     // flat-topped round
        {7, 0.6f, 1.f, 0.16f, 0.5f, 0.32f, 0.f},     // seven-point star
    }};
    return table;
}

Mesh GemMesh::build(const Style& style, std::string name) {
    const bool star = style.starInner < 1.f;
    // A star alternates outer and inner corners, so 5 points give 10 corners, with the inner ones
    // at odd k.
    const int corners = star ? style.sides * 2 : style.sides;
    // Aspect only ever shrinks the shorter axis: 1.45 scales x by about 0.69 and leaves z alone,
    // so no corner lies farther out than kRadius.
    const float sx = style.aspect > 1.f ? 1.f / style.aspect : 1.f;
    const float sz = style.aspect < 1.f ? style.aspect : 1.f;
    std::vector<Vec2> girdle;  // counter-clockwise (x, z)
    for (int k = 0; k < corners; ++k) {
        const float a =
            glm::radians(style.turnDegrees + 90.f + 360.f * static_cast<float>(k) / static_cast<float>(corners));
        const float r = kRadius * (star && k % 2 == 1 ? style.starInner : 1.f);
        girdle.emplace_back(r * std::cos(a) * sx, r * std::sin(a) * sz);
    }
    // Maps -kRadius..kRadius to 0..1, with the axis at 0.5.
    auto uv = [](const Vec2& p) { return p / (2.f * kRadius) + Vec2(0.5f); };
    auto at = [](const Vec2& p, float y) { return Vec3(p.x, y, p.y); };

    MeshBuilder b(std::move(name), 1);
    const Vec3 up(0.f, 1.f, 0.f);
    const std::uint32_t centre = b.vertex(Vec3(0.f, style.crown, 0.f), up, Vec2(0.5f));
    std::vector<std::uint32_t> table;
    // The table's triangles can share these vertices because their normals all point up. Fanning
    // from the centre also works for stars, whose corners are all in straight view of it.
    for (const Vec2& g : girdle) table.push_back(b.vertex(at(g * style.table, style.crown), up, uv(g * style.table)));
    const Vec3 culet(0.f, -style.pavilion, 0.f);
    for (int k = 0; k < corners; ++k) {
        const int next = (k + 1) % corners;
        b.triangle(0, centre, table[static_cast<std::size_t>(k)], table[static_cast<std::size_t>(next)]);

        const Vec2& g0 = girdle[static_cast<std::size_t>(k)];
        const Vec2& g1 = girdle[static_cast<std::size_t>(next)];
        const Vec2 mid = (g0 + g1) * 0.5f;
        // A facet's normal leans out from the axis and up (crown) or down (pavilion).
        auto facing = [&](const Vec3& e1, const Vec3& e2, float lean) {
            Vec3 n = glm::normalize(glm::cross(e1, e2));
            // The cross product's sign depends on the order of the edges, so the normal is flipped
            // if it points against the outward direction at the middle of the side.
            if (glm::dot(n, Vec3(mid.x, lean, mid.y)) < 0.f) n = -n;
            return n;
        };
        const Vec3 c0 = at(g0, 0.f), c1 = at(g1, 0.f);
        const Vec3 t0 = at(g0 * style.table, style.crown), t1 = at(g1 * style.table, style.crown);
        // The table is a scaled copy of the girdle, so its edge runs parallel to the girdle's; the
        // facet is flat and one normal serves both triangles.
        const Vec3 nc = facing(c1 - c0, t0 - c0, 1.f);
        const std::uint32_t q0 = b.vertex(c0, nc, uv(g0)), q1 = b.vertex(c1, nc, uv(g1));
        const std::uint32_t q2 = b.vertex(t1, nc, uv(g1 * style.table)), q3 = b.vertex(t0, nc, uv(g0 * style.table));
        b.triangle(0, q0, q1, q2);
        b.triangle(0, q0, q2, q3);

        // The pavilion facet adds its corners and the point again, because sharing vertices with
        // other facets would mix normals and lose the flat shading.
        const Vec3 np = facing(c1 - c0, culet - c0, -1.f);
        b.triangle(0, b.vertex(c0, np, uv(g0)), b.vertex(c1, np, uv(g1)), b.vertex(culet, np, Vec2(0.5f)));
    }
    return b.finish();
}

}  // namespace pel
