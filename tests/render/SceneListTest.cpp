// The scene's draw list, built without GL: which meshes share a call, what moves to the world,
// which pieces are cards, and the order they are drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/resource/Texture.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "render/NullSubmitter.h"
#include "render/SceneListBuilder.h"

using namespace pel;

namespace {

Texture solid(const char* name, std::uint8_t red) { return Texture(name, 2, 2, std::vector<std::uint8_t>(16, red)); }

// A flat square of `quads` x 1 quads in `slots` material slots (quad i in slot i % slots).
Mesh strip(int quads, int slots = 1) {
    Mesh m;
    m.submeshes.resize(static_cast<std::size_t>(slots));
    for (int q = 0; q < quads; ++q) {
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (const Vec2 c : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)})
            m.vertices.push_back(MeshVertex{Vec3(static_cast<float>(q) + c.x, 0.f, c.y), Vec3(0, 1, 0), c});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            m.submeshes[static_cast<std::size_t>(q % slots)].push_back(first + i);
    }
    m.computeBounds();
    return m;
}

struct World {
    Scene scene;
    Camera* camera = nullptr;
    World() {
        SceneNode& eye = scene.createNode("eye");
        eye.setLocalPosition({0, 10, -10});
        eye.setLocalEulerAngles({45, 0, 0});
        camera = &eye.addComponent<Camera>();
    }
    MeshRenderer& add(const Mesh* mesh, const Texture* texture, Vec3 at = Vec3(0.f), Color color = Color::rgba(1, 1, 1)) {
        SceneNode& n = scene.createNode("piece");
        n.setLocalPosition(at);
        MeshRenderer& r = n.addComponent<MeshRenderer>();
        r.mesh = mesh;
        r.material().mainTexture = texture;
        r.material().color = color;
        return r;
    }
    SceneDrawList build(SceneListOptions options = {}) {
        SceneListBuilder builder;
        builder.options = options;
        SceneDrawList list;
        builder.build(scene.root(), *camera, 9.f / 16.f, list);
        return list;
    }
};

std::vector<SceneDrawKind> kinds(const SceneDrawList& list) {
    std::vector<SceneDrawKind> out;
    for (const SceneDraw& d : list.draws) out.push_back(d.kind);
    return out;
}

constexpr SceneListOptions kNoWorld{true, false, true};

}  // namespace

TEST(SceneList, OneCallPerMeshSlotAndTextureWithItsInstances) {
    World w;
    const Texture a = solid("a", 10), b = solid("b", 20);
    const Mesh one = strip(1), twoSlots = strip(2, 2);
    for (int i = 0; i < 3; ++i) w.add(&one, &a, Vec3(static_cast<float>(i), 0, 0));
    w.add(&one, &b);
    MeshRenderer& multi = w.add(&twoSlots, &a);
    multi.materials.push_back(Material{Color::rgba(1, 0, 0), &b});
    // Not drawn: a clear material, a renderer switched off, a node switched off.
    w.add(&one, &b, Vec3(0.f), Color{1, 1, 1, 0});
    w.add(&one, &a).enabled = false;
    w.scene.createNode("off").setActive(false);
    w.add(&one, &b).node().setActive(false);

    const SceneDrawList list = w.build(kNoWorld);
    ASSERT_EQ(list.draws.size(), 4u);
    std::vector<std::size_t> counts;
    for (const SceneDraw& d : list.draws) {
        EXPECT_EQ(d.kind, SceneDrawKind::MeshBatch);
        counts.push_back(d.count);
    }
    // The first mesh was made first, so its batches come first: three with a, one with b; then
    // the two-slot mesh, one instance a slot.
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 1, 1, 1}));
    EXPECT_EQ(list.draws[2].slot, 0);
    EXPECT_EQ(list.draws[3].slot, 1);
    EXPECT_EQ(list.draws[3].texture, &b);
    EXPECT_EQ(list.instances.size(), 6u);
    EXPECT_FLOAT_EQ(list.instances[1].model[12], 1.f) << "the second instance stands at x = 1";

    NullSubmitter null;
    null.beginFrame();
    null.submit(list);
    EXPECT_EQ(null.stats().sceneDrawCalls, 4);
    EXPECT_EQ(null.stats().triangles, 3 * 2 + 2 + 2 + 2);
}

