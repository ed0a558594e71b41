/*
 * Drives the developer panel by taps on its indexed buttons, direct handler calls and held keys,
 * and checks the outcome in the save record, the running level, the stored preferences and the
 * text on screen. A test starts the game first and opens the panel next, because a tap finds only
 * a button that is on show. Index 1 is a toggle, so the helper that opens the panel looks at its
 * state before it clicks. Tests also write the save record directly to set up a case, then let a
 * tap act on it.
 */
#include <string>

#include "GameFixture.h"
#include "factory/LevelPC.h"
#include "level/LevelProperties.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelAdmin.h"
#include "ui/PanelMain.h"
#include "ui/ZBRateUs.h"

namespace pel::test {
namespace {

constexpr const char* kAdmin = "PanelAdmin.buttonClickedIndex";

class PanelAdminTest : public GameFixture {
protected:
    PanelAdmin& admin() { return *mc().panelAdmin; }
    // A failed assertion leaves only this helper; the calling test runs on and is still marked as
    // failed.
    void click(int index) { ASSERT_TRUE(session().click(kAdmin, index)) << "button " << index; }
    void open() {
        if (!admin().panelOpen->activeSelf()) click(1);
    }
};

TEST_F(PanelAdminTest, PlayersSeeNoToggleAndTheirKeysAndTapsDoNothing) {
    GameOptions o = options();
    o.developerMode = false;
    // The options go in before the session is made, so the game starts up already in player mode.
    makeSession(o);
    startGame();
    EXPECT_FALSE(admin().buttonToggle->isShown());
    EXPECT_FALSE(session().click(kAdmin, 1));
    const int gold = gameJson().goldChain;
    const float speed = lc().globalSpeed;
    // The keys stay down for all three frames, so a key that acts while held would show up as well
    // as one that acts on its first frame.
    for (Key key : {Key::Z, Key::A, Key::N}) engine().input().pressKey(key);
    stepFrames(3);
    // This skips the tap lookup that refused index 1 above, so the handler itself has to turn
    // players away.
    admin().buttonClickedIndex(52);  // even called directly
    EXPECT_EQ(gameJson().goldChain, gold);
    EXPECT_EQ(lc().globalSpeed, speed);
    EXPECT_EQ(lc().currentLevelProperties->cr_WorkerCountIndex, 0);
}

TEST_F(PanelAdminTest, OpensWithTheLevelDataAndKeepsItsLogNewestFirst) {
    startGame();
    EXPECT_TRUE(admin().buttonToggle->isShown());
    EXPECT_FALSE(admin().panelOpen->activeSelf());
    click(1);
    ASSERT_TRUE(admin().panelOpen->activeInHierarchy());
    const JsonLevelPuzzleSave& r = lc().currentJsonLevelPuzzle;
    const std::string info = admin().textLevelInfo->text;
    // With a start of 0, rfind can match only at the very beginning, which makes this a prefix
    // test; the finds below accept their text anywhere.
    EXPECT_EQ(info.rfind(" Level : 0 , Puzzle Index: " + std::to_string(r.puzzleIndex) + " , \n Background: ", 0), 0u)
        << info;
    EXPECT_NE(info.find(" , sıra:" + std::to_string(r.piciesShortType) + "-"), std::string::npos) << info;
    EXPECT_NE(info.find("\n" + r.puzzleName + " - " + std::to_string(r.puzzleX) + "x" + std::to_string(r.puzzleY) +
                        " = " + std::to_string(r.puzzleTotal)),
              std::string::npos)
        << info;
    ASSERT_NE(admin().puzzleImage->sprite.texture, nullptr);
    EXPECT_EQ(admin().puzzleImage->sprite.pixelsPerUnit, 0.01f);

    admin().textInfo->text.clear();
    admin().setTextInfo("a");
    admin().setTextInfo("b");
    EXPECT_EQ(admin().textInfo->text, "b\na\n");
    // Three times the limit goes in, so two thirds must drop out. The last line written has to
    // stand first, which shows that the cut falls at the old end.
    for (int i = 0; i < 3 * PanelAdmin::kMaxInfoLines; ++i) admin().setTextInfo("zoom " + std::to_string(i));
    const std::string& log = admin().textInfo->text;
    EXPECT_EQ(static_cast<int>(std::count(log.begin(), log.end(), '\n')), PanelAdmin::kMaxInfoLines);
    EXPECT_EQ(log.rfind("zoom " + std::to_string(3 * PanelAdmin::kMaxInfoLines - 1) + "\n", 0), 0u);
    click(1);
    EXPECT_FALSE(admin().panelOpen->activeSelf());
}

TEST_F(PanelAdminTest, BuyAllTakesEveryKindToItsLastStepAndChargesWithoutLimit) {
    startGame();
    open();
    click(11);  // the purchases sit in the editing sub-panel
    ASSERT_TRUE(admin().duzenlePanel->activeInHierarchy());
    ASSERT_EQ(gameJson().goldChain, 0);
    click(65);
    const LevelProperties& p = *lc().currentLevelProperties;
    for (EnumPropertiesType kind :
         {EnumPropertiesType::WorkerCount, EnumPropertiesType::WorkerCapasity, EnumPropertiesType::Speed}) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind));
        // A kind counts as bought out at its real last step or, short of one, from step 30 on.
        EXPECT_TRUE(p.isPropertiesMax(kind) || p.propertiesIndex(kind) >= 30);
    }
    EXPECT_TRUE(lc().currentLevel->isMachineCountAtMax());
    // Gold was 0 before the click, so a total below 0 shows that the prices were taken although
    // they could not be paid.
    EXPECT_LT(gameJson().goldChain, 0);
    // A second round finds everything at its end: nothing more is charged.
    const int gold = gameJson().goldChain;
    click(65);
    EXPECT_EQ(gameJson().goldChain, gold);
    stepSeconds(0.5f);
    EXPECT_EQ(mc().pm->goldUI->findPath("Gold/Text")->getComponent<UiElement>()->text, std::to_string(gold));
}

