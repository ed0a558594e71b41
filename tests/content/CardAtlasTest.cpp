#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <set>
#include <utility>

#include "content/meshes/CardAtlas.h"
#include "content/meshes/JigsawMesh.h"
#include "content/meshes/PuzzleMeshes.h"

namespace pel {
namespace {

// The mask texel under the mesh point (x, z), as the back-end samples it on the card.
struct Sample {
    float distance;  // alpha: above 0.5 inside the outline
    Vec3 normal;
};

Sample sampleAt(const Mesh& mesh, Vec2 xz) {
    const MeshCard& card = mesh.card;
    const Texture& mask = *card.mask;
    const Vec2 local = (xz - card.min) / (card.max - card.min);
    const Vec2 uv = card.maskOffset + local * card.maskScale;
    const int tx = static_cast<int>(uv.x * static_cast<float>(mask.width()));
    const int ty = static_cast<int>(uv.y * static_cast<float>(mask.height()));
    const Color c = mask.getPixel(tx, ty);
    // The stored normal is squeezed by the card's stretch; stretch it back to compare.
    const Vec2 size = card.max - card.min;
    const Vec3 n = Vec3(c.r, c.g, c.b) * 2.f - 1.f;
    return Sample{c.a, glm::normalize(Vec3(n.x * size.x, n.y, n.z * size.y))};
}

TEST(CardAtlas, EveryShapeAndGemHasACellOfItsOwnInOneMask) {
    const PuzzleMeshes& meshes = PuzzleMeshes::shared();
    EXPECT_EQ(meshes.cards().cards(), 78 + 18);
    std::set<std::pair<float, float>> cells;
    const auto check = [&](const Mesh* m) {
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->card.mask, &meshes.cards().texture()) << m->name;
        EXPECT_TRUE(cells.insert({m->card.maskOffset.x, m->card.maskOffset.y}).second) << m->name;
        EXPECT_EQ(m->card.materialSlot, 0) << m->name;
    };
    for (int l = 0; l < 3; ++l)
        for (int u = 0; u < 3; ++u)
            for (int r = 0; r < 3; ++r)
                for (int d = 0; d < 3; ++d)
                    if (JigsawMesh::hasTemplate(l, u, r, d)) check(meshes.jigsaw(l, u, r, d));
    for (int k = 0; k < GemMesh::kStyles; ++k) check(meshes.gem(k));
    EXPECT_EQ(meshes.quad().card.mask, nullptr);  // flat already
}

TEST(CardAtlas, AJigsawCardIsCutAtItsTabsAndBlanksAndShowsThePictureAsTheFaceDoes) {
    // Left flat, up a tab, right a blank, down a tab.
    const Mesh& mesh = *PuzzleMeshes::shared().jigsaw(0, 1, 2, 1);
    const MeshCard& card = mesh.card;
    EXPECT_FLOAT_EQ(card.height, JigsawMesh::kThickness);
    const Vec2 uvLo = JigsawMesh::windowUv(card.min), uvHi = JigsawMesh::windowUv(card.max);
    EXPECT_NEAR(card.uvMin.x, uvLo.x, 1e-5f);
    EXPECT_NEAR(card.uvMin.y, uvLo.y, 1e-5f);
    EXPECT_NEAR(card.uvMax.x, uvHi.x, 1e-5f);
    EXPECT_NEAR(card.uvMax.y, uvHi.y, 1e-5f);

    struct Case {
        const char* where;
        Vec2 xz;
        bool inside;
    };
    const Case cases[] = {
        {"centre", {0.f, 0.f}, true},
        {"inside the flat left edge", {-0.45f, 0.f}, true},
        {"beyond the flat left edge", {-0.58f, 0.f}, false},
        {"head of the up tab", {0.f, 0.5f + 0.24f}, true},
        {"beside the up tab's neck", {0.3f, 0.58f}, false},
        {"in the right blank", {0.5f - 0.24f, 0.f}, false},
        {"beside the right blank", {0.4f, 0.3f}, true},
        {"head of the down tab", {0.f, -0.5f - 0.24f}, true},
        {"window corner", {0.8f, 0.8f}, false},
    };
    for (const Case& c : cases) {
        const Sample s = sampleAt(mesh, c.xz);
        EXPECT_EQ(s.distance > 0.5f, c.inside) << c.where << ": " << s.distance;
    }
    // The face is flat: its normal is straight up.
    EXPECT_GT(sampleAt(mesh, Vec2(0.1f, -0.2f)).normal.y, 0.99f);
    // The field falls off smoothly across the outline rather than stepping.
    const float a = sampleAt(mesh, Vec2(-0.5f + 0.02f, 0.f)).distance;
    EXPECT_GT(a, 0.5f);
    EXPECT_LT(a, 0.8f);
}

TEST(CardAtlas, AGemCardShowsItsTableFlatAndItsCrownFacetsLeaningOut) {
    const Mesh& mesh = *PuzzleMeshes::shared().gem(0);  // round brilliant
    const GemMesh::Style& style = GemMesh::styles()[0];
    EXPECT_NEAR(mesh.card.height, style.crown, 1e-5f);
    const Sample table = sampleAt(mesh, Vec2(0.f, 0.f));
    EXPECT_GT(table.distance, 0.5f);
    EXPECT_GT(table.normal.y, 0.99f);
    // Between table and girdle, towards +x: a crown facet that leans towards +x.
    const float r = GemMesh::kRadius * (style.table + 1.f) * 0.5f;
    const Sample crown = sampleAt(mesh, Vec2(r, 0.f));
    EXPECT_GT(crown.distance, 0.5f);
    EXPECT_LT(crown.normal.y, 0.95f);
    EXPECT_GT(crown.normal.x, 0.2f);
    EXPECT_LT(sampleAt(mesh, Vec2(GemMesh::kRadius * 1.06f, 0.f)).distance, 0.5f);
}

}  // namespace
}  // namespace pel