TEST(SceneList, SmallBatchesMoveToTheWorldOneCallPerTextureAndBigOnesStayInstanced) {
    World w;
    const Texture a = solid("a", 10), b = solid("b", 20);
    const Mesh small = strip(1), other = strip(2);
    // 2048 corners or fewer move: 342 quads of 6 corners are past that.
    const Mesh big = strip(342);
    w.add(&small, &a, Vec3(5, 0, 0));
    w.add(&other, &a);
    w.add(&small, &b);
    w.add(&big, &a);

    const SceneDrawList list = w.build();
    EXPECT_EQ(kinds(list), (std::vector<SceneDrawKind>{SceneDrawKind::MeshBatch, SceneDrawKind::WorldBatch,
                                                       SceneDrawKind::WorldBatch}));
    EXPECT_EQ(list.draws[0].mesh, &big);
    const SceneDraw& ofA = list.draws[1];
    EXPECT_EQ(ofA.texture, &a);
    EXPECT_EQ(ofA.count, 6u + 12u);
    EXPECT_EQ(ofA.vertices, 4u + 8u);
    EXPECT_EQ(list.draws[2].texture, &b);
    // The first small mesh's first corner, moved to its node's place.
    EXPECT_FLOAT_EQ(list.worldVertices[ofA.firstVertex].position[0], 5.f);
    for (const SceneDraw& d : list.draws) {
        if (d.kind != SceneDrawKind::WorldBatch) continue;
        for (std::size_t i = d.first; i < d.first + d.count; ++i) ASSERT_LT(list.worldIndices[i], d.vertices);
    }
}

TEST(SceneList, PiecesLyingFlatAreCardsDrawnLastPerTextureAndMask) {
    World w;
    const Texture picture = solid("picture", 10), mask = solid("mask", 200), wood = solid("wood", 90);
    Mesh piece = strip(1);
    piece.card.mask = &mask;
    piece.card.min = Vec2(0.f);
    piece.card.max = Vec2(1.f);
    for (int i = 0; i < 4; ++i) w.add(&piece, &picture, Vec3(static_cast<float>(i), 0, 0)).lyingFlat = true;
    w.add(&piece, &picture);  // still moving: drawn whole
    const Mesh table = strip(400);
    w.add(&table, &wood);

    SceneDrawList list = w.build();
    EXPECT_EQ(kinds(list),
              (std::vector<SceneDrawKind>{SceneDrawKind::MeshBatch, SceneDrawKind::WorldBatch, SceneDrawKind::Cards}));
    const SceneDraw& cards = list.draws.back();
    EXPECT_TRUE(cards.isCards());
    EXPECT_EQ(cards.count, 4u);
    EXPECT_EQ(cards.mask, &mask);
    EXPECT_EQ(list.cards, 4);

    list = w.build(SceneListOptions{false, true, true});
    EXPECT_EQ(list.cards, 0);
    for (const SceneDraw& d : list.draws) EXPECT_FALSE(d.isCards());
}

