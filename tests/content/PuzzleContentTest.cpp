/*
 * Checks the node tree a GameSession builds for the puzzle, before the game is started: two
 * parents full of shape templates, and the puzzle template with the piece template inside it. The
 * fixture builds a new session for each test and reaches the templates through its LevelControl.
 * Jigsaw and quad meshes are compared by address with PuzzleMeshes::shared(), so a private copy of
 * equal geometry would fail. The last test clones the puzzle template to prove that pointers
 * between its nodes move over to the copy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/GameSession.h"
#include "content/meshes/PuzzleMeshes.h"
#include "core/MainControl.h"
#include "factory/ZBCatch.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/MeshRenderer.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"

namespace pel {
namespace {

// Only the seed departs from the default options, so each test builds its session from the same
// input.
GameOptions seeded() {
    GameOptions o;
    o.seed = 7;
    return o;
}

// Compares field by field because a renderer holds Material objects of its own, which never share
// an address with the level's material.
bool sameMaterial(const Material& a, const Material& b) {
    return a.color == b.color && a.mainTexture == b.mainTexture && a.textureScale == b.textureScale &&
           a.textureOffset == b.textureOffset;
}

// The authored scene as built, before start-up.
class PuzzleContentTest : public ::testing::Test {
protected:
    GameSession session{seeded()};
    // Has to stay below session: members are initialised in declaration order, and this reference
    // is taken from the session's scene.
    LevelControl& lc = *session.mainControl().node().getComponent<LevelControl>();
};

TEST_F(PuzzleContentTest, ShapeTemplatesCoverEveryCodeCombinationButFourEqual) {
    SceneNode& parent = *lc.samplePiciesType1Parent;
    EXPECT_FALSE(parent.activeSelf());  // templates are cloned, never drawn in place
    // Three codes in four places give 3 x 3 x 3 x 3 = 81 names; 0000, 1111 and 2222 are left out,
    // which leaves 78.
    EXPECT_EQ(parent.childCount(), 78);
    for (int l = 0; l < 3; ++l)
        for (int u = 0; u < 3; ++u)
            for (int r = 0; r < 3; ++r)
                for (int d = 0; d < 3; ++d) {
                    // The name spells the codes in loop order: l = 0, u = 1, r = 2, d = 1 looks
                    // for "0121".
                    const std::string name{char('0' + l), char('0' + u), char('0' + r), char('0' + d)};
                    SCOPED_TRACE(name);
                    SceneNode* shape = parent.find(name);
                    if (l == u && u == r && r == d) {
                        EXPECT_EQ(shape, nullptr);
                        continue;
                    }
                    ASSERT_NE(shape, nullptr);
                    const MeshRenderer* renderer = shape->getComponent<MeshRenderer>();
                    ASSERT_NE(renderer, nullptr);
                    ASSERT_NE(renderer->mesh, nullptr);
                    EXPECT_EQ(renderer->mesh, PuzzleMeshes::shared().jigsaw(l, u, r, d));
                    EXPECT_EQ(renderer->mesh->materialSlots(), 3);
                    ASSERT_EQ(renderer->materials.size(), 3u);
                    EXPECT_TRUE(sameMaterial(renderer->materials[0], *lc.puzzleMaterial));
                    // Neighbouring slots must differ in colour; slot 2 is held against slot 1, not
                    // against slot 0.
                    EXPECT_NE(renderer->materials[1].color, renderer->materials[0].color);
                    EXPECT_NE(renderer->materials[2].color, renderer->materials[1].color);
                    const Vec3 span = renderer->mesh->boundsMax - renderer->mesh->boundsMin;
                    // Together with the zero sum of the x bounds below, this puts x at about
                    // -0.83333 to 0.83333 whatever the four codes are.
                    EXPECT_NEAR(span.x, 1.66666f, 1e-4f);
                    EXPECT_NEAR(span.z, 1.66666f, 1e-4f);
                    EXPECT_NEAR(renderer->mesh->boundsMin.x + renderer->mesh->boundsMax.x, 0.f, 1e-6f);
                    EXPECT_GT(span.y, 0.f);
                }
}

TEST_F(PuzzleContentTest, GemTemplatesAreEighteenStonesOfOneSlot) {
    SceneNode& parent = *lc.samplePiciesType2Parent;
    EXPECT_FALSE(parent.activeSelf());
    EXPECT_EQ(parent.childCount(), 18);
    // Collects addresses, so two gems sharing one mesh would leave 17 entries at the end instead
    // of 18.
    std::set<const Mesh*> meshes;
    for (const char* name :
         {"gem_01", "gem_02", "gem_03", "gem_04", "gem_05", "gem_06", "gem_07", "gem_08", "gem_09", "gem_10", "gem_11",
          "gem_12", "gem_13", "gem_14", "gem_15", "gem_16", "gem_17", "gem_18"}) {
        SCOPED_TRACE(name);
        SceneNode* gem = parent.find(name);
        ASSERT_NE(gem, nullptr);
        const MeshRenderer* r = gem->getComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->mesh, nullptr);
        EXPECT_EQ(r->mesh->name, name);
        EXPECT_EQ(r->materials.size(), 1u);
        meshes.insert(r->mesh);
    }
    EXPECT_EQ(meshes.size(), 18u);
}

TEST_F(PuzzleContentTest, PieceTemplateIsWiredToItsOwnSevenNodes) {
    PuzzlePC& puzzle = *lc.samplePuzzle;
    ASSERT_NE(puzzle.samplePicies, nullptr);
    PiciePC& p = *puzzle.samplePicies;
    SceneNode& root = p.node();
    EXPECT_EQ(root.parent(), &puzzle.node());
    EXPECT_TRUE(root.activeSelf());  // frame slots stay active once cloned

    int nodes = 0;
    // A lambda cannot call itself by name, so it receives itself as the first argument; that is
    // why the call passes count as well as the root.
    auto count = [&](auto& self, const SceneNode& n) -> void {
        ++nodes;
        for (const SceneNode* c : n.children()) self(self, *c);
    };
    count(count, root);
    // The root, the shape holder, four quads and the catch node: 1 + 1 + 4 + 1.
    EXPECT_EQ(nodes, 7);

    ASSERT_NE(p.puzzleObj, nullptr);
    EXPECT_EQ(p.puzzleObj->parent(), &root);
    EXPECT_TRUE(p.puzzleObj->activeSelf());
    // The holder is bare: the shape clone under it brings the mesh.
    EXPECT_EQ(p.puzzleObj->getComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(p.puzzleMesh, nullptr);
    // These four do have a mesh of their own, the one shared quad, and start switched off, unlike
    // the holder.
    for (SceneNode* n : {p.gameGroundEdges, p.puzzleObjOptimize, p.puzzleGroundOptimize, p.picieDiamondBack}) {
        ASSERT_NE(n, nullptr);
        SCOPED_TRACE(n->name());
        EXPECT_EQ(n->parent(), &root);
        EXPECT_FALSE(n->activeSelf());
        const MeshRenderer* r = n->getComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mesh, &PuzzleMeshes::shared().quad());
    }
    // The links run from the trigger volume to its listener zBCatch, and from there to this piece
    // as catchReceiver. Both ends are checked, since either one left unset would break the path.
    ASSERT_NE(p.zBCatch, nullptr);
    SceneNode& catchNode = p.zBCatch->node();
    EXPECT_EQ(catchNode.parent(), &root);
    EXPECT_FALSE(catchNode.activeSelf());
    EXPECT_EQ(p.zBCatch->catchType, EnumCatchType::PicieGround);
    EXPECT_EQ(p.zBCatch->catchReceiver, &p);
    const TriggerVolume* volume = catchNode.getComponent<TriggerVolume>();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->listener, p.zBCatch);
    // Fits one cell of the piece's own units.
    EXPECT_LE(
        volume->shape == TriggerShape::Box ? std::max(volume->halfExtents.x, volume->halfExtents.z) : volume->radius,
        0.5f);
    // Measured against a default-built Material, so this shows that a colour was really assigned.
    EXPECT_NE(p.material_aqua.color, Material{}.color);
    // The template carries neither of these, so code that reads them from a piece has to wait
    // until they are set.
    EXPECT_EQ(p.puzzlePicture, nullptr);
    EXPECT_EQ(p.matYan, nullptr);
}

TEST_F(PuzzleContentTest, PuzzleTemplateHoldsItsParentsThePictureAndTwoCheckerShades) {
    PuzzlePC& puzzle = *lc.samplePuzzle;
    ASSERT_NE(puzzle.parentPicieGround, nullptr);
    ASSERT_NE(puzzle.parentPicieGame, nullptr);
    EXPECT_EQ(puzzle.parentPicieGround->parent(), &puzzle.node());
    EXPECT_EQ(puzzle.parentPicieGame->parent(), &puzzle.node());
    EXPECT_NE(puzzle.parentPicieGround, puzzle.parentPicieGame);
    // The same Material object, not an equal one: a change made through lc.puzzleMaterial also
    // shows through the puzzle.
    EXPECT_EQ(puzzle.puzzlePicture, lc.puzzleMaterial);
    EXPECT_NE(puzzle.puzzleGroundMaterials[0].color, puzzle.puzzleGroundMaterials[1].color);
}

TEST_F(PuzzleContentTest, ClonedPuzzleTemplateCarriesItsOwnPieceTemplate) {
    Scene& scene = session.engine().scene();
    SceneNode& copy = scene.instantiate(lc.samplePuzzle->node());
    PuzzlePC& puzzle = *copy.getComponent<PuzzlePC>();
    ASSERT_NE(puzzle.samplePicies, nullptr);
    // If instantiate copied pointers as they stand, the clone's samplePicies would still be the
    // original's piece, and work on one puzzle would reach into the other.
    EXPECT_NE(puzzle.samplePicies, lc.samplePuzzle->samplePicies);
    EXPECT_TRUE(puzzle.samplePicies->node().isChildOf(&copy));
    EXPECT_TRUE(puzzle.parentPicieGame->isChildOf(&copy));
    const PiciePC& p = *puzzle.samplePicies;
    for (const SceneNode* n : {p.puzzleObj, p.gameGroundEdges, p.puzzleObjOptimize, p.puzzleGroundOptimize,
                               p.picieDiamondBack, &p.zBCatch->node()})
        EXPECT_TRUE(n->isChildOf(&p.node())) << n->name();
    // This pointer leads back up from a nested node to the piece, so it too must name the copied
    // piece rather than the template's.
    EXPECT_EQ(p.zBCatch->catchReceiver, &p);
}

}  // namespace
}  // namespace pel
