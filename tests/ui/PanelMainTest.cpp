/*
 * Starts a game through the fixture, changes the palette, gold, gems, table texture or screen
 * size, and checks what then shows on UI elements, materials, the camera and the log. Colours
 * travel from the current puzzle picture's list into the scene when recolour() runs, so a test
 * that edits the list by hand must call it; a level start and the K key bring the scene up to date
 * without it. Gold and gem changes reach the game data at once, while an animated change may show
 * its text later.
 */
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "camera/ZBCamera.h"
#include "core/ZbFunc.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "puzzle/PuzzlePicture.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

class PanelMainTest : public GameFixture {
protected:
    PanelMain& pm() { return *mc().pm; }
    // Gives a reference to the live list, so a test that compares before with after has to take a
    // copy first, or it would compare the list with itself.
    const std::vector<Color>& palette() { return lc().currentPuzzlePicture->colors; }
    Color cameraBackground() { return mc().zBCamera->cam->backgroundColor; }
    Color elementColor(SceneNode* node) {
        if (!node) {
            // A fatal assertion can't be used in a function that returns a value, so a missing
            // node is recorded as a failure and a default colour lets the test run on.
            ADD_FAILURE() << "missing node";
            return {};
        }
        return node->getComponent<UiElement>()->color;
    }
    Color endPanelColor(const char* path) { return elementColor(pm().gameEndUI->findPath(path)); }
    // Brings the scene in line with the palette; needed after the list or the table texture index
    // was changed by hand.
    void recolour() { pm().puzzleRengineGoreUIElemanlarininRenkleriniAyarla(); }
};

TEST_F(PanelMainTest, GoldAndGemsStopAtTheEdgesOfTheirRangeInsteadOfWrapping) {
    startGame();
    GameJson& g = mc().zbPrefs->gameJson;
    // Two below the top, so adding 5 would pass it by 3; the total must rest on the maximum.
    g.goldChain = std::numeric_limits<int>::max() - 2;
    pm().addGold(5, false);
    EXPECT_EQ(g.goldChain, std::numeric_limits<int>::max());
    // One above the bottom, so taking 5 would pass it by 4.
    g.gemCount = std::numeric_limits<int>::min() + 1;
    pm().addGem(-5, false);
    EXPECT_EQ(g.gemCount, std::numeric_limits<int>::min());
    // From the very bottom an ordinary gain must still add up normally.
    pm().addGem(7, false);
    EXPECT_EQ(g.gemCount, std::numeric_limits<int>::min() + 7);
}

TEST_F(PanelMainTest, StartedGameWearsThePicturesPalette) {
    startGame();
    ASSERT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "cadi");
    // A second picture, filled by name outside the running game, gives the expected colours
    // independently.
    PuzzlePicture cadi;
    cadi.setPictureColors("cadi");
    ASSERT_EQ(palette(), cadi.colors);
    const std::vector<Color>& c = palette();

    EXPECT_EQ(elementColor(pm().loadingUI), c[3]);
    EXPECT_EQ(cameraBackground(), c[3]);
    // Group and colour numbers don't run in step: the third group takes the fourth colour, and the
    // fourth takes the fifth at alpha 0.1.
    const struct {
        const std::vector<Material*>& group;
        Color expected;
    } groups[] = {{pm().materials_ColorIndex1, c[0]},
                  {pm().materials_ColorIndex2, c[1]},
                  {pm().materials_ColorIndex3, c[3]},
                  {pm().materials_ColorIndex4, Color::rgba(c[4].r, c[4].g, c[4].b, 0.1f)}};
    for (const auto& g : groups) {
        // An empty group would pass the loop below without checking a single material.
        ASSERT_FALSE(g.group.empty());
        for (const Material* m : g.group) EXPECT_EQ(m->color, g.expected);
    }

    ASSERT_NE(pm().tableMaterial, nullptr);
    const int table = lc().currentJsonLevelPuzzle.backgroundTexture;
    ASSERT_EQ(pm().tableTextures.size(), 9u);
    EXPECT_EQ(pm().tableMaterial->mainTexture, pm().tableTextures[static_cast<std::size_t>(table)]);
    // Needed beside the line above, which would also hold if both pointers were null.
    EXPECT_NE(pm().tableMaterial->mainTexture, nullptr);

    ASSERT_NE(pm().gameEndUI, nullptr);
    // Surfaces take the fifth colour and the texts on them the fourth, here expected without any
    // change for legibility.
    EXPECT_EQ(endPanelColor("Top"), c[4]);
    EXPECT_EQ(endPanelColor("Top/Text1"), c[3]);
    EXPECT_EQ(endPanelColor("Top/Text2"), c[3]);
    EXPECT_EQ(endPanelColor("NextButton"), c[4]);
    EXPECT_EQ(endPanelColor("NextButton/Text"), c[3]);
}