TEST(SceneList, WithoutInstancingTheSameTrianglesComeAsPlainBatches) {
    World w;
    const Texture picture = solid("picture", 10), mask = solid("mask", 200), wood = solid("wood", 90);
    Mesh piece = strip(1);
    piece.card.mask = &mask;
    for (int i = 0; i < 3; ++i) w.add(&piece, &picture, Vec3(static_cast<float>(i), 0, 0)).lyingFlat = true;
    const Mesh table = strip(400);
    w.add(&table, &wood);
    w.add(&piece, &picture);

    const SceneDrawList instanced = w.build();
    const SceneDrawList plain = w.build(SceneListOptions{true, true, false});
    EXPECT_EQ(kinds(plain), (std::vector<SceneDrawKind>{SceneDrawKind::WorldBatch, SceneDrawKind::WorldBatch,
                                                        SceneDrawKind::PlainCards}));
    EXPECT_TRUE(plain.instances.empty());
    const SceneDraw& cards = plain.draws.back();
    EXPECT_EQ(cards.vertices, 3u * 4u);
    EXPECT_EQ(cards.count, 3u * 6u);
    // Each corner carries the instance its card has when instanced.
    const SceneDraw& instancedCards = instanced.draws.back();
    ASSERT_EQ(instancedCards.kind, SceneDrawKind::Cards);
    for (std::size_t corner = 0; corner < cards.vertices; ++corner) {
        const SceneInstance& want = instanced.instances[instancedCards.first + corner / 4];
        const SceneInstance& got = plain.cardVertices[cards.firstVertex + corner].instance;
        ASSERT_EQ(std::vector<float>(got.model, got.model + 16), std::vector<float>(want.model, want.model + 16));
        ASSERT_EQ(std::vector<float>(got.maskScaleOffset, got.maskScaleOffset + 4),
                  std::vector<float>(want.maskScaleOffset, want.maskScaleOffset + 4));
    }

    NullSubmitter a, b;
    a.beginFrame();
    b.beginFrame();
    a.submit(instanced);
    b.submit(plain);
    EXPECT_EQ(a.stats().triangles, b.stats().triangles);
    EXPECT_EQ(a.stats().cards, b.stats().cards);
}

// What is drawn at a pixel is what a tap there picks: the ray through the pixel where the draw
// list's matrix puts a point passes through that point, on a phone, a tall phone and a tablet.
TEST(SceneList, PickingMeetsWhatIsDrawn) {
    struct Screen {
        const char* name;
        Vec2 pixels;
    };
    for (const Screen s : {Screen{"9:16", {1080, 1920}}, Screen{"9:21", {900, 2100}}, Screen{"3:4", {1200, 1600}}}) {
        SCOPED_TRACE(s.name);
        World w;
        w.camera->fieldOfView = 50.f;
        w.camera->detachedScreenSize = s.pixels;
        SceneListBuilder builder;
        SceneDrawList list;
        builder.build(w.scene.root(), *w.camera, s.pixels.x / s.pixels.y, list);
        for (const Vec3 p : {Vec3(0, 0, 0), Vec3(3.5f, 1, 2), Vec3(-4, 0, 6), Vec3(0, 2, -3)}) {
            const glm::vec4 clip = list.viewProjection * glm::vec4(p, 1.f);
            ASSERT_GT(clip.w, 0.f);
            const Vec2 pixel((clip.x / clip.w + 1.f) * 0.5f * s.pixels.x, (clip.y / clip.w + 1.f) * 0.5f * s.pixels.y);
            const Vec3 projected = w.camera->worldToScreenPoint(p);
            EXPECT_NEAR(projected.x, pixel.x, 0.05f);
            EXPECT_NEAR(projected.y, pixel.y, 0.05f);
            const Ray ray = w.camera->screenPointToRay(pixel);
            const Vec3 toP = p - ray.origin;
            const float miss = glm::length(toP - ray.direction * glm::dot(toP, ray.direction));
            EXPECT_LT(miss, 1e-3f) << "at " << p.x << ", " << p.y << ", " << p.z;
        }
    }
}

// A screen narrower than the camera's narrowest aspect is drawn with the wider angle, so what
// stands at the side of a phone's picture still shows on a taller one.
TEST(SceneList, NarrowScreenDrawsTheSidesOfAPhone) {
    World w;
    const Vec3 side = w.camera->node().position() + w.camera->node().forward() * 10.f;
    SceneListBuilder builder;
    SceneDrawList phone;
    builder.build(w.scene.root(), *w.camera, 9.f / 16.f, phone);
    // Just inside the right edge of a phone's picture.
    const glm::vec4 oneRight = phone.viewProjection * glm::vec4(side + w.camera->node().right(), 1.f);
    const float halfWidth = oneRight.w / oneRight.x;
    const Vec3 edge = side + w.camera->node().right() * halfWidth * 0.999f;
    SceneDrawList tall;
    builder.build(w.scene.root(), *w.camera, 9.f / 21.f, tall);
    for (const SceneDrawList* list : {&phone, &tall}) {
        const glm::vec4 e = list->viewProjection * glm::vec4(edge, 1.f);
        EXPECT_LE(e.x / e.w, 1.f);
        EXPECT_GT(e.x / e.w, 0.99f);
    }
}
