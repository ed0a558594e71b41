/*
 * Checks the outlines and meshes of jigsaw pieces by geometry alone. The first tests look at
 * single sides for each code: whether neighbours meet, how far tabs and blanks reach, and whether
 * a tab locks. The later ones run through the templates, first proving each outline a simple loop
 * and then using its area and perimeter to judge the filled mesh. The mesh test leans on the
 * outline test, since an area or perimeter means little for a ring that crosses itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "content/meshes/JigsawMesh.h"
#include "content/meshes/PolygonFill.h"
#include "content/meshes/PuzzleMeshes.h"

namespace pel {
namespace {

using Side = JigsawMesh::Side;

std::vector<Vec2> shifted(std::vector<Vec2> points, const Vec2& by) {
    for (Vec2& p : points) p += by;
    return points;
}

std::vector<Vec2> reversed(std::vector<Vec2> points) {
    std::reverse(points.begin(), points.end());
    return points;
}

// Compares point by point in order, so equal curves walked in opposite directions do not match
// until one is reversed. The tolerance absorbs the rounding that shifting by a whole cell brings
// in.
bool samePoints(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (glm::length(a[i] - b[i]) > 1e-6f) return false;
    return true;
}

// Every code combination that has a template, with its codes.
struct Codes {
    int left, up, right, down;
};
// Tries the 81 combinations of codes 0 to 2 and keeps those that hasTemplate accepts, so the tests
// using it never ask for a mesh that has no template.
std::vector<Codes> allTemplates() {
    std::vector<Codes> out;
    for (int l = 0; l < 3; ++l)
        for (int u = 0; u < 3; ++u)
            for (int r = 0; r < 3; ++r)
                for (int d = 0; d < 3; ++d)
                    if (JigsawMesh::hasTemplate(l, u, r, d)) out.push_back({l, u, r, d});
    return out;
}

// Twice the signed area of the triangle o, a, b, positive when the turn is counter-clockwise. For
// o (0, 0), a (1, 0) and b (0, 1) it gives 1; with a and b swapped it gives -1.
float cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// True only for a proper crossing, where each segment's ends lie strictly on opposite sides of the
// other. A zero means an end lies on the other's line, so segments that merely touch or run along
// each other are not counted.
bool segmentsCross(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    const float d1 = cross2(c, d, a), d2 = cross2(c, d, b), d3 = cross2(a, b, c), d4 = cross2(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

TEST(JigsawMesh, ComplementaryCodesMeetOnTheSameCurve) {
    // Codes 1 and 2 are partners: 3 - code turns 1 into 2 and 2 into 1, which is the code the
    // facing side must carry.
    for (const int code : {1, 2}) {
        SCOPED_TRACE(code);
        // The neighbour to the right is one cell along +x; the one above is one cell along +z.
        // Facing sides are walked in opposite directions.
        EXPECT_TRUE(samePoints(JigsawMesh::edge(Side::Right, code),
                               reversed(shifted(JigsawMesh::edge(Side::Left, 3 - code), {1.f, 0.f}))));
        EXPECT_TRUE(samePoints(JigsawMesh::edge(Side::Up, code),
                               reversed(shifted(JigsawMesh::edge(Side::Down, 3 - code), {0.f, 1.f}))));
        // Equal codes would overlap, not interlock.
        EXPECT_FALSE(samePoints(JigsawMesh::edge(Side::Right, code),
                                reversed(shifted(JigsawMesh::edge(Side::Left, code), {1.f, 0.f}))));
    }
}

TEST(JigsawMesh, TabsBulgeIntoTheMarginBlanksCutInFlatEdgesStayStraight) {
    struct Case {
        Side side;
        Vec2 outward;  // unit direction away from the cell
    };
    const Case cases[] = {{Side::Down, {0, -1}}, {Side::Right, {1, 0}}, {Side::Up, {0, 1}}, {Side::Left, {-1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        auto reach = [&](int code) {  // how far past the cell's edge line the side gets, both ways
            // The start values are replaced by the first point. For an edge without points they
            // would remain, and -1 as the furthest reach fails the tab and blank checks below.
            float most = -1.f, least = 1.f;
            for (const Vec2& p : JigsawMesh::edge(c.side, code)) {
                // The cell spans -0.5 to 0.5, so its edge line lies 0.5 from the centre in each
                // direction. On the down side a point with y = -0.75 has a dot product of 0.75 and
                // so reaches 0.25 past the line; a negative result lies inside the cell.
                const float out = glm::dot(p, c.outward) - 0.5f;
                most = std::max(most, out);
                least = std::min(least, out);
            }
            return std::pair{most, least};
        };
        const auto [tabOut, tabIn] = reach(1);
        EXPECT_GT(tabOut, 0.25f);
        EXPECT_LT(tabOut, JigsawMesh::kHalfWindow - 0.5f);  // inside the picture window
        EXPECT_FLOAT_EQ(tabIn, 0.f);
        const auto [blankOut, blankIn] = reach(2);
        EXPECT_FLOAT_EQ(blankOut, 0.f);
        EXPECT_LT(blankIn, -0.25f);
        const std::vector<Vec2> flat = JigsawMesh::edge(c.side, 0);
        EXPECT_EQ(flat.size(), 2u);
        EXPECT_EQ(reach(0), std::pair(0.f, 0.f));
    }
}

TEST(JigsawMesh, TabHeadIsWiderThanItsNeckSoPiecesLock) {
    // Along the right side, z is the position along the edge and x - 0.5 the height of the tab.
    float neck = 1.f, head = 0.f;
    for (const Vec2& p : JigsawMesh::edge(Side::Right, 1)) {
        const float height = p.x - 0.5f, across = std::abs(p.y);
        // The smallest distance from the middle of the side is taken low on the tab, the largest
        // higher up. If no point fell in a band, neck would stay 1 or head 0, and the final
        // comparison would fail instead of passing unnoticed.
        if (height > 0.03f && height < 0.12f) neck = std::min(neck, across);
        if (height > 0.15f) head = std::max(head, across);
    }
    EXPECT_GT(head, neck + 0.05f);
}

TEST(JigsawMesh, EveryOutlineIsASimpleCounterClockwiseLoop) {
    for (const Codes& c : allTemplates()) {
        SCOPED_TRACE(JigsawMesh::templateName(c.left, c.up, c.right, c.down));
        const std::vector<Vec2> ring = JigsawMesh::outline(c.left, c.up, c.right, c.down);
        EXPECT_GT(PolygonFill::doubleArea(ring), 0.f);
        const std::size_t n = ring.size();
        int crossings = 0;
        // Starting at i + 2 skips the next edge, which shares a corner with edge i. The first and
        // last edges also share a corner, ring[0], and are skipped separately.
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 2; j < n; ++j) {
                if (i == 0 && j == n - 1) continue;  // neighbours through the start
                if (segmentsCross(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) ++crossings;
            }
        EXPECT_EQ(crossings, 0);
    }
}

// Sum of the triangles' areas of `slot`, projected on the x-z plane.
float projectedArea(const Mesh& m, int slot) {
    float area = 0.f;
    const auto& list = m.submeshes[static_cast<std::size_t>(slot)];
    for (std::size_t t = 0; t < list.size(); t += 3) {
        const Vec3& a = m.vertices[list[t]].position;
        const Vec3& b = m.vertices[list[t + 1]].position;
        const Vec3& c = m.vertices[list[t + 2]].position;
        // The absolute value makes faces of either winding count as positive. Overlapping
        // triangles therefore add up instead of cancelling, and a fill that covers a spot twice
        // exceeds the outline's area.
        area += std::abs(cross2({a.x, a.z}, {b.x, b.z}, {c.x, c.z})) * 0.5f;
    }
    return area;
}

// Measures in three dimensions, unlike projectedArea, because an upright wall has no area when
// projected on the x-z plane.
float wallArea(const Mesh& m) {
    float area = 0.f;
    const auto& list = m.submeshes[JigsawMesh::kSideSlot];
    for (std::size_t t = 0; t < list.size(); t += 3) {
        const Vec3& a = m.vertices[list[t]].position;
        area +=
            glm::length(glm::cross(m.vertices[list[t + 1]].position - a, m.vertices[list[t + 2]].position - a)) * 0.5f;
    }
    return area;
}

TEST(JigsawMesh, MeshFillsItsOutlineAndMapsThePictureWindow) {
    for (const Codes& c : allTemplates()) {
        const std::string name = JigsawMesh::templateName(c.left, c.up, c.right, c.down);
        SCOPED_TRACE(name);
        const Mesh& m = *PuzzleMeshes::shared().jigsaw(c.left, c.up, c.right, c.down);
        EXPECT_EQ(m.name, name);
        ASSERT_EQ(m.materialSlots(), 3);
        const std::vector<Vec2> ring = JigsawMesh::outline(c.left, c.up, c.right, c.down);
        const float area = PolygonFill::doubleArea(ring) * 0.5f;
        EXPECT_NEAR(projectedArea(m, JigsawMesh::kFaceSlot), area, 1e-4f);
        EXPECT_NEAR(projectedArea(m, JigsawMesh::kBottomSlot), area, 1e-4f);
        float perimeter = 0.f;
        for (std::size_t i = 0; i < ring.size(); ++i) perimeter += glm::length(ring[(i + 1) % ring.size()] - ring[i]);
        // Unrolled, the wall is a strip as long as the outline and as high as the piece is thick.
        // A missing or doubled wall segment changes the sum.
        EXPECT_NEAR(wallArea(m), perimeter * JigsawMesh::kThickness, 1e-4f);
        EXPECT_LE(m.triangleCount(), 300u);
        for (const MeshVertex& v : m.vertices) {
            // The picture window is wider than the cell, so tabs get picture too. The centre maps
            // to 0.5 and the cell edge at 0.5 to 1.33333 / 1.66666, about 0.8, which leaves
            // roughly 0.2 on each side for a tab.
            const Vec2 uv = (Vec2(v.position.x, v.position.z) + Vec2(0.83333f)) / 1.66666f;
            ASSERT_NEAR(v.uv.x, uv.x, 1e-5f);
            ASSERT_NEAR(v.uv.y, uv.y, 1e-5f);
        }
        for (const auto slot : {JigsawMesh::kFaceSlot, JigsawMesh::kBottomSlot}) {
            const float height = slot == JigsawMesh::kFaceSlot ? JigsawMesh::kThickness : 0.f;
            for (const std::uint32_t i : m.submeshes[static_cast<std::size_t>(slot)])
                ASSERT_EQ(m.vertices[i].position.y, height);
        }
    }
}

}  // namespace
}  // namespace pel
