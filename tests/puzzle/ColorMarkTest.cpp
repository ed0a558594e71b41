/*
 * Checks the symbols that tell gem colours apart without relying on colour, first as plain
 * functions from a colour to a mark, a name and an ink, then on the pieces of a running game. The
 * game tests start a level with the switch stored on or off, change it through the level control,
 * the saved record or the settings panel, and count the marks showing. That count also compares a
 * showing mark with the colour of its cell on the diamond board, so a wrong symbol fails even
 * where the number is right.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "GameFixture.h"
#include "core/ZbPrefs.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/RecordJson.h"
#include "puzzle/ColorMark.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzleDiamond.h"
#include "puzzle/PuzzlePC.h"

namespace pel::test {
namespace {

// The legend a player learns: the same on every level, one symbol a class.
TEST(ColorMark, EachColourClassHasItsOwnSymbol) {
    struct Case {
        Color color;
        const char* mark;
    };
    // Hue alone does not decide the class. Brown shares the diamond with orange and pink shares
    // the heart with purple, while a red as dark as (0.15, 0.02, 0.02) gets the crescent of
    // near-black instead of the triangle.
    const Case cases[] = {
        {Color::rgba(0.9f, 0.1f, 0.1f), "triangle"},  {Color::rgba(0.5f, 0.f, 0.05f), "triangle"},
        {Color::rgba(0.9f, 0.5f, 0.1f), "diamond"},   {Color::rgba(0.45f, 0.28f, 0.12f), "diamond"},  // brown
        {Color::rgba(0.95f, 0.85f, 0.1f), "star"},    {Color::rgba(0.2f, 0.7f, 0.2f), "circle"},
        {Color::rgba(0.1f, 0.8f, 0.8f), "plus"},      {Color::rgba(0.15f, 0.3f, 0.9f), "square"},
        {Color::rgba(0.6f, 0.2f, 0.8f), "heart"},     {Color::rgba(0.95f, 0.5f, 0.7f), "heart"},  // pink
        {Color::rgba(0.95f, 0.95f, 0.92f), "ring"},   {Color::rgba(0.5f, 0.52f, 0.5f), "bar"},
        {Color::rgba(0.08f, 0.1f, 0.12f), "crescent"}, {Color::rgba(0.15f, 0.02f, 0.02f), "crescent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        EXPECT_EQ(colorMarkName(colorMarkOf(c.color)), c.mark);
    }
    // A set drops duplicates, so two marks with the same name would leave it short of the count.
    std::set<std::string_view> names;
    for (int k = 0; k < kColorMarkCount; ++k) names.insert(colorMarkName(static_cast<ColorMark>(k)));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kColorMarkCount));
}

// WCAG's contrast ratio between two sRGB colours.
float contrast(const Color& a, const Color& b) {
    const auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const auto lum = [&](const Color& c) { return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b); };
    const float hi = std::max(lum(a), lum(b)), lo = std::min(lum(a), lum(b));
    // Taking the larger luminance first makes the order of the arguments irrelevant. The 0.05
    // terms keep black from dividing by zero, and the ratio runs from 1 for equal colours to 1.05
    // / 0.05 = 21 for white on black.
    return (hi + 0.05f) / (lo + 0.05f);
}

TEST(ColorMark, TheInkStandsOutOnEveryGemColour) {
    // Steps of 0.125 are exact in float, so the loops do reach 1 and try 9 x 9 x 9 = 729 colours.
    for (float r = 0.f; r <= 1.f; r += 0.125f)
        for (float g = 0.f; g <= 1.f; g += 0.125f)
            for (float b = 0.f; b <= 1.f; b += 0.125f) {
                const Color gem = Color::rgba(r, g, b);
                // The better of pure black and pure white gives at least the square root of 21,
                // about 4.58, on any colour. A floor of 4.3 therefore leaves the ink little room
                // to drift from those two.
                EXPECT_GE(contrast(gem, colorMarkInk(gem)), 4.3f) << r << " " << g << " " << b;
            }
}

class ColorMarkGameTest : public GameFixture {
protected:
    // A gem level (the catalogue's second) with the switch as stored.
    void startGemLevel(bool marks) {
        // The record has to be stored before startGame, since the tests expect the level to come
        // up with the switch already applied. It is read, changed and written back so that its
        // other settings survive.
        makeSession();
        storeSettings(1);
        if (marks) {
            GameJson record;
            ASSERT_TRUE(fromJson(prefs().getText("gameStr"), record).ok);
            record.isColorMarks = true;
            prefs().setText("gameStr", toJson(record));
        }
        startGame();
        ASSERT_TRUE(lc().currentPuzzle->isDiamond());
    }
    // How many game pieces show a mark, and whether each that does shows its own class's.
    int shown() {
        // A piece with no mark node and one whose node is switched off both count as showing
        // nothing. The checks here are EXPECTs because a fatal assertion cannot be used in a
        // function that returns a value.
        int n = 0;
        const PuzzlePC& p = *lc().currentPuzzle;
        for (const PiciePC* piece : p.piciesGameList) {
            const SceneNode* mark = piece->colorMarkNode();
            if (!mark || !mark->activeSelf()) continue;
            ++n;
            EXPECT_EQ(piece->colorMark, colorMarkOf(p.puzzleDiamond->imgColors(piece->x, piece->y)));
            EXPECT_EQ(mark->name(), "mark_" + std::string(colorMarkName(piece->colorMark)));
        }
        return n;
    }
};

TEST_F(ColorMarkGameTest, EveryGemCarriesTheSymbolOfItsClassOnItsStone) {
    startGemLevel(true);
    const PuzzlePC& p = *lc().currentPuzzle;
    const int pieces = static_cast<int>(p.piciesGameList.size());
    EXPECT_EQ(shown(), pieces);
    // Holds the first mesh met for a class; later pieces of that class must use the same one.
    std::map<ColorMark, const Mesh*> meshes;
    for (const PiciePC* piece : p.piciesGameList) {
        const SceneNode* mark = piece->colorMarkNode();
        ASSERT_NE(mark, nullptr);
        // On the gem, just above its table, in ink that reads on the gem's colour.
        EXPECT_EQ(mark->parent(), piece->puzzleObj);
        EXPECT_GT(mark->localPosition().y, piece->puzzleMesh->mesh->boundsMax.y);
        const MeshRenderer* r = mark->getComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->materials[0].color, colorMarkInk(p.puzzleDiamond->imgColors(piece->x, piece->y)));
        // When the class is already known, emplace leaves the map alone and returns the old entry,
        // so the next line compares this piece with the first of its class.
        const auto [at, fresh] = meshes.emplace(piece->colorMark, r->mesh);
        EXPECT_EQ(at->second, r->mesh) << "one symbol a class";
    }
    // The loop showed one mesh to a class; equal sizes here show that no two classes share a mesh.
    std::set<const Mesh*> distinct;
    for (const auto& [mark, mesh] : meshes) distinct.insert(mesh);
    EXPECT_EQ(distinct.size(), meshes.size()) << "a symbol of its own for each class";
    EXPECT_GE(meshes.size(), 3u);  // the red flower on its green and pale ground
    // Placed gems keep theirs, so the frame reads by symbol too.
    engine().input().pressKey(Key::Digit8);
    stepFrames(12);
    engine().input().releaseKey(Key::Digit8);
    settlePlacements();
    // Without enough gems placed, the recount below would say nothing about placed ones.
    ASSERT_GT(p.completedPiciesCount, 5);
    EXPECT_EQ(shown(), pieces);
}

TEST_F(ColorMarkGameTest, TheSwitchUpdatesTheGemsInPlayAndIsSaved) {
    startGemLevel(false);
    EXPECT_EQ(shown(), 0);
    // With the switch off from the start, the mark nodes are not even created.
    for (const PiciePC* piece : lc().currentPuzzle->piciesGameList) EXPECT_EQ(piece->colorMarkNode(), nullptr);
    lc().setColorMarks(true);
    EXPECT_EQ(shown(), static_cast<int>(lc().currentPuzzle->piciesGameList.size()));
    EXPECT_NE(prefs().getText("gameStr").find("\"isColorMarks\":true"), std::string::npos);
    lc().setColorMarks(false);
    EXPECT_EQ(shown(), 0);
    // A switch that is off is left out of the saved text instead of being written as false.
    EXPECT_EQ(prefs().getText("gameStr").find("isColorMarks"), std::string::npos);
    // Whatever writes the record's switch, the gems follow within a frame.
    gameJson().isColorMarks = true;
    stepFrames(1);
    EXPECT_EQ(shown(), static_cast<int>(lc().currentPuzzle->piciesGameList.size()));
    gameJson().isColorMarks = false;
    stepFrames(1);
    EXPECT_EQ(shown(), 0);
    // The next level reads the switch as it stands.
    lc().setColorMarks(true);
    // The next level may be a jigsaw, which carries no marks, so the count is checked for a gem
    // level alone.
    lc().nextGame(0);
    if (lc().currentPuzzle->isDiamond()) {
        EXPECT_GT(shown(), 0);
    }
}

// The settings panel's colour-blind switch (its sixth row) as a player taps it.
TEST_F(ColorMarkGameTest, TheSettingsPanelsSwitchShowsAndHidesTheMarks) {
    startGemLevel(false);
    ASSERT_TRUE(session().click("PanelSettings.open", 0));
    // The same row is tapped twice, on and then off, with a frame after each tap before the marks
    // are counted.
    ASSERT_TRUE(session().click("PanelSettings.buttonClickedIndex", 6));
    stepFrames(1);
    EXPECT_TRUE(gameJson().isColorMarks);
    EXPECT_EQ(shown(), static_cast<int>(lc().currentPuzzle->piciesGameList.size()));
    ASSERT_TRUE(session().click("PanelSettings.buttonClickedIndex", 6));
    stepFrames(1);
    EXPECT_EQ(shown(), 0);
}

TEST_F(ColorMarkGameTest, JigsawPiecesAndFrameSlotsCarryNone) {
    makeSession();
    startGame();
    ASSERT_FALSE(lc().currentPuzzle->isDiamond());
    lc().setColorMarks(true);
    for (const PiciePC* piece : lc().currentPuzzle->piciesGameList) ASSERT_EQ(piece->colorMarkNode(), nullptr);
    // A restart while the switch is on must not give jigsaw pieces marks either.
    lc().restartGame();
    for (const PiciePC* piece : lc().currentPuzzle->piciesGameList) ASSERT_EQ(piece->colorMarkNode(), nullptr);
    startGemLevel(true);
    for (const PiciePC* slot : lc().currentPuzzle->piciesGroundList) ASSERT_EQ(slot->colorMarkNode(), nullptr);
}

}  // namespace
}  // namespace pel::test
