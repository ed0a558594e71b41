#include "content/meshes/JigsawMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <tuple>

#include "content/meshes/MeshBuilder.h"
#include "content/meshes/PolygonFill.h"

namespace pel {

namespace {

// A cubic piece of the tab curve in (along, out): along runs -0.5..0.5 over the edge, out is the
// distance outward from the edge line. `samples` points are taken after the start.
struct CurvePiece {
    Vec2 p0, p1, p2, p3;
    int samples;
};

// Shoulder, narrowing neck, round head; mirrored about the middle of the edge. The head is wider
// than the neck so pieces lock, and it stays below the 1/3-cell margin of the window.
const std::array<CurvePiece, 6> kTab{{
    {{-0.5f, 0.f}, {-0.22f, 0.f}, {-0.1f, 0.f}, {-0.06f, 0.07f}, 3},
    {{-0.06f, 0.07f}, {-0.035f, 0.114f}, {-0.14f, 0.13f}, {-0.14f, 0.21f}, 3},
    {{-0.14f, 0.21f}, {-0.14f, 0.29f}, {-0.07f, 0.31f}, {0.f, 0.31f}, 3},
    {{0.f, 0.31f}, {0.07f, 0.31f}, {0.14f, 0.29f}, {0.14f, 0.21f}, 3},
    {{0.14f, 0.21f}, {0.14f, 0.13f}, {0.035f, 0.114f}, {0.06f, 0.07f}, 3},
    {{0.06f, 0.07f}, {0.1f, 0.f}, {0.22f, 0.f}, {0.5f, 0.f}, 3},
}};

Vec2 bezier(const CurvePiece& c, float t) {
    const float u = 1.f - t;
    return c.p0 * (u * u * u) + c.p1 * (3.f * u * u * t) + c.p2 * (3.f * u * t * t) + c.p3 * (t * t * t);
}

// The tab curve from along -0.5 to 0.5, both ends included.
const std::vector<Vec2>& tabProfile() {
    static const std::vector<Vec2> profile = [] {
        std::vector<Vec2> p{kTab.front().p0};
        for (const CurvePiece& c : kTab)
            for (int s = 1; s <= c.samples; ++s)
                p.push_back(s == c.samples ? c.p3 : bezier(c, static_cast<float>(s) / c.samples));
        return p;
    }();
    return profile;
}

// +1 bulges out, -1 cuts in, 0 is flat.
float outwardSign(int code) { return code == 1 ? 1.f : code == 2 ? -1.f : 0.f; }

bool isCorner(const Vec2& p) { return std::abs(p.x) == 0.5f && std::abs(p.y) == 0.5f; }

// Outward normal (x, z) of the counter-clockwise segment a -> b.
Vec2 outwardNormal(const Vec2& a, const Vec2& b) {
    const Vec2 d = b - a;
    return glm::normalize(Vec2(d.y, -d.x));
}

}  // namespace

std::string JigsawMesh::templateName(int left, int up, int right, int down) {
    std::string name;
    for (const int c : {left, up, right, down}) name += static_cast<char>('0' + c);
    return name;
}

bool JigsawMesh::hasTemplate(int left, int up, int right, int down) {
    for (const int c : {left, up, right, down})
        if (c < 0 || c > 2) return false;
    return !(left == up && up == right && right == down);
}

std::vector<Vec2> JigsawMesh::edge(Side side, int code) {
    const float s = outwardSign(code);
    const std::vector<Vec2> flat{{-0.5f, 0.f}, {0.5f, 0.f}};
    const std::vector<Vec2>& profile = s == 0.f ? flat : tabProfile();
    std::vector<Vec2> out;
    out.reserve(profile.size());
    // Along is world x for the down and up sides and world z for the others, so the curve of a
    // side and the complementary curve of its neighbour's facing side are the same points.
    for (const Vec2& p : profile) {
        switch (side) {
        case Side::Down: out.emplace_back(p.x, -0.5f - s * p.y); break;
        case Side::Right: out.emplace_back(0.5f + s * p.y, p.x); break;
        case Side::Up: out.emplace_back(p.x, 0.5f + s * p.y); break;
        case Side::Left: out.emplace_back(-0.5f - s * p.y, p.x); break;
        }
    }
    // Up and left are walked towards -x and -z.
    if (side == Side::Up || side == Side::Left) std::reverse(out.begin(), out.end());
    return out;
}

std::vector<Vec2> JigsawMesh::outline(int left, int up, int right, int down) {
    std::vector<Vec2> points;
    const std::pair<Side, int> sides[] = {{Side::Down, down}, {Side::Right, right}, {Side::Up, up}, {Side::Left, left}};
    for (const auto& [side, code] : sides) {
        const std::vector<Vec2> e = edge(side, code);
        points.insert(points.end(), e.begin(), e.end() - 1);  // the end corner starts the next side
    }
    return points;
}

Mesh JigsawMesh::build(int left, int up, int right, int down) {
    const std::vector<Vec2> ring = outline(left, up, right, down);
    const std::size_t n = ring.size();
    MeshBuilder b(templateName(left, up, right, down), 3);

    // Face and bottom share the ring's triangulation.
    const std::vector<std::uint32_t> fill = PolygonFill::triangulate(ring);
    for (const auto& [y, normal, slot] :
         {std::tuple{kThickness, Vec3(0, 1, 0), kFaceSlot}, std::tuple{0.f, Vec3(0, -1, 0), kBottomSlot}}) {
        const std::uint32_t first = b.vertex(Vec3(ring[0].x, y, ring[0].y), normal, windowUv(ring[0]));
        for (std::size_t i = 1; i < n; ++i) b.vertex(Vec3(ring[i].x, y, ring[i].y), normal, windowUv(ring[i]));
        for (std::size_t t = 0; t < fill.size(); t += 3)
            b.triangle(slot, first + fill[t], first + fill[t + 1], first + fill[t + 2]);
    }

    // Walls: smooth along the curves, split at the four corners.
    struct Pair {
        std::uint32_t top, bottom;
    };
    std::vector<Pair> into(n), outOf(n);  // the pair a segment ending / starting at point i uses
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& p = ring[i];
        const Vec2 before = outwardNormal(ring[(i + n - 1) % n], p);
        const Vec2 after = outwardNormal(p, ring[(i + 1) % n]);
        auto pair = [&](const Vec2& nxz) {
            const Vec3 normal(nxz.x, 0.f, nxz.y);
            const Vec2 uv = windowUv(p);
            return Pair{b.vertex(Vec3(p.x, kThickness, p.y), normal, uv), b.vertex(Vec3(p.x, 0.f, p.y), normal, uv)};
        };
        if (isCorner(p)) {
            into[i] = pair(before);
            outOf[i] = pair(after);
        } else {
            into[i] = outOf[i] = pair(glm::normalize(before + after));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Pair& a = outOf[i];
        const Pair& c = into[(i + 1) % n];
        b.triangle(kSideSlot, a.top, a.bottom, c.top);
        b.triangle(kSideSlot, c.top, a.bottom, c.bottom);
    }

    Mesh mesh = b.finish();
    // Every piece reports the same box: the picture window it is mapped over.
    mesh.boundsMin = Vec3(-kHalfWindow, 0.f, -kHalfWindow);
    mesh.boundsMax = Vec3(kHalfWindow, kThickness, kHalfWindow);
    return mesh;
}

}  // namespace pel