TEST_F(PanelMainTest, Araba1PutsItsFourthColourBehindTheScene) {
    startGame();
    // This only replaces the list; the camera and the panels follow at recolour().
    lc().currentPuzzlePicture->setPictureColors("araba1");
    recolour();
    EXPECT_EQ(cameraBackground(), ZbFunc::stringToColor("#F2A099"));
    EXPECT_EQ(elementColor(pm().loadingUI), ZbFunc::stringToColor("#F2A099"));
    EXPECT_EQ(endPanelColor("NextButton"), ZbFunc::stringToColor("#BF6A4B"));
}

TEST_F(PanelMainTest, NextLevelTakesItsOwnPalette) {
    startGame();
    gameJson().level = 1;
    lc().nextGame(0);
    stepFrames(2);
    ASSERT_EQ(lc().currentJsonLevelPuzzle.puzzleName, "kirmizi_cicek");
    // The colours are written out instead of read from palette(), so a palette left over from the
    // first level can't pass.
    EXPECT_EQ(cameraBackground(), ZbFunc::stringToColor("#FBE3E8"));
    EXPECT_EQ(endPanelColor("Top"), ZbFunc::stringToColor("#6B0F1A"));
}

TEST_F(PanelMainTest, TableTextureIndexOutsideTheNineIsClampedWithALogLine) {
    struct Case {
        int index;
        std::size_t used;
        bool logged;
    };
    startGame();
    // Nine different pointers mean that no two slots share a texture, so comparing pointers below
    // tells which slot was used.
    std::set<const Texture*> distinct(pm().tableTextures.begin(), pm().tableTextures.end());
    EXPECT_EQ(distinct.size(), 9u);
    EXPECT_FALSE(distinct.count(nullptr));
    // Below the range slot 0 is used and above it slot 8, each with a log line: -3 gives 0, 9 and
    // 12 give 8. The edges 0 and 8 themselves must stay silent.
    for (const Case& c : {Case{-3, 0, true}, Case{0, 0, false}, Case{5, 5, false}, Case{8, 8, false}, Case{9, 8, true},
                          Case{12, 8, true}}) {
        SCOPED_TRACE(c.index);
        // Drops the lines of earlier cases, so that only what this recolour() logs is counted.
        engine().log().takeNew();
        lc().currentJsonLevelPuzzle.backgroundTexture = c.index;
        recolour();
        EXPECT_EQ(pm().tableMaterial->mainTexture, pm().tableTextures[c.used]);
        bool logged = false;
        for (const LogLine& line : engine().log().takeNew())
            logged = logged || line.text.find("table texture " + std::to_string(c.index)) != std::string::npos;
        EXPECT_EQ(logged, c.logged);
    }
}

TEST_F(PanelMainTest, ShortPaletteLeavesTheColoursAsTheyAre) {
    startGame();
    const Color before = cameraBackground();
    // With three colours left, index 3 for the camera and index 4 for the panel don't exist, so
    // recolouring has to stop before it touches anything.
    lc().currentPuzzlePicture->colors.resize(3);
    recolour();
    EXPECT_EQ(cameraBackground(), before);
    EXPECT_TRUE(logHas("fewer than five colours"));
}

TEST_F(PanelMainTest, TwoQuickAnimatedChangesEndOnTheLatestTotal) {
    startGame();
    GameJson& g = mc().zbPrefs->gameJson;
    SceneNode& group = *pm().goldUI->find("Gold");
    UiElement& text = *pm().goldUI->findPath("Gold/Text")->getComponent<UiElement>();
    g.goldChain = 100;
    // A change of zero without animation brings the text in line with the total set directly
    // above.
    pm().addGold(0, false);
    EXPECT_EQ(text.text, "100");
    pm().addGold(-30, true);
    EXPECT_EQ(g.goldChain, 70);
    EXPECT_EQ(text.text, "100");  // changes at the top of the pulse
    // Still on the way up: the group has grown past 1.05, but the text changes only at the top.
    stepSeconds(0.1f);
    EXPECT_GT(group.localScale().x, 1.05f);
    EXPECT_EQ(text.text, "100");
    // The second change cuts the first pulse short: its number shows at once, already the latest.
    pm().addGold(-20, true);
    EXPECT_EQ(text.text, "50");
    // The new pulse starts from the plain size, not from where the first one was cut off.
    EXPECT_FLOAT_EQ(group.localScale().x, 1.f);
    // The top of the second pulse, 0.2 s after it began.
    stepSeconds(0.2f);
    EXPECT_NEAR(group.localScale().x, 1.2f, 1e-3f);
    EXPECT_EQ(text.text, "50");
    // Now 0.32 s after the second change the pulse is over; a leftover of the first one would
    // still show as a tween or a wrong scale.
    stepSeconds(0.12f);
    EXPECT_FLOAT_EQ(group.localScale().x, 1.f);
    EXPECT_FALSE(engine().animator().isTweening(&group));
    // Each change was saved at once.
    EXPECT_NE(prefs().getText("gameStr").find("\"goldChain\":50"), std::string::npos);
}