TEST_F(PanelAdminTest, LevelButtonsMoveTheLevelAndStopAtZero) {
    startGame();
    open();
    const std::string first = lc().currentJsonLevelPuzzle.puzzleName;
    // 71 goes one level up and 72 one down. The puzzle name is compared too, to show that the
    // puzzle changed along with the number.
    click(71);
    EXPECT_EQ(gameJson().level, 1);
    EXPECT_NE(lc().currentJsonLevelPuzzle.puzzleName, first);
    EXPECT_EQ(admin().textLevelInfo->text.rfind(" Level : 1 ,", 0), 0u);
    EXPECT_TRUE(admin().panelOpen->activeSelf());
    click(72);
    EXPECT_EQ(gameJson().level, 0);
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleName, first);
    // At level 0 it stays, and the level in play is not restarted.
    gameJson().goldChain = 40;
    click(72);
    EXPECT_EQ(gameJson().level, 0);
    // The 40 was written straight into the save just before the tap, as a marker that the refused
    // step leaves the record alone.
    EXPECT_EQ(gameJson().goldChain, 40);
    EXPECT_TRUE(logHas("admin: level stays at 0"));
}

TEST_F(PanelAdminTest, WipeStartsAFreshRecordAndForgetsTheRateUsCounters) {
    startGame();
    open();
    gameJson().level = 5;
    gameJson().gemCount = 30;
    mc().zBRateUs->setRateUs();
    // Without this check the missing key at the end would prove nothing, as it might never have
    // been written.
    ASSERT_TRUE(prefs().hasKey(ZBRateUs::kKeyCreated));
    click(101);
    EXPECT_EQ(gameJson().level, 0);
    EXPECT_EQ(gameJson().goldChain, 0);
    EXPECT_EQ(gameJson().gemCount, 0);
    EXPECT_TRUE(prefs().hasKey("gameStr"));
    EXPECT_FALSE(prefs().hasKey(ZBRateUs::kKeyCreated));
    stepSeconds(0.5f);
    EXPECT_EQ(mc().pm->goldUI->findPath("Gem/Text")->getComponent<UiElement>()->text, "0");
}

TEST_F(PanelAdminTest, RateUsAskedFromThePanelOpensOverIt) {
    startGame();
    open();
    click(104);  // a first run asks at the first check
    ASSERT_TRUE(mc().zBRateUs->isShown());
    EXPECT_TRUE(admin().panelOpen->activeSelf());  // refilled, as before
    // A tap on the dialog's first star reaches the dialog, not the panel below it.
    UiElement& star = *mc().zBRateUs->stars.front();
    // The tap goes in by screen position and not by handler name, so the hit tells which element
    // lies on top.
    const UiHit hit = session().tapInterface(star.screenRect().centre());
    EXPECT_EQ(hit.button, &star);
}

TEST_F(PanelAdminTest, KeysActOncePerFrameInTheirOrder) {
    startGame();
    // Z and A together: Z wins the frame, A acts in the frames after while it is held.
    engine().input().pressKey(Key::Z);
    engine().input().pressKey(Key::A);
    stepFrames(1);
    engine().input().releaseKey(Key::Z);
    EXPECT_EQ(lc().currentLevelProperties->cr_WorkerCountIndex, 1);
    // Read after Z's frame, so whatever that step cost stays out of the sum: 600 gold over 60
    // frames is 10 a frame.
    const int gold = gameJson().goldChain;
    stepFrames(60);
    EXPECT_EQ(gameJson().goldChain, gold + 600);
}

}  // namespace
}  // namespace pel::test
