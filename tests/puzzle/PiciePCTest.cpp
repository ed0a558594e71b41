/*
 * Checks one puzzle piece at a time: its shape, the part of the picture it shows, its look in the
 * states of play, its animation handle and what a clone of it points to. The fixture clones a
 * puzzle into a session that has not been started, and its make function takes a piece through the
 * setup calls in order. Looks are compared as text made from materials, active flags and scales,
 * so that a failure shows what changed. Jigsaw pieces are the default; useDiamonds turns the
 * puzzle into a gem board, and pieces made after that come out as gems.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/MainControl.h"
#include "factory/ZBCatch.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/resource/Texture.h"
#include "platform/scene/MeshRenderer.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzleDiamond.h"
#include "puzzle/PuzzlePC.h"

namespace pel {
namespace {

using S = EnumPiciesStatusType;
using Kind = EnumPicieGameType;

// A fixed seed gives the sessions of these tests the same random sequence.
GameOptions seeded() {
    GameOptions o;
    o.seed = 3;
    return o;
}

// The texture is printed as an address, so two materials match only if they share the same texture
// object. Numbers print with six significant digits, so smaller differences do not show.
std::string describe(const Material& m) {
    std::ostringstream s;
    s << "{" << m.color.r << "," << m.color.g << "," << m.color.b << "," << m.color.a << " tex " << m.mainTexture
      << " scale " << m.textureScale.x << "," << m.textureScale.y << " offset " << m.textureOffset.x << ","
      << m.textureOffset.y << "}";
    return s.str();
}

template <class List>
std::string describeList(const List& list) {
    std::string out = "[";
    for (const Material& m : list) out += describe(m);
    return out + "]";
}
// Both overloads produce the same text, which lets a renderer's own list be compared with an
// expected vector.
std::string describe(const MaterialList& list) { return describeList(list); }
std::string describe(const std::vector<Material>& list) { return describeList(list); }

// Everything a look can change, as text, so a failed comparison shows what moved.
std::string looks(const PiciePC& p) {
    std::ostringstream s;
    // A missing node adds nothing to the text. For the others the active flag, the x and z scale
    // and the materials are recorded, but not the position or the mesh.
    auto node = [&](const char* what, const SceneNode* n) {
        if (!n) return;
        s << what << (n->activeSelf() ? " on " : " off ") << n->localScale().x << "," << n->localScale().z << " ";
        if (const MeshRenderer* r = n->getComponent<MeshRenderer>()) s << describe(r->materials);
        s << "\n";
    };
    node("shape", p.puzzleObj);
    node("holder", p.puzzleObj ? p.puzzleObj->parent() : nullptr);
    node("edges", p.gameGroundEdges);
    node("flat", p.puzzleObjOptimize);
    node("frameQuad", p.puzzleGroundOptimize);
    node("back", p.picieDiamondBack);
    if (p.zBCatch) {
        node("catch", &p.zBCatch->node());
        s << static_cast<int>(p.zBCatch->catchType);
    }
    return s.str();
}

// The root counts as inside itself, and null counts as outside, so a pointer lost in cloning fails
// the check.
bool inside(const SceneNode* n, const SceneNode& root) { return n && (n == &root || n->isChildOf(&root)); }

// A session's authored scene (not started) with a puzzle cloned from the puzzle template, whose
// pieces the tests clone from its piece template and set up one by one.
class PiciePCTest : public ::testing::Test {
protected:
    PiciePCTest() {
        // The session is not started, so the links the pieces follow are set by hand here.
        mc.levelControl = &lc;
        // 2 x 2 texels, bottom row first.
        picture = engine().resources().addTexture(
            "puzzle_img/piece_test",
            Texture("piece_test", 2, 2, {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255}));
        // The picture goes onto the shared material before pieces are made, because textureSetting
        // gives their own materials this texture.
        lc.puzzleMaterial->mainTexture = picture;
        puzzle = engine().scene().instantiate(lc.samplePuzzle->node()).getComponent<PuzzlePC>();
        puzzle->mc = &mc;
    }

    Engine& engine() { return session.engine(); }

    // Runs the setup in the order the steps depend on: the owner first, then the cell and kind,
    // then the edges that choose the shape, and last the materials laid on that shape. Note that
    // the edge codes go in as left, right, up, down.
    PiciePC& make(Kind kind, int x, int y, int tx, int ty, int left, int right, int up, int down) {
        SceneNode* parent = kind == Kind::PiciesGame ? puzzle->parentPicieGame : puzzle->parentPicieGround;
        auto& p = *engine().scene().instantiate(puzzle->samplePicies->node(), parent).getComponent<PiciePC>();
        p.firstSetting(puzzle);
        // Indices run down a column before moving to the next: cell (2, 1) on a board 3 high is 2
        // * 3 + 1 = 7.
        p.createPicies(x * ty + y, x, y, tx, ty, kind);
        p.indentationsSetting(left, right, up, down);
        p.textureSetting();
        return p;
    }
    // A jigsaw game piece in the middle of a 3 x 3 board.
    PiciePC& jigsawPiece() { return make(Kind::PiciesGame, 1, 1, 3, 3, 1, 2, 2, 1); }

    // A diamond board whose cell (x, y) has colour (x/10, y/10, 0.5) and style x * ty + y.
    void useDiamonds(int tx, int ty) {
        // Has to run before the pieces are made, since they read the shape type and the cell data
        // during setup. A second call replaces the board, and nothing here switches the puzzle
        // back to jigsaw.
        puzzle->piciesShapeType = EnumPiciesShapeType::Diamond;
        puzzle->puzzleDiamond = std::make_unique<PuzzleDiamond>();
        PuzzleDiamond& d = *puzzle->puzzleDiamond;
        d.totalX = tx;
        d.totalY = ty;
        d.imgColors.resize(tx, ty);
        d.diamondColorStyleIndexs.resize(tx, ty);
        for (int x = 0; x < tx; ++x)
            for (int y = 0; y < ty; ++y) {
                d.imgColors(x, y) = Color::rgba(0.1f * static_cast<float>(x), 0.1f * static_cast<float>(y), 0.5f, 1.f);
                // The remainder keeps styles in range when a board has more cells than there are
                // gem styles.
                d.diamondColorStyleIndexs(x, y) = (x * ty + y) % PuzzleDiamond::kGemStyles;
            }
    }

    // The session comes first because the two references below are bound through it.
    GameSession session{seeded()};
    MainControl& mc = session.mainControl();
    LevelControl& lc = *mc.node().getComponent<LevelControl>();
    const Texture* picture = nullptr;
    PuzzlePC* puzzle = nullptr;
};

TEST_F(PiciePCTest, ShapeIsACloneOfTheTemplateNamedLeftUpRightDown) {
    // The template gets an unusual rotation, scale and position so the checks can tell what is
    // carried over: rotation and scale are copied, while the position is reset to zero under the
    // holder.
    SceneNode& tpl = *lc.samplePiciesType1Parent->find("0121");
    tpl.setLocalEulerAngles(Vec3(0.f, 90.f, 0.f));
    tpl.setLocalScale(Vec3(1.f, 2.f, 1.f));
    tpl.setLocalPosition(Vec3(3.f, 4.f, 5.f));

    // Arguments come as left, right, up, down.
    PiciePC& p = make(Kind::PiciesGame, 0, 1, 3, 3, 0, 2, 1, 1);
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.right, 2);
    EXPECT_EQ(p.up, 1);
    EXPECT_EQ(p.down, 1);
    ASSERT_NE(p.puzzleObj, nullptr);
    // The name lists the codes clockwise from the left, unlike the arguments: left 0, up 1, right
    // 2, down 1 gives 0121.
    EXPECT_EQ(p.puzzleObj->name(), "0121");
    EXPECT_EQ(p.puzzleObj->parent()->name(), "PuzzleObj");
    EXPECT_EQ(p.puzzleObj->parent()->parent(), &p.node());
    EXPECT_EQ(p.puzzleObj->localPosition(), Vec3(0.f));
    EXPECT_EQ(p.puzzleObj->localRotation(), tpl.localRotation());
    EXPECT_EQ(p.puzzleObj->localScale(), tpl.localScale());
    EXPECT_EQ(p.puzzleMesh, p.puzzleObj->getComponent<MeshRenderer>());
    // The mesh itself is shared with the template, not copied.
    EXPECT_EQ(p.puzzleMesh->mesh, tpl.getComponent<MeshRenderer>()->mesh);

    // A frame slot takes the same outline as its piece.
    PiciePC& slot = make(Kind::PiciesGround, 0, 1, 3, 3, 0, 2, 1, 1);
    EXPECT_EQ(slot.puzzleMesh->mesh, p.puzzleMesh->mesh);
}

TEST_F(PiciePCTest, MissingShapeTemplateIsLoggedAndNothingIsSubstituted) {
    // The codes used below, left 2, up 1, right 0 and down 1, look for exactly this name, so
    // renaming the template makes the search fail.
    lc.samplePiciesType1Parent->find("2101")->setName("gone");
    auto& p =
        *engine().scene().instantiate(puzzle->samplePicies->node(), puzzle->parentPicieGame).getComponent<PiciePC>();
    p.firstSetting(puzzle);
    SceneNode* holder = p.puzzleObj;
    p.indentationsSetting(2, 0, 1, 1);
    // On failure the piece keeps pointing at the empty holder, so puzzleObj is still not null.
    EXPECT_EQ(p.puzzleObj, holder);
    EXPECT_EQ(holder->childCount(), 0);
    bool logged = false;
    for (const auto& line : engine().log().lines()) logged |= line.text == "shape template missing: 2101";
    EXPECT_TRUE(logged);
}

TEST_F(PiciePCTest, GamePieceShowsItsOwnWindowOfThePicture) {
    struct Case {
        const char* what;
        bool diamond;
        int tx, ty, x, y;
        Vec2 scale, offset;
    };
    // A jigsaw window is 1.66666 cells wide: the cell plus a third of a cell of tab margin on both
    // sides. For 2 x 2 that is 1.66666 / 2 = 0.83333, starting 0.166666 before the cell. Rows
    // count from the top while texture y counts from the bottom, so row 1 of 2 starts at 0.
    // Diamond cells have no tabs and take exactly 1 / tx.
    const Case cases[] = {
        {"2x2 cell (1,1)", false, 2, 2, 1, 1, {0.83333f, 0.83333f}, {0.5f - 0.166666f, 0.f - 0.166666f}},
        // Top-left: starts left of the picture, ends a third of a cell above its top.
        {"2x2 top-left", false, 2, 2, 0, 0, {0.83333f, 0.83333f}, {-0.166666f, 0.5f - 0.166666f}},
        // A square picture on a board twice as wide as tall: the board takes the picture's middle
        // half, so its cells stay square.
        {"4x2 bottom-right", false, 4, 2, 3, 1, {0.416665f, 0.416665f}, {0.75f - 0.083333f, 0.25f - 0.083333f}},
        {"diamond 2x2 (1,0)", true, 2, 2, 1, 0, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"diamond 3x3 (0,2)", true, 3, 3, 0, 2, {1.f / 3.f, 1.f / 3.f}, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The diamond cases stand last in the table because the puzzle stays a gem board once it
        // has been switched.
        if (c.diamond) useDiamonds(c.tx, c.ty);
        PiciePC& p = make(Kind::PiciesGame, c.x, c.y, c.tx, c.ty, 1, 2, 1, 2);
        ASSERT_NE(p.puzzlePicture, nullptr);
        EXPECT_NEAR(p.puzzlePicture->textureScale.x, c.scale.x, 1e-5f);
        EXPECT_NEAR(p.puzzlePicture->textureScale.y, c.scale.y, 1e-5f);
        EXPECT_NEAR(p.puzzlePicture->textureOffset.x, c.offset.x, 1e-5f);
        EXPECT_NEAR(p.puzzlePicture->textureOffset.y, c.offset.y, 1e-5f);
        EXPECT_EQ(p.puzzlePicture->mainTexture, picture);
        // The flat quad shows the same window, stretched over the tab margins for jigsaw pieces.
        const MeshRenderer& flat = *p.puzzleObjOptimize->getComponent<MeshRenderer>();
        ASSERT_EQ(flat.materials.size(), 1u);
        EXPECT_EQ(describe(flat.materials[0]), describe(*p.puzzlePicture));
        // The quad grows by the same 1.66666 as the window, so the picture keeps its size and the
        // margins reach over the neighbouring cells.
        const float stretch = c.diamond ? 1.f : 1.66666f;
        EXPECT_EQ(p.puzzleObjOptimize->localScale(), Vec3(stretch, 1.f, stretch));
        // A gem shows its cell colour on the stone, so the picture on the shape is checked for
        // jigsaw pieces alone.
        if (!c.diamond) {
            EXPECT_EQ(describe(p.puzzleMesh->materials[0]), describe(*p.puzzlePicture));
        }
    }
}

TEST_F(PiciePCTest, WindowsOfTwoPiecesDoNotInterfere) {
    PiciePC& a = make(Kind::PiciesGame, 0, 0, 3, 3, 0, 1, 0, 2);
    // The first piece's window is kept as text before the second is made, so a material shared by
    // both would show up as a change here.
    const std::string before = describe(*a.puzzlePicture);
    PiciePC& b = make(Kind::PiciesGame, 2, 2, 3, 3, 2, 0, 1, 0);
    EXPECT_NE(a.puzzlePicture, b.puzzlePicture);
    EXPECT_EQ(describe(*a.puzzlePicture), before);
    EXPECT_NE(describe(*b.puzzlePicture), before);
    EXPECT_EQ(lc.puzzleMaterial->textureOffset, Vec2(0.f));  // the shared material keeps no window
}

TEST_F(PiciePCTest, JigsawSidesWearThePieceMainColour) {
    PiciePC& p = jigsawPiece();
    ASSERT_NE(p.matYan, nullptr);
    EXPECT_EQ(p.matYan->color, p.mainColorPicie);
    // Slot 0 holds the picture, slot 1 the coloured sides and slot 2 whatever the template had.
    ASSERT_EQ(p.puzzleMesh->materials.size(), 3u);
    EXPECT_EQ(describe(p.puzzleMesh->materials[1]), describe(*p.matYan));
    // The third surface keeps the template's material.
    const MeshRenderer& tpl = *lc.samplePiciesType1Parent->find("1221")->getComponent<MeshRenderer>();
    EXPECT_EQ(describe(p.puzzleMesh->materials[2]), describe(tpl.materials[2]));
    // A second piece with the same edges still gets a side material of its own, so recolouring one
    // leaves the other alone.
    EXPECT_NE(p.matYan, jigsawPiece().matYan);
}

TEST_F(PiciePCTest, DiamondPieceIsARaisedGemOfItsCellColour) {
    useDiamonds(3, 3);
    PiciePC& p = make(Kind::PiciesGame, 2, 1, 3, 3, 1, 2, 1, 2);
    EXPECT_EQ(p.left + p.right + p.up + p.down, 0);  // edge codes are ignored
    EXPECT_EQ(p.matYan, nullptr);
    EXPECT_EQ(p.enumColorclassification, EnumColorclassification::Empty);
    ASSERT_NE(p.puzzleObj, nullptr);
    EXPECT_EQ(p.puzzleObj->name(), "gem_08");  // style 2 * 3 + 1
    EXPECT_TRUE(p.puzzleObj->activeSelf());
    EXPECT_EQ(p.puzzleObj->localPosition(), Vec3(0.f));
    EXPECT_EQ(p.puzzleObj->parent()->localPosition(), Vec3(0.f, 0.4f, 0.f));
    const Color cell = puzzle->puzzleDiamond->imgColors(2, 1);
    ASSERT_EQ(p.puzzleMesh->materials.size(), 1u);
    // The expected stone is the piece's gem material with just the colour replaced, so its other
    // settings must come through unchanged.
    Material stone = p.material_aqua;
    stone.color = cell;
    EXPECT_EQ(describe(p.puzzleMesh->materials[0]), describe(stone));
    EXPECT_FALSE(p.picieDiamondBack->activeSelf());
    // The back is coloured during setup even though it is still hidden.
    EXPECT_EQ(p.picieDiamondBack->getComponent<MeshRenderer>()->materials[0].color, cell);
}

TEST_F(PiciePCTest, DiamondGemShapeFollowsTheCellStyle) {
    struct Case {
        int style;
        const char* gem;
    };
    // Names count from 01 and repeat after 18: style 17 gives gem_18, 18 wraps to gem_01 and 19 to
    // gem_02.
    const Case cases[] = {{0, "gem_01"}, {8, "gem_09"}, {9, "gem_10"}, {17, "gem_18"}, {18, "gem_01"}, {19, "gem_02"}};
    useDiamonds(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gem);
        puzzle->puzzleDiamond->diamondColorStyleIndexs(1, 0) = c.style;
        // A frame slot has to take the same gem as the piece that belongs there.
        for (const Kind kind : {Kind::PiciesGame, Kind::PiciesGround})
            EXPECT_EQ(make(kind, 1, 0, 2, 2, 0, 0, 0, 0).puzzleObj->name(), c.gem);
    }
}

TEST_F(PiciePCTest, JigsawLookOfEachState) {
    enum class Slot { Picture, Side, Checker };
    struct Case {
        S state;
        std::vector<Slot> materials;
        EnumCatchType catchType;
        bool catchOpen;
    };
    // The number of materials is part of the look: the ready state has two, waiting on the frame
    // has one, and ready on the frame has three of the same shade. The contact volume is open in
    // the last of these alone.
    const Case cases[] = {
        {S::PiciesReady, {Slot::Picture, Slot::Side}, EnumCatchType::PicieGround, false},
        {S::PiciesGroundWait, {Slot::Checker}, EnumCatchType::PicieGround, false},
        {S::PiciesGroundReady, {Slot::Checker, Slot::Checker, Slot::Checker}, EnumCatchType::PicieGameGround, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // A fresh piece for each state keeps one look from leaking into the next.
        PiciePC& p = jigsawPiece();
        p.setPiciesView(c.state);
        std::vector<Material> expected;
        // The piece sits at cell (1, 1), whose even sum selects checker shade 0.
        for (const Slot s : c.materials)
            expected.push_back(s == Slot::Picture ? *p.puzzlePicture
                               : s == Slot::Side  ? *p.matYan
                                                  : puzzle->puzzleGroundMaterials[0]);
        EXPECT_EQ(describe(p.puzzleMesh->materials), describe(expected));
        EXPECT_EQ(p.zBCatch->catchType, c.catchType);
        EXPECT_EQ(p.zBCatch->node().activeSelf(), c.catchOpen);
        EXPECT_EQ(p.piciesStatusType, S::Blank);  // looks are not stored
    }
    PiciePC& loaded = jigsawPiece();
    loaded.setPiciesView(S::PiciesGroundReady);
    const std::string materials = describe(loaded.puzzleMesh->materials);
    // Being loaded onto a worker closes the contact volume that the previous state opened but
    // leaves the materials as they were.
    loaded.setPiciesView(S::PiciesWorkereYuklendi);
    EXPECT_FALSE(loaded.zBCatch->node().activeSelf());
    EXPECT_EQ(describe(loaded.puzzleMesh->materials), materials);
}

TEST_F(PiciePCTest, OtherStatesLeaveTheLookAlone) {
    for (const bool diamond : {false, true}) {
        if (diamond) useDiamonds(3, 3);
        // The lists differ because the shapes react to different states. The frame-area states
        // change a jigsaw piece but not a gem, while PiciesSonNoktada changes a gem but not a
        // jigsaw piece.
        const std::vector<S> unchanged =
            diamond ? std::vector<S>{S::Blank,
                                     S::PiciesWait,
                                     S::PiciesMove,
                                     S::PiciesEnd,
                                     S::PiciesGroundWait,
                                     S::PiciesGroundReady,
                                     S::PiciesWorkereYuklendi}
                    : std::vector<S>{S::Blank, S::PiciesWait, S::PiciesMove, S::PiciesEnd, S::PiciesSonNoktada};
        for (const S state : unchanged) {
            SCOPED_TRACE(std::to_string(diamond) + " state " + std::to_string(static_cast<int>(state)));
            PiciePC& p = jigsawPiece();
            // The volume is opened first so that a state which closed it would show in the text.
            p.openCatch();
            const std::string before = looks(p);
            p.setPiciesView(state);
            EXPECT_EQ(looks(p), before);
            EXPECT_EQ(p.piciesStatusType, S::Blank);
        }
    }
}

TEST_F(PiciePCTest, FrameAreaRoundTripRestoresThePictureLook) {
    // Double format: lying on the frame, chosen, carried, emptied into a machine.
    PiciePC& p = make(Kind::PiciesGame, 1, 2, 4, 4, 2, 1, 2, 1);
    // The picture and side are noted before the states run, because the frame looks cover them
    // with the checker and the ready state has to bring both back.
    const std::string face = describe(*p.puzzlePicture);
    const std::string side = describe(*p.matYan);
    for (const S state : {S::PiciesGroundWait, S::PiciesGroundReady, S::PiciesWorkereYuklendi, S::PiciesReady})
        p.setPiciesView(state);
    // The ready look sets two slots, so the third one used by the previous frame look must be
    // gone.
    ASSERT_EQ(p.puzzleMesh->materials.size(), 2u);
    EXPECT_EQ(describe(p.puzzleMesh->materials[0]), face);
    EXPECT_EQ(describe(p.puzzleMesh->materials[1]), side);
    // Cell (1, 2) is odd: its frame-area look is the second checker shade.
    p.setPiciesView(S::PiciesGroundWait);
    EXPECT_EQ(describe(p.puzzleMesh->materials), describe(std::vector<Material>{puzzle->puzzleGroundMaterials[1]}));
}

TEST_F(PiciePCTest, DiamondLookOfEachState) {
    useDiamonds(3, 3);
    PiciePC& ready = make(Kind::PiciesGame, 1, 2, 3, 3, 0, 0, 0, 0);
    // The stone is wiped and the back switched on, so the ready state has to repair both to pass.
    ready.puzzleMesh->materials[0] = Material{};
    ready.picieDiamondBack->setActive(true);
    ready.setPiciesView(S::PiciesReady);
    Material stone = ready.material_aqua;
    stone.color = puzzle->puzzleDiamond->imgColors(1, 2);
    EXPECT_EQ(describe(ready.puzzleMesh->materials[0]), describe(stone));
    EXPECT_FALSE(ready.picieDiamondBack->activeSelf());

    PiciePC& placed = make(Kind::PiciesGame, 2, 0, 3, 3, 0, 0, 0, 0);
    // A tint is put on the picture to show that the final state resets it to white; otherwise the
    // finished cell would show discoloured.
    placed.puzzlePicture->color = Color::rgba(0.2f, 0.3f, 0.4f);
    placed.picieDiamondBack->setActive(true);
    placed.setPiciesView(S::PiciesSonNoktada);
    EXPECT_EQ(placed.puzzlePicture->color, Color::rgba(1.f, 1.f, 1.f, 1.f));
    EXPECT_NEAR(placed.puzzlePicture->textureOffset.x, 2.f / 3.f, 1e-6f);  // still the exact cell
    const MeshRenderer& back = *placed.picieDiamondBack->getComponent<MeshRenderer>();
    EXPECT_EQ(describe(back.materials), describe(std::vector<Material>{*placed.puzzlePicture}));
    EXPECT_FALSE(placed.picieDiamondBack->activeSelf());
    // In its final place the gem shows its exact part of the picture on the flat quad, while the
    // back gets the same material but stays off.
    EXPECT_TRUE(placed.puzzleObjOptimize->activeSelf());
    EXPECT_EQ(describe(placed.puzzleObjOptimize->getComponent<MeshRenderer>()->materials),
              describe(std::vector<Material>{*placed.puzzlePicture}));
}

TEST_F(PiciePCTest, FrameSlotLooksFollowTheCheckerAndTheBorder) {
    struct Case {
        int x, y;
        int left, right, up, down;
        int shade;
        bool edges, flatQuad;
    };
    // The shade is the remainder of x + y by 2, so (3, 2) gives 1 and (2, 2) gives 0. A code of 0
    // marks a side on the board's border, and those slots show their edges. Just the inner odd
    // slots swap the shape for the flat quad.
    const Case cases[] = {
        {0, 0, 0, 1, 0, 2, 0, true, false},   // corner, even
        {0, 1, 0, 2, 1, 2, 1, true, false},   // border, odd
        {3, 2, 1, 0, 2, 1, 1, true, false},   // border, odd
        {1, 2, 1, 2, 1, 2, 1, false, true},   // inner, odd: the quad stands in for the shape
        {2, 2, 2, 1, 2, 1, 0, false, false},  // inner, even
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        PiciePC& s = make(Kind::PiciesGround, c.x, c.y, 4, 4, c.left, c.right, c.up, c.down);
        const Material& checker = puzzle->puzzleGroundMaterials[static_cast<std::size_t>(c.shade)];
        EXPECT_EQ(describe(s.puzzleMesh->materials), describe(std::vector<Material>{checker}));
        EXPECT_EQ(s.gameGroundEdges->activeSelf(), c.edges);
        if (c.edges) {
            EXPECT_EQ(describe(s.gameGroundEdges->getComponent<MeshRenderer>()->materials[0]), describe(checker));
        }
        EXPECT_EQ(s.puzzleGroundOptimize->activeSelf(), c.flatQuad);
        // The shape and its quad must not show together, so one is on exactly when the other is
        // off.
        EXPECT_EQ(s.puzzleObj->activeSelf(), !c.flatQuad);
        if (c.flatQuad) {
            EXPECT_EQ(s.puzzleGroundOptimize->localScale(), Vec3(1.66666f, 1.f, 1.66666f));
            EXPECT_EQ(describe(s.puzzleGroundOptimize->getComponent<MeshRenderer>()->materials[0]), describe(checker));
        }
        EXPECT_FALSE(s.puzzleObjOptimize->activeSelf());
    }
}

TEST_F(PiciePCTest, DiamondFrameSlotKeepsItsTemplateLook) {
    useDiamonds(4, 4);
    PiciePC& s = make(Kind::PiciesGround, 1, 2, 4, 4, 0, 0, 0, 0);
    const std::string before = looks(s);
    // Setup has already run textureSetting once; a second run must not change the slot either.
    s.textureSetting();
    EXPECT_EQ(looks(s), before);
    EXPECT_EQ(s.puzzlePicture, nullptr);
    EXPECT_FALSE(s.gameGroundEdges->activeSelf());
    // Cell (1, 2) is inner and odd, so on a jigsaw board this quad would be on.
    EXPECT_FALSE(s.puzzleGroundOptimize->activeSelf());
}

TEST_F(PiciePCTest, FlatViewReplacesTheShapeWithTheQuad) {
    PiciePC& p = jigsawPiece();
    // The quad already carries the piece's window from setup, so changing to the flat view needs
    // no new material.
    p.setPiciesGameOptimize();
    EXPECT_TRUE(p.puzzleObjOptimize->activeSelf());
    EXPECT_FALSE(p.puzzleObj->activeSelf());
}

TEST_F(PiciePCTest, ContactVolumeStartsClosedAndOpensOnRequest) {
    auto& p =
        *engine().scene().instantiate(puzzle->samplePicies->node(), puzzle->parentPicieGround).getComponent<PiciePC>();
    // The volume is opened and the flag set beforehand, so firstSetting has to undo both. The
    // clone is made directly because make would already have called it.
    p.zBCatch->node().setActive(true);
    p.isGem = true;
    p.firstSetting(puzzle);
    EXPECT_EQ(p.puzzlePC, puzzle);
    EXPECT_FALSE(p.isGem);
    EXPECT_FALSE(p.zBCatch->node().activeSelf());
    p.openCatch();
    EXPECT_TRUE(p.zBCatch->node().activeSelf());
    EXPECT_EQ(p.zBCatch->catchType, EnumCatchType::PicieGround);
}

TEST_F(PiciePCTest, StopAnimationCompletesOnlyARunningSequence) {
    Animator& anim = engine().animator();
    PiciePC& p = jigsawPiece();
    SceneNode& n = p.node();
    int completed = 0;
    // Puts the node back at the origin and gives the piece a new one-second sequence. The counter
    // lives outside, so it adds up completions over the whole test.
    auto start = [&] {
        n.setLocalPosition(Vec3(0.f));
        p.zbAnimation =
            anim.sequence().append(anim.moveLocalTo(n, Vec3(4.f, 0.f, 0.f), 1.f)).onComplete([&] { ++completed; });
    };

    p.stopAnimation_Squence();  // none
    EXPECT_FALSE(p.zbAnimation.isActive());

    start();
    // Two seconds run past the end of the one-second move, so the completion fires without a stop.
    anim.update(2.f);  // finished on its own
    ASSERT_EQ(completed, 1);
    // The handle is kept for comparison: stopping a finished sequence must neither complete it
    // again nor replace the handle.
    const Sequence finished = p.zbAnimation;
    p.stopAnimation_Squence();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(p.zbAnimation, finished);

    start();
    anim.update(0.25f);
    ASSERT_TRUE(p.zbAnimation.isActive());
    // A quarter of the way through, stopping jumps to the end instead of freezing: the node lands
    // on its target and the completion runs, which takes the count to 2.
    p.stopAnimation_Squence();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(n.localPosition(), Vec3(4.f, 0.f, 0.f));
    EXPECT_FALSE(p.zbAnimation.isActive());
    // The sequence has ended by now, so a repeated stop must not count a third completion.
    p.stopAnimation_Squence();
    EXPECT_EQ(completed, 2);
}

TEST_F(PiciePCTest, StopAnimationKeepsTheAnimationItsCompletionStarts) {
    Animator& anim = engine().animator();
    PiciePC& p = jigsawPiece();
    // The completion runs inside the stop call and writes a new sequence into the same field. If
    // stop cleared the field after that, the piece would lose hold of the animation just started.
    p.zbAnimation = anim.sequence().append(anim.moveLocalTo(p.node(), Vec3(1.f), 1.f)).onComplete([&] {
        p.zbAnimation = anim.sequence().append(anim.moveLocalTo(p.node(), Vec3(2.f), 1.f));
    });
    anim.update(0.1f);
    p.stopAnimation_Squence();
    EXPECT_TRUE(p.zbAnimation.isActive());
}

TEST_F(PiciePCTest, CloneOfAPiecePointsOnlyIntoItself) {
    PiciePC& src = jigsawPiece();
    // The source is left in the middle of an animation to show that the copy does not take over
    // the handle.
    src.zbAnimation =
        engine().animator().sequence().append(engine().animator().moveLocalTo(src.node(), Vec3(1.f), 1.f));
    SceneNode& copyNode = engine().scene().instantiate(src.node(), puzzle->parentPicieGame);
    const PiciePC& copy = *copyNode.getComponent<PiciePC>();

    // Pointers into the source's own tree must be moved to the matching nodes of the copy; one
    // left behind would let the copy change the original's look.
    for (const SceneNode* n : {copy.puzzleObj, copy.gameGroundEdges, copy.puzzleObjOptimize, copy.puzzleGroundOptimize,
                               copy.picieDiamondBack})
        EXPECT_TRUE(inside(n, copyNode)) << (n ? n->name() : "null");
    ASSERT_NE(copy.puzzleMesh, nullptr);
    EXPECT_EQ(&copy.puzzleMesh->node(), copy.puzzleObj);
    EXPECT_EQ(copy.puzzleMesh->mesh, src.puzzleMesh->mesh);
    ASSERT_NE(copy.zBCatch, nullptr);
    EXPECT_TRUE(inside(&copy.zBCatch->node(), copyNode));
    // The contact volume has to report to the copy, or contacts on it would be handled by the
    // source piece.
    EXPECT_EQ(copy.zBCatch->catchReceiver, &copy);
    EXPECT_EQ(copy.zBCatch->node().getComponent<TriggerVolume>()->listener, copy.zBCatch);
    EXPECT_EQ(copy.puzzlePC, puzzle);  // the owner lies outside the copy and is shared

    // Material pointers lead into the copy's own instances, with the source's values.
    auto ownedByCopy = [&](const Material* m) {
        // The piece keeps its materials as part of itself, so ownership can be tested by asking
        // whether the address falls within the copy's own bytes.
        const auto* at = reinterpret_cast<const char*>(m);
        const auto* begin = reinterpret_cast<const char*>(&copy);
        return at >= begin && at < begin + sizeof(PiciePC);
    };
    ASSERT_TRUE(ownedByCopy(copy.puzzlePicture));
    ASSERT_TRUE(ownedByCopy(copy.matYan));
    EXPECT_EQ(describe(*copy.puzzlePicture), describe(*src.puzzlePicture));
    EXPECT_EQ(describe(*copy.matYan), describe(*src.matYan));
    // The running sequence moves the source's node, so the copy starts without one and the source
    // keeps its own.
    EXPECT_FALSE(copy.zbAnimation.isActive());
    EXPECT_TRUE(src.zbAnimation.isActive());
}

TEST_F(PiciePCTest, CloneOfTheTemplatePointsOnlyIntoItself) {
    PiciePC& tpl = *puzzle->samplePicies;
    // The content's holder is bare; one with a mesh of its own must map to the copy's as well.
    tpl.puzzleMesh = &tpl.puzzleObj->addComponent<MeshRenderer>();
    // The template has not been through the setup calls, so this covers cloning while puzzleObj is
    // still the holder and the materials are not set.
    SceneNode& copyNode = engine().scene().instantiate(tpl.node(), puzzle->parentPicieGame);
    const PiciePC& copy = *copyNode.getComponent<PiciePC>();
    for (const SceneNode* n : {copy.puzzleObj, copy.gameGroundEdges, copy.puzzleObjOptimize, copy.puzzleGroundOptimize,
                               copy.picieDiamondBack, &copy.puzzleMesh->node(), &copy.zBCatch->node()})
        EXPECT_TRUE(inside(n, copyNode)) << n->name();
    EXPECT_EQ(copy.zBCatch->catchReceiver, &copy);
    // Null material pointers must stay null in the copy instead of being turned into addresses
    // inside it.
    EXPECT_EQ(copy.puzzlePicture, nullptr);
    EXPECT_EQ(copy.matYan, nullptr);
}

}  // namespace
}  // namespace pel
