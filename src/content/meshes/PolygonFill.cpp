/*
 * Cuts a polygon into triangles by repeatedly clipping a convex corner whose triangle holds no
 * other remaining corner. The working list holds indices into the caller's points, so the output
 * refers to the original numbering. Each pass removes one corner, with or without a triangle, so
 * the loop ends.
 */
#include "content/meshes/PolygonFill.h"

#include <cmath>
#include <numeric>

namespace pel {

namespace {

float cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool inTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross(a, b, p) >= 0.f && cross(b, c, p) >= 0.f && cross(c, a, p) >= 0.f;
}

}  // namespace

float PolygonFill::doubleArea(const std::vector<Vec2>& polygon) {
    float sum = 0.f;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vec2& p = polygon[i];
        const Vec2& q = polygon[(i + 1) % n];
        // The unit square from (0, 0) sums 0 + 1 + 1 + 0 = 2, twice its area.
        sum += p.x * q.y - q.x * p.y;
    }
    return sum;
}

std::vector<std::uint32_t> PolygonFill::triangulate(const std::vector<Vec2>& polygon) {
    constexpr float kFlat = 1e-9f;
    std::vector<std::uint32_t> out;
    // Also keeps the unsigned size() - 2 below from wrapping.
    if (polygon.size() < 3) return out;
    std::vector<std::uint32_t> left(polygon.size());
    std::iota(left.begin(), left.end(), 0u);
    out.reserve((polygon.size() - 2) * 3);

    while (left.size() > 3) {
        const std::size_t m = left.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            // Adding m before subtracting 1 keeps the unsigned index from wrapping: i = 0 with m =
            // 4 gives 3.
            const std::uint32_t a = left[(i + m - 1) % m], b = left[i], c = left[(i + 1) % m];
            if (cross(polygon[a], polygon[b], polygon[c]) <= kFlat) continue;  // reflex or flat: no ear
            bool blocked = false;
            for (const std::uint32_t j : left) {
                if (j == a || j == b || j == c) continue;
                // A point that coincides with a corner of the ear lies on its boundary, which
                // inTriangle counts as inside, so it would block the ear.
                if (polygon[j] == polygon[a] || polygon[j] == polygon[b] || polygon[j] == polygon[c]) continue;
                if (inTriangle(polygon[j], polygon[a], polygon[b], polygon[c])) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            out.insert(out.end(), {a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (clipped) continue;
        // Only flat corners remain clippable: drop the flattest one; it adds no area.
        std::size_t flattest = 0;
        float best = INFINITY;
        for (std::size_t i = 0; i < m; ++i) {
            const float k =
                std::abs(cross(polygon[left[(i + m - 1) % m]], polygon[left[i]], polygon[left[(i + 1) % m]]));
            if (k < best) best = k, flattest = i;
        }
        // No triangle is emitted here, so the result can hold fewer than n - 2 triangles.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(flattest));
    }
    // The last three corners get the same flatness test, so a degenerate remainder adds nothing.
    if (cross(polygon[left[0]], polygon[left[1]], polygon[left[2]]) > kFlat)
        out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

}  // namespace pel
