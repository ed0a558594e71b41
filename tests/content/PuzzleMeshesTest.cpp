/*
 * Checks the geometry in the shared PuzzleMeshes directly, with no session or scene. One helper
 * gathers the quad, jigsaw shapes, gems and colour marks into a list that feeds both the count and
 * the triangle checks, so a new kind of mesh is covered there once the helper collects it. Marks
 * are told apart by coarse silhouettes and gems by counts and rounded sizes. The tests only read
 * the meshes, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/meshes/JigsawMesh.h"
#include "content/meshes/PuzzleMeshes.h"

namespace pel {
namespace {

std::vector<const Mesh*> everyMesh() {
    const PuzzleMeshes& m = PuzzleMeshes::shared();
    std::vector<const Mesh*> out{&m.quad()};
    // jigsaw returns null for the three combinations of four equal codes; the check below drops
    // them, so 78 of the 81 are added.
    for (int l = 0; l < 3; ++l)
        for (int u = 0; u < 3; ++u)
            for (int r = 0; r < 3; ++r)
                for (int d = 0; d < 3; ++d)
                    if (const Mesh* j = m.jigsaw(l, u, r, d)) out.push_back(j);
    for (int k = 0; k < GemMesh::kStyles; ++k) out.push_back(m.gem(k));
    for (int k = 0; k < kColorMarkCount; ++k) out.push_back(&m.colorMark(static_cast<ColorMark>(k)));
    return out;
}

// Which cells of a 16 x 16 grid over the mark's circle the mark covers, seen from above.
std::vector<bool> silhouette(const Mesh& mesh) {
    constexpr int kGrid = 16;
    std::vector<bool> cells(kGrid * kGrid, false);
    // The point is outside when it lies to the left of one edge and to the right of another. Mixed
    // signs are the test, so either winding works, and a point exactly on an edge counts as
    // inside.
    const auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        // Twice the signed area of the triangle u, v, w; its sign tells on which side of the line
        // from u to v the point w lies.
        const auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
    };
    const float r = ColorMarkMesh::kRadius;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            // Samples cell centres: index 0 gives -0.9375 r and index 15 gives 0.9375 r.
            const Vec2 p(-r + 2.f * r * (static_cast<float>(i) + 0.5f) / kGrid,
                         -r + 2.f * r * (static_cast<float>(j) + 0.5f) / kGrid);
            const auto& list = mesh.submeshes[0];
            // Stops at the first triangle that covers the cell. Without that condition a later
            // triangle that misses the point would overwrite true with false.
            for (std::size_t t = 0; t + 2 < list.size() && !cells[static_cast<std::size_t>(i * kGrid + j)]; t += 3) {
                const auto at = [&](std::size_t k) {
                    const Vec3 v = mesh.vertices[list[t + k]].position;
                    // Dropping y gives the view from above.
                    return Vec2(v.x, v.z);
                };
                cells[static_cast<std::size_t>(i * kGrid + j)] = inside(p, at(0), at(1), at(2));
            }
        }
    return cells;
}

// The marks lie flat on a gem's table and read apart at a glance: every pair differs in a good
// part of its outline, not only in a detail.
TEST(PuzzleMeshes, ColourMarksAreFlatSymbolsThatDifferFromEachOther) {
    const PuzzleMeshes& m = PuzzleMeshes::shared();
    std::vector<std::vector<bool>> shapes;
    for (int k = 0; k < kColorMarkCount; ++k) {
        const Mesh& mesh = m.colorMark(static_cast<ColorMark>(k));
        SCOPED_TRACE(mesh.name);
        EXPECT_EQ(mesh.name, "mark_" + std::string(colorMarkName(static_cast<ColorMark>(k))));
        EXPECT_EQ(mesh.boundsMin.y, 0.f);
        EXPECT_EQ(mesh.boundsMax.y, 0.f);
        for (const MeshVertex& v : mesh.vertices) {
            EXPECT_EQ(v.normal, Vec3(0.f, 1.f, 0.f));
            // A tip may reach 26 percent past kRadius, though the silhouette grid samples just
            // -kRadius to kRadius on each axis.
            EXPECT_LE(glm::length(Vec2(v.position.x, v.position.z)), ColorMarkMesh::kRadius * 1.26f);
        }
        shapes.push_back(silhouette(mesh));
        // At least 30 of the 256 cells, so a mark too thin to see fails even if its outline is
        // unique.
        EXPECT_GE(std::count(shapes.back().begin(), shapes.back().end(), true), 30);
    }
    // Starting b at a + 1 compares each pair once and never a mark with itself.
    for (std::size_t a = 0; a < shapes.size(); ++a)
        for (std::size_t b = a + 1; b < shapes.size(); ++b) {
            int differ = 0;
            for (std::size_t c = 0; c < shapes[a].size(); ++c) differ += shapes[a][c] != shapes[b][c] ? 1 : 0;
            EXPECT_GE(differ, 30) << colorMarkName(static_cast<ColorMark>(a)) << " and "
                                  << colorMarkName(static_cast<ColorMark>(b));
        }
}

TEST(PuzzleMeshes, HoldsEveryTemplateMeshAndNothingElse) {
    const PuzzleMeshes& m = PuzzleMeshes::shared();
    EXPECT_EQ(&m, &PuzzleMeshes::shared());
    // The quad, the jigsaw shapes, the gems and the colour marks: 107 in all.
    EXPECT_EQ(everyMesh().size(), 1u + 78u + 18u + 10u);
    // The first three have four equal codes; the last two have a code outside 0 to 2. Both kinds
    // give null, so callers must check the result before using it.
    for (const auto& [l, u, r, d] : {std::tuple{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 0, 1, 2}, {0, -1, 1, 2}})
        EXPECT_EQ(m.jigsaw(l, u, r, d), nullptr) << l << u << r << d;
    // Valid gem indexes run from 0 to kStyles - 1; these are the nearest values on either side.
    EXPECT_EQ(m.gem(-1), nullptr);
    EXPECT_EQ(m.gem(GemMesh::kStyles), nullptr);
}

TEST(PuzzleMeshes, EveryTriangleFacesTheWayItsNormalsPoint) {
    for (const Mesh* mesh : everyMesh()) {
        SCOPED_TRACE(mesh->name);
        for (const MeshVertex& v : mesh->vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-5f);
            ASSERT_TRUE(glm::all(glm::greaterThanEqual(v.position, mesh->boundsMin - Vec3(1e-6f))));
            ASSERT_TRUE(glm::all(glm::lessThanEqual(v.position, mesh->boundsMax + Vec3(1e-6f))));
        }
        for (const auto& list : mesh->submeshes) {
            // These are ASSERTs because the loop relies on them: a length divisible by three keeps
            // t + 2 inside the list, and the index check must pass before the vertices are read.
            ASSERT_FALSE(list.empty());
            ASSERT_EQ(list.size() % 3, 0u);
            for (std::size_t t = 0; t < list.size(); t += 3) {
                ASSERT_LT(std::max({list[t], list[t + 1], list[t + 2]}), mesh->vertices.size());
                // With a = (0, 0, 0), b = (0, 0, 1) and c = (1, 0, 0) the cross product is (0, 1,
                // 0), so that triangle faces up.
                const MeshVertex& a = mesh->vertices[list[t]];
                const MeshVertex& b = mesh->vertices[list[t + 1]];
                const MeshVertex& c = mesh->vertices[list[t + 2]];
                // Clockwise seen from the front: the left-handed cross product points at the viewer.
                const Vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
                // The length is twice the triangle's area; near zero there is no reliable
                // direction to hold the normals against.
                ASSERT_GT(glm::length(facing), 1e-7f) << "degenerate triangle " << t / 3;
                // Each corner's normal may lean away from the flat face, but by less than 90
                // degrees.
                for (const MeshVertex* v : {&a, &b, &c})
                    ASSERT_GT(glm::dot(facing, v->normal), 0.f) << "triangle " << t / 3;
            }
        }
    }
}

TEST(PuzzleMeshes, GemsAreDistinctStonesThatFitACell) {
    // The key is vertex count, triangle count and the extents in x, z and y; two gems alike in all
    // five collapse into one entry and fail the final count.
    std::set<std::tuple<std::size_t, std::size_t, int, int, int>> shapes;
    for (int k = 0; k < GemMesh::kStyles; ++k) {
        const Mesh& g = *PuzzleMeshes::shared().gem(k);
        SCOPED_TRACE(g.name);
        EXPECT_EQ(g.materialSlots(), 1);
        const GemMesh::Style& s = GemMesh::styles()[static_cast<std::size_t>(k)];
        EXPECT_GE(s.sides, 3);
        EXPECT_LE(s.sides, 10);
        // Inside the cell, and above the frame once the holder lifts it by 0.4.
        EXPECT_LE(std::max(g.boundsMax.x, -g.boundsMin.x), 0.5f);
        EXPECT_LE(std::max(g.boundsMax.z, -g.boundsMin.z), 0.5f);
        // Lifted by 0.4, a lowest point of -0.4 ends at 0.
        EXPECT_GE(g.boundsMin.y, -0.4f);
        EXPECT_GT(g.boundsMax.y, 0.f);
        // Rounds to thousandths so that float noise cannot pass for a different shape: 0.49996 and
        // 0.50004 both become 500.
        auto mm = [](float v) { return static_cast<int>(std::lround(v * 1000.f)); };
        shapes.insert({g.vertices.size(), g.triangleCount(), mm(g.boundsMax.x - g.boundsMin.x),
                       mm(g.boundsMax.z - g.boundsMin.z), mm(g.boundsMax.y - g.boundsMin.y)});
    }
    EXPECT_EQ(shapes.size(), static_cast<std::size_t>(GemMesh::kStyles));
}

TEST(PuzzleMeshes, QuadCoversOneCellWithTheWholePicture) {
    const Mesh& q = PuzzleMeshes::shared().quad();
    // Exact comparison is fine here, as 0.5 has an exact float value.
    EXPECT_EQ(q.boundsMin, Vec3(-0.5f, 0.f, -0.5f));
    EXPECT_EQ(q.boundsMax, Vec3(0.5f, 0.f, 0.5f));
    // x drives u and z drives v: the corner at (-0.5, -0.5) maps to (0, 0) and the one at (0.5,
    // 0.5) to (1, 1).
    for (const MeshVertex& v : q.vertices) EXPECT_EQ(v.uv, Vec2(v.position.x + 0.5f, v.position.z + 0.5f));
}

}  // namespace
}  // namespace pel