TEST_F(PanelMainTest, AnimatedGemChangePulsesTheGemGroup) {
    startGame();
    const int gems = mc().zbPrefs->gameJson.gemCount;
    SceneNode& group = *pm().goldUI->find("Gem");
    pm().addGem(3, true);
    stepSeconds(0.2f);
    EXPECT_NEAR(group.localScale().x, 1.2f, 1e-3f);
    EXPECT_EQ(pm().goldUI->findPath("Gem/Text")->getComponent<UiElement>()->text, std::to_string(gems + 3));
}

TEST_F(PanelMainTest, RewardLayerCoversTheScreenWithItsCentreOnTheIntegerHalfHeight) {
    struct Case {
        Vec2 screen;
        float bottom;  // the layer's lower edge on screen: an odd height drops half a pixel
    };
    startGame();
    UiElement& layer = *pm().parentGameGround->getComponent<UiElement>();
    UiCanvas& canvas = *layer.canvas();
    // For a height of 961 the integer half is 480, so a layer 961 high spans -0.5 to 960.5. The
    // odd width 541 still starts at 0, because only the height is halved as an integer.
    for (const Case& c : {Case{{1080.f, 1920.f}, 0.f}, Case{{541.f, 961.f}, -0.5f}, Case{{720.f, 1559.f}, -0.5f},
                          Case{{540.f, 960.f}, 0.f}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        // The screen size has to be set before the layer is sized, since the layer is fitted to
        // the current screen.
        canvas.setScreenSize(c.screen);
        pm().sizeParentGameGround();
        const UiRect r = layer.screenRect();
        EXPECT_NEAR(r.min.x, 0.f, 1e-2f);
        EXPECT_NEAR(r.min.y, c.bottom, 1e-2f);
        EXPECT_NEAR(r.size.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(r.size.y, c.screen.y, 1e-2f);
    }
}

TEST_F(PanelMainTest, LevelStartShowsTheBarAndTheGamePanelOnly) {
    startGame();
    EXPECT_TRUE(pm().goldUI->activeSelf());
    EXPECT_TRUE(pm().gameUI->activeSelf());
    EXPECT_FALSE(pm().gameEndUI->activeSelf());
    pm().allClosePanels();
    EXPECT_FALSE(pm().goldUI->activeSelf());
    EXPECT_FALSE(pm().gameUI->activeSelf());
    EXPECT_FALSE(pm().loadingUI->activeSelf());  // the cover is not the panels' to show
}

TEST_F(PanelMainTest, KeyKShufflesThePaletteForDevelopersAndLogsIt) {
    startGame();
    const std::vector<Color> before = palette();
    // A multiset ignores order but counts repeats, so a colour lost and another doubled would be
    // noticed.
    std::multiset<std::string> colours;
    for (const Color& c : before) colours.insert(toHtmlRgba(c));
    engine().log().takeNew();
    engine().input().pressKey(Key::K);
    stepFrames(1);
    engine().input().releaseKey(Key::K);
    std::multiset<std::string> after;
    for (const Color& c : palette()) after.insert(toHtmlRgba(c));
    EXPECT_EQ(after, colours);  // swapped, never changed
    // The key handler recolours the scene as well; recolour() isn't called here.
    EXPECT_EQ(cameraBackground(), palette()[3]);
    std::string expected = "renkler : ";
    for (std::size_t i = 0; i < 5; ++i) expected += toHtmlRgba(palette()[i]);
    EXPECT_TRUE(logHas(expected)) << expected;

    mc().developerMode = false;
    // Compared as a list, so with developer mode off even a change of order alone would fail.
    const std::vector<Color> shuffled = palette();
    engine().input().pressKey(Key::K);
    stepFrames(1);
    engine().input().releaseKey(Key::K);
    EXPECT_EQ(palette(), shuffled);
}

}  // namespace
}  // namespace pel::test
