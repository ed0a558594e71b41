/*
 * Checks the in-game panel from the upgrade bar through the pay labels of placed pieces to the
 * level-end screen. Tests write step indexes and gold straight into the level properties and the
 * save record, have the bar recomputed, and read the result from the child nodes of each button; a
 * purchase recomputes the bar by itself. Taps go through the session by handler name and index, so
 * a hidden button refuses them. Animations are checked by stepping time to just before and just
 * after a known moment. A second fixture reuses the helpers for the moment a picture is completed,
 * and the last test calls a plain formatting function without any game.
 */
#include <limits>
#include <string>

#include "GameFixture.h"
#include "services/ZbVibration.h"
#include "camera/ZBCamera.h"
#include "core/ZbFunc.h"
#include "factory/LevelPC.h"
#include "factory/PicieGold.h"
#include "level/LevelProperties.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "ui/LevelEndCelebration.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

// Two handlers share the panel's taps. Under this one the index is the upgrade kind, 0 to 3; under
// the next it names a single action, such as 2 for the overhead view or 5 for the next level.
constexpr const char* kUpgrade = "PanelGame.buttonPropertis_ClickedIndex";
constexpr const char* kOther = "PanelGame.buttonClickedIndex";

// The helpers return references into the running game, so a test can assign through them; they are
// valid only once startGame has built the level.
class PanelGameTest : public GameFixture {
protected:
    PanelGame& panel() { return *mc().pm->panelGame; }
    LevelProperties& props() { return *lc().currentLevelProperties; }
    UiElement& button(int i) { return *panel().btnProperties[static_cast<std::size_t>(i)]; }
    // Gives null for a null root, an unknown path or a node without a UiElement, so that shown and
    // text can report a missing part as a failed comparison.
    static UiElement* child(SceneNode* root, const char* path) {
        SceneNode* n = root ? root->findPath(path) : nullptr;
        return n ? n->getComponent<UiElement>() : nullptr;
    }
    // Reads the node's own flag and ignores its parents, so a part can count as shown while the
    // whole button is hidden.
    bool shown(int i, const char* path) {
        UiElement* e = child(&button(i).node(), path);
        return e && e->node().activeSelf();
    }
    std::string text(int i, const char* path) {
        UiElement* e = child(&button(i).node(), path);
        return e ? e->text : "<missing>";
    }
    // Which of the three price states button i shows: "max", "money", "nomoney" or "".
    std::string state(int i) {
        // The parts are joined and not returned at the first match: a button showing two prices at
        // once gives "moneynomoney", which equals none of the expected states.
        std::string s;
        if (shown(i, "TextMax")) s += "max";
        if (shown(i, "ButtonMoney")) s += "money";
        if (shown(i, "ButtonNoMoney")) s += "nomoney";
        return s;
    }
    // Needed after a direct write to the properties or the gold, before a button's state is read;
    // the write alone does not go through the purchase code that recomputes the bar.
    void refresh() { panel().setButtonView(&props()); }
    int& gold() { return gameJson().goldChain; }
    UiElement& endChild(const char* path) { return *child(mc().pm->gameEndUI, path); }
};

TEST_F(PanelGameTest, FreshLevelShowsOnlyTheWorkerButtonWithItsPrice) {
    startGame();
    ASSERT_EQ(props().cr_WorkerCountIndex, 0);
    EXPECT_TRUE(button(0).isShown());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(button(i).node().activeSelf()) << "button " << i;
    const int price = props().get_protpertiesMoneys(EnumPropertiesType::WorkerCount);
    // The first worker step is free, so it is buyable with no gold.
    ASSERT_EQ(price, 0);
    // The free step is the boundary case of the price rule: 0 gold against a price of 0 is enough,
    // so the state is "money" and the status is 1.
    ASSERT_EQ(gold(), 0);
    EXPECT_EQ(state(0), "money");
    EXPECT_EQ(text(0, "ButtonMoney/Text"), "0");
    EXPECT_EQ(text(0, "TextNumber"), "0");
    EXPECT_EQ(panel().btnPropertiesStatus[0], 1);
    EXPECT_FALSE(shown(0, "ButtonAds"));
    // The template stays hidden and is no button of its own.
    EXPECT_FALSE(panel().sampleBtnProperties->node().activeSelf());
    EXPECT_FALSE(panel().sampleBtnProperties->isButton());
}

TEST_F(PanelGameTest, ButtonsWearTheirRowsLabelsColoursIconsAndPlaces) {
    struct Row {
        const char* label;
        const char* icon;
        const char* light;
        const char* dark;
        Vec2 at;
    };
    // The order of the rows is the order of the upgrade kinds, since the row number is also
    // compared with the button's click index.
    const Row rows[] = {{"Worker", "IconWorker", "81CCFF", "007EFF", {180.f, -150.f}},
                        {"Capasity", "IconCapasity", "B8FDFF", "14A695", {540.f, -150.f}},
                        {"Speed \n income", "IconSpeed", "B0FF90", "0C9A02", {880.f, -150.f}},
                        {"Machine", "IconMachine", "FFDEB9", "FF6800", {942.f, -150.f}}};
    startGame();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[i];
        UiElement& b = button(i);
        EXPECT_EQ(b.node().parent(), panel().sampleBtnProperties->node().parent());
        EXPECT_EQ(b.anchoredPosition, r.at);
        EXPECT_EQ(text(i, "Text"), r.label);
        EXPECT_EQ(b.clickHandler, kUpgrade);
        EXPECT_EQ(b.clickIndex, i);
        const Color light = ZbFunc::stringToColor(r.light);
        const Color dark = ZbFunc::stringToColor(r.dark);
        EXPECT_EQ(child(&b.node(), "Back")->color, light);
        // All the icons take the dark colour, also the three that stay hidden on this button; the
        // loop below then checks that just the row's own icon is on.
        for (const char* path : {"Edge", "Image1", "Image2", "TextMax", "IconWorker", "IconCapasity", "IconSpeed",
                                 "IconSpeed/IconIncome", "IconMachine"})
            EXPECT_EQ(child(&b.node(), path)->color, dark) << path;
        for (const char* icon : PanelGame::kIcons) EXPECT_EQ(shown(i, icon), std::string(icon) == r.icon) << icon;
    }
}

TEST_F(PanelGameTest, MachineButtonShowsOnlyWithEnoughWorkersForTheMachines) {
    struct Case {
        int w, m;
        bool shown;
    };
    startGame();
    // The pairs sit on both sides of each threshold: with one machine 2 workers hide the button
    // and 3 show it, with two it is 4 and 5, with three 7 and 8. At 1 worker and no machine, and
    // at 10 workers and four machines, it stays hidden.
    for (const Case& c : {Case{1, 0, false}, Case{2, 1, false}, Case{3, 1, true}, Case{4, 2, false}, Case{5, 2, true},
                          Case{7, 3, false}, Case{8, 3, true}, Case{10, 4, false}}) {
        SCOPED_TRACE(testing::Message() << "W " << c.w << " M " << c.m);
        // Only the step indexes change; no worker or machine is built, so the cases can jump about
        // freely and need nothing undone between them.
        props().cr_WorkerCountIndex = c.w;
        props().cr_MachineCountIndex = c.m;
        refresh();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(button(i).node().activeSelf()) << i;
        EXPECT_EQ(button(3).node().activeSelf(), c.shown);
        // The machine button joins the bar as a fourth column, never above it over the board; the
        // four fit the bar side by side.
        const UiRect bar = button(0).node().parent()->getComponent<UiElement>()->screenRect();
        for (int i = 0; i < (c.shown ? 4 : 3); ++i) {
            const UiRect r = button(i).screenRect();
            // Half a unit of slack absorbs rounding in the screen rectangles.
            EXPECT_GE(r.min.x, bar.min.x - 0.5f) << i;
            EXPECT_LE(r.max().x, bar.max().x + 0.5f) << i;
            EXPECT_LE(r.max().y, bar.max().y + 0.5f) << i;
            if (i > 0) {
                // Each button has to start at or beyond the right edge of the one before it, so
                // two neighbours may touch but not overlap.
                EXPECT_GE(r.min.x, button(i - 1).screenRect().max().x) << i;
            }
        }
    }
}

TEST_F(PanelGameTest, ReducedMotionTapsNeitherShakeNorPulseLongButANoStillBuzzes) {
    startGame();
    gameJson().isReducedMotion = true;
    props().cr_WorkerCountIndex = 1;
    // One gold short of the price puts the button in the state whose tap would normally shake it.
    gold() = props().get_protpertiesMoneys(EnumPropertiesType::WorkerCount) - 1;
    refresh();
    ASSERT_EQ(state(0), "nomoney");
    const Vec2 home = button(0).anchoredPosition;
    const int buzzes = mc().zbVibration->buzzCount();
    EXPECT_TRUE(session().click(kUpgrade, 0));
    EXPECT_EQ(mc().zbVibration->buzzCount(), buzzes + 1);
    // The position is compared after each frame, because a shake ends at its starting place and a
    // single look at the end would miss it.
    for (int frame = 0; frame < 20; ++frame) {
        stepFrames(1);
        EXPECT_EQ(button(0).anchoredPosition, home) << frame;
    }
    // The tap pulse still says the tap was taken, in under a third of its time.
    const float pulse = 0.2f * GameJson::kReducedMotionShare;
    panel().butonuBuyultKucult(button(0));
    stepSeconds(pulse * 0.5f);
    // Half of the shortened pulse is its peak, so the scale must be well above 1 here; the second
    // half, plus 0.02 s to get past the last frame, brings it back.
    EXPECT_GT(button(0).node().localScale().x, 1.1f);
    stepSeconds(pulse * 0.5f + 0.02f);
    EXPECT_NEAR(button(0).node().localScale().x, 1.f, 1e-4f);
}

TEST_F(PanelGameTest, GoldEqualToThePriceBuysAndOneShortDoesNothing) {
    startGame();
    // Step 0 is free, so the price boundary can be tested only from step 1 on, where one gold less
    // than the price is still a real amount.
    props().cr_WorkerCountIndex = 1;
    const int price = props().get_protpertiesMoneys(EnumPropertiesType::WorkerCount);
    gold() = price - 1;
    refresh();
    EXPECT_EQ(state(0), "nomoney");
    // A tap on a button that cannot buy is taken by the button and changes nothing but a shake.
    const Vec2 home = button(0).anchoredPosition;
    // The click counts as taken although nothing is bought: the button stays tappable when gold is
    // short, and the refusal happens in the handler.
    EXPECT_TRUE(session().click(kUpgrade, 0));
    EXPECT_EQ(props().cr_WorkerCountIndex, 1);
    EXPECT_EQ(gold(), price - 1);
    // 0.06 s falls inside the shake, where the button must be more than 8 units off its place; at
    // 0.36 s it must be back exactly, or repeated taps would make it wander.
    stepSeconds(0.06f);
    EXPECT_GT(std::abs(button(0).anchoredPosition.x - home.x), 8.f);
    stepSeconds(0.3f);
    EXPECT_EQ(button(0).anchoredPosition, home);

    // A price of 0 would make the purchase below pass without showing that any gold was taken.
    ASSERT_GT(price, 0);
    gold() = price;
    refresh();
    EXPECT_EQ(state(0), "money");
    EXPECT_EQ(text(0, "ButtonMoney/Text"), std::to_string(price));
    EXPECT_EQ(panel().btnPropertiesStatus[0], 1);
    const std::size_t workers = lc().currentLevel->currentWorkers.size();
    ASSERT_TRUE(session().click(kUpgrade, 0));
    EXPECT_EQ(props().cr_WorkerCountIndex, 2);
    // A purchase has two effects that must stay in step: the index goes up by one and a worker
    // joins the level.
    EXPECT_EQ(lc().currentLevel->currentWorkers.size(), workers + 1);
    EXPECT_EQ(gold(), 0);
    EXPECT_TRUE(logHas("button : 0"));
    // The purchase recomputed the buttons.
    EXPECT_EQ(text(0, "TextNumber"), "2");
    // The exact price left 0 gold, and the following step costs more than that, so the same button
    // turns to "nomoney" at once.
    EXPECT_EQ(state(0), "nomoney");

    // The tap pulse: up to 1.2 in 0.1 s, back to 1 by 0.2 s.
    stepSeconds(0.1f);
    EXPECT_NEAR(button(0).node().localScale().x, 1.2f, 1e-4f);
    stepSeconds(0.1f);
    EXPECT_NEAR(button(0).node().localScale().x, 1.f, 1e-4f);
}

TEST_F(PanelGameTest, KindAtItsLastStepShowsMaxAndIgnoresTaps) {
    startGame();
    // With no worker bought only button 0 is on show; the first one brings up the capacity and
    // speed buttons that this test reads.
    props().cr_WorkerCountIndex = 1;
    props().cr_WorkerCapasityIndex = 5;  // the last capacity step
    ASSERT_TRUE(props().isPropertiesMax(EnumPropertiesType::WorkerCapasity));
    // Gold is plentiful, so a refused tap can come only from the last step having been reached.
    // The speed button stays buyable, which shows that the limit is judged for each kind by
    // itself.
    gold() = 1000000;
    refresh();
    EXPECT_EQ(state(1), "max");
    EXPECT_EQ(panel().btnPropertiesStatus[1], 0);
    EXPECT_EQ(state(2), "money");
    EXPECT_TRUE(session().click(kUpgrade, 1));
    EXPECT_EQ(props().cr_WorkerCapasityIndex, 5);
    EXPECT_EQ(gold(), 1000000);
}

TEST_F(PanelGameTest, DoubleLevelShowsItsMachineKindFullAtTwoMachines) {
    startGame();
    LevelPC& level = *lc().currentLevel;
    // The format and the machines are in place before the refresh, as the machine limit is judged
    // from them at that moment.
    level.gameplayingFormat = EnumGameplayingFormat::Double;
    while (level.currentMachines.size() < 2) level.createMachine(1);
    // Five workers with a machine index of 1 pass the worker rule, which asks for 3, so the button
    // is on show and its "max" comes from the two machines standing in the level.
    props().cr_WorkerCountIndex = 5;
    props().cr_MachineCountIndex = 1;
    gold() = 1000000;
    refresh();
    EXPECT_TRUE(button(3).node().activeSelf());
    EXPECT_EQ(state(3), "max");
}

TEST_F(PanelGameTest, SpeedSwitchesToggleAgainstOneForDevelopersOnly) {
    struct Case {
        std::vector<int> presses;
        float speed;
    };
    startGame();
    // A switch sets its own speed, or goes back to 1 if that speed is already on. So 12 twice
    // gives 30 and then 1, while 12 followed by 11 gives 30 and then 3: the second switch replaces
    // the first and does not multiply it.
    for (const Case& c :
         {Case{{12}, 30.f}, Case{{12, 12}, 1.f}, Case{{12, 11}, 3.f}, Case{{13}, 135.f}, Case{{11, 11}, 1.f}}) {
        // Speed carries over from one press to the next, so each case has to start from 1.
        lc().globalSpeed = 1.f;
        for (int index : c.presses) ASSERT_TRUE(session().click(kOther, index)) << index;
        EXPECT_FLOAT_EQ(lc().globalSpeed, c.speed) << c.presses.size() << " presses, first " << c.presses[0];
    }
    lc().globalSpeed = 1.f;
    mc().developerMode = false;
    // The mode is changed in a running game, so a new level is started and two frames are stepped
    // before the button is expected to be gone.
    lc().nextGame(0);
    stepFrames(2);
    EXPECT_FALSE(session().click(kOther, 12));  // hidden in player mode
    EXPECT_FLOAT_EQ(lc().globalSpeed, 1.f);
}

TEST_F(PanelGameTest, OptimizeViewButtonIsHiddenAtLevelStartAndSwitchesToTheOverheadView) {
    startGame();
    EXPECT_FALSE(panel().buttonOptimizeView->node().activeSelf());
    EXPECT_FALSE(session().click(kOther, 2));
    panel().buttonOptimizeView_OpenClose(true);
    EXPECT_TRUE(session().click(kOther, 2));
    EXPECT_FALSE(panel().buttonOptimizeView->node().activeSelf());  // the view hides it while it shows
    // The tap only starts the camera move; the tween runs on the camera's parent node and is still
    // under way here.
    EXPECT_TRUE(engine().animator().isTweening(lc().currentLevel->zbCameraParent));
}

TEST_F(PanelGameTest, PlainPiecePaysAtOnceUnderARisingFadingLabel) {
    startGame();
    PiciePC& piece = *lc().currentPuzzle->piciesGameList[0];
    // Set by hand, since a gem piece would pay triple and send a gem flying as well.
    piece.isGem = false;
    gold() = 0;
    // Labels hang directly under the canvas, one level above the game ground, so its child count
    // shows a label being added and later removed.
    SceneNode& canvas = *mc().pm->parentGameGround->parent();
    const std::size_t before = canvas.children().size();
    panel().picieGroundAlaninaYerlesti(&piece, 5);
    // No frame has been stepped yet: the save and the counter text both change inside the call,
    // and the label is only decoration.
    EXPECT_EQ(gold(), 5);
    EXPECT_EQ(child(mc().pm->goldUI, "Gold/Text")->text, "5");
    ASSERT_EQ(canvas.children().size(), before + 1);
    SceneNode& coin = *canvas.children().back();
    EXPECT_EQ(child(&coin, "Text")->text, "+5");
    // The expected place is worked out before time moves on, because the label starts on the piece
    // and then climbs away from it.
    const Vec3 expected = canvas.getComponent<UiCanvas>()->worldToScreen(*mc().zBCamera->cam, piece.node().position());
    const Vec2 at = coin.getComponent<UiElement>()->screenPosition();
    EXPECT_NEAR(at.x, expected.x, 0.01f);
    EXPECT_NEAR(at.y, expected.y, 0.01f);
    stepSeconds(1.f);
    EXPECT_NEAR(coin.localScale().x, 1.1f, 1e-3f);
    // It has climbed off its piece (screen points grow upwards) and is still fully drawn.
    UiElement& label = *coin.getComponent<UiElement>();
    EXPECT_GT(label.screenPosition().y, expected.y + 30.f);
    EXPECT_FLOAT_EQ(child(&coin, "Text")->color.a, 1.f);
    // This makes 1.4 s in all, late in the fade. Label and text are read separately, as each
    // carries its own alpha; by 1.6 s the node is gone.
    stepSeconds(0.4f);
    EXPECT_LT(label.color.a, 0.3f);
    EXPECT_LT(child(&coin, "Text")->color.a, 0.3f);
    // Small: under a sixth of the 1080-unit screen width at its largest.
    EXPECT_LT(label.size.x * 1.1f, 1080.f / 6.f);
    stepSeconds(0.2f);
    EXPECT_EQ(canvas.children().size(), before);
}

TEST_F(PanelGameTest, ABurstOfPiecesPaysEveryOneUnderAtMostADozenLabels) {
    startGame();
    gold() = 0;
    SceneNode& canvas = *mc().pm->parentGameGround->parent();
    // Nodes waiting to be destroyed can still be in the child list, so they are left out of the
    // count.
    const auto labels = [&] {
        int n = 0;
        for (SceneNode* c : canvas.children())
            if (c->name() == "SampleCoin" && c->activeSelf() && !c->isDestroyPending()) ++n;
        return n;
    };
    PiciePC& piece = *lc().currentPuzzle->piciesGameList[0];
    piece.isGem = false;
    // Forty pieces at 5 gold pay 200 in full, while 12 labels appear: at the limit a piece goes
    // without its label, never without its gold.
    for (int i = 0; i < 40; ++i) panel().picieGroundAlaninaYerlesti(&piece, 5);
    EXPECT_EQ(gold(), 200);
    EXPECT_EQ(labels(), 12);
    stepSeconds(1.6f);
    EXPECT_EQ(labels(), 0);
    panel().picieGroundAlaninaYerlesti(&piece, 5);  // room again once they are gone
    EXPECT_EQ(labels(), 1);
}

TEST_F(PanelGameTest, GemPiecePaysTripleAtOnceAndItsGemLandsAfterThreePointOneSeconds) {
    startGame();
    PiciePC& piece = *lc().currentPuzzle->piciesGameList[0];
    piece.isGem = true;
    gold() = 0;
    const int gems = gameJson().gemCount;
    SceneNode& gemGroup = *mc().pm->goldUI->find("Gem");
    const std::size_t before = gemGroup.children().size();
    panel().picieGroundAlaninaYerlesti(&piece, 5);
    // Three times 5 is paid at once, but the gem count stays as it was until the flying gem lands.
    EXPECT_EQ(gold(), 15);
    EXPECT_EQ(gameJson().gemCount, gems);
    EXPECT_TRUE(logHas("target is "));
    ASSERT_EQ(gemGroup.children().size(), before + 1);
    // 3.08 s is just short of the landing at 3.1 s, and the further 0.04 s carries it just past;
    // the count must change between the two.
    stepSeconds(3.08f);
    EXPECT_EQ(gameJson().gemCount, gems);
    // Just before it lands it sits on the gem icon.
    const Vec2 icon = child(mc().pm->goldUI, "Gem/ImageGem")->screenPosition();
    const Vec2 flying = gemGroup.children().back()->getComponent<UiElement>()->screenPosition();
    EXPECT_NEAR(flying.x, icon.x, 2.f);
    EXPECT_NEAR(flying.y, icon.y, 2.f);
    stepSeconds(0.04f);
    EXPECT_EQ(gameJson().gemCount, gems + 1);
    EXPECT_EQ(child(mc().pm->goldUI, "Gem/Text")->text, std::to_string(gems + 1));
    // The landed gem's node leaves the list only when a frame has run, so the child count is read
    // one frame after the gem was counted.
    stepFrames(1);
    EXPECT_EQ(gemGroup.children().size(), before);
}

TEST_F(PanelGameTest, CompletionTextIsPlacedSlashTotal) {
    startGame();
    EXPECT_EQ(panel().completionText->text, "0/625");
    panel().setCompletionText(0, 48);
    EXPECT_EQ(panel().completionText->text, "0/48");
}

TEST_F(PanelGameTest, LevelEndShowsTheFinishedLevelAndSlidesItsPartsIn) {
    startGame();
    // Both homes are read before the level end runs, since it moves the parts away at once.
    const Vec2 topHome = endChild("Top").localPoint();
    const Vec2 nextHome = endChild("NextButton").localPoint();
    gameJson().level = 1;  // raised by the level end before the panel shows
    // Stage 1 clears the play and gold displays, and stage 2 brings up the end panel. The level
    // has already been raised from 0 to 1, so the number shown is the finished level counted from
    // 1.
    panel().levelEnd(1);
    EXPECT_FALSE(mc().pm->gameUI->activeSelf());
    EXPECT_FALSE(mc().pm->goldUI->activeSelf());
    panel().levelEnd(2);
    EXPECT_TRUE(mc().pm->gameEndUI->activeSelf());
    EXPECT_EQ(endChild("Top/Text1").text, "Level 1");
    EXPECT_EQ(panel().firstPoisition_GameEndTop, topHome);
    EXPECT_EQ(panel().firstPosition_gameEndNext, nextHome);
    const auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; };
    // The top part starts 1000 units above its home and the button 1000 below it, so they slide in
    // from opposite sides.
    EXPECT_TRUE(near(endChild("Top").localPoint(), topHome + Vec2(0.f, 1000.f)));
    EXPECT_TRUE(near(endChild("NextButton").localPoint(), nextHome - Vec2(0.f, 1000.f)));
    // The looks fall at 1.45, 1.72 and 2.72 s: first the top is still moving and the button
    // waiting, then the top is home and the button on its way, and last both are home.
    stepSeconds(1.45f);
    EXPECT_FALSE(near(endChild("Top").localPoint(), topHome));
    EXPECT_TRUE(near(endChild("NextButton").localPoint(), nextHome - Vec2(0.f, 1000.f)));  // waits 1.5 s
    stepSeconds(0.27f);
    EXPECT_TRUE(near(endChild("Top").localPoint(), topHome));
    EXPECT_FALSE(near(endChild("NextButton").localPoint(), nextHome));
    stepSeconds(1.f);
    EXPECT_TRUE(near(endChild("NextButton").localPoint(), nextHome));

    // The next level end starts from the learned homes, wherever the parts were left.
    endChild("Top").setLocalPoint(Vec2(5.f, 5.f));
    gameJson().level = 2;
    // The top was left at (5, 5); had the panel taken that as its home, the start would be (5,
    // 1005) and the slide would end in the wrong place.
    panel().levelEnd(2);
    EXPECT_EQ(endChild("Top/Text1").text, "Level 2");
    EXPECT_TRUE(near(endChild("Top").localPoint(), topHome + Vec2(0.f, 1000.f)));

    // Other indexes do nothing.
    mc().pm->gameEndUI->setActive(false);
    // The panel is switched off first, so that an index wrongly handled as stage 2 would turn it
    // on again and be seen.
    panel().levelEnd(3);
    EXPECT_FALSE(mc().pm->gameEndUI->activeSelf());
}

TEST_F(PanelGameTest, PicturesButtonShowsOnTheLevelEndOnlyWhenWired) {
    startGame();
    constexpr const char* kPictures = "PictureChooser.openPictureChooser";
    panel().onPicturesButton = nullptr;  // as a scene without the chooser has it
    panel().levelEnd(2);
    EXPECT_FALSE(session().click(kPictures, 0));  // nothing to open it yet
    int opened = 0;
    panel().onPicturesButton = [&opened] { ++opened; };
    // The level end is run again after the callback is set, so that the panel is laid out with the
    // chooser in place.
    panel().levelEnd(2);
    EXPECT_TRUE(session().click(kPictures, 0));
    EXPECT_EQ(opened, 1);
    // A level in play hides it with the level-end panel.
    ASSERT_TRUE(session().click(kOther, 5));
    // Two frames let the next level begin before its state is read.
    stepFrames(2);
    EXPECT_TRUE(lc().isPlay);
    EXPECT_FALSE(mc().pm->gameEndUI->activeSelf());
    EXPECT_FALSE(session().click(kPictures, 0));
}

}  // namespace
}  // namespace pel::test

namespace pel::test {
namespace {

// Inherits the helpers alone: tests declared on the parent fixture are not run again under this
// one.
class LevelEndTest : public PanelGameTest {
protected:
    int confetti() {
        int n = 0;
        for (SceneNode* c : mc().pm->parentGameGround->children())
            if (c->name() == "Confetti" && !c->isDestroyPending()) ++n;
        return n;
    }
};

TEST_F(LevelEndTest, PlayButtonsGoAndConfettiFallsTheMomentThePictureIsComplete) {
    startGame();
    gold() = 0;
    PicieGold& goldPiece = *lc().currentLevel->currentPicieGold;
    // The gold piece is set going first, as the check that it vanishes would mean nothing if it
    // had never been out.
    goldPiece.play();
    engine().input().pressKey(Key::Digit6);
    stepFrames(30);
    engine().input().releaseKey(Key::Digit6);
    // The key has been let go, so the picture has to reach its end within 600 frames without it.
    ASSERT_TRUE(runUntil([&] { return !lc().isPlay; }, 600));
    EXPECT_FALSE(goldPiece.isShown()) << "it would fly across the finished picture";
    // Nothing left to buy for this picture; the gold counter stays to show what came in.
    EXPECT_FALSE(mc().pm->gameUI->activeSelf());
    EXPECT_TRUE(mc().pm->goldUI->activeSelf());
    EXPECT_EQ(confetti(), celebration::kConfettiCount);
    // Copied now because the next level start sets the counter back to 0. Gold began at 0 and
    // nothing was bought, so the earned sum and the purse must agree.
    const int earned = panel().levelGoldEarned;
    EXPECT_EQ(earned, gold());  // nothing was spent
    EXPECT_GT(earned, 0);
    stepSeconds(celebration::kLongestFallSeconds + 0.1f);
    EXPECT_EQ(confetti(), 0);
    // The end panel comes some time after the picture is complete, so the test waits for it, up to
    // 600 frames.
    ASSERT_TRUE(runUntil([&] { return panel().isLevelEndShown(); }, 60 * 10));
    EXPECT_EQ(endChild("Top/Text3").text, celebration::statsLine(earned, lc().currentLevelTime));
    // The next level starts counting afresh.
    ASSERT_TRUE(session().click(kOther, 5));
    EXPECT_EQ(panel().levelGoldEarned, 0);
    EXPECT_TRUE(mc().pm->gameUI->activeSelf());
}

TEST(LevelEndCelebration, StatsLineShowsGoldAndClockTime) {
    struct Case {
        int gold;
        float seconds;
        const char* expected;
    };
    // Seconds are cut, not rounded: 4.9 gives 0:04. Hours appear once they are needed: 3725 s is
    // 3600 + 2 * 60 + 5, so 1:02:05. Negative gold and negative time both count as 0. NaN gives
    // 0:00 and 1e30 stops at 99:59:59; both matter because converting such a float to an integer
    // is undefined in C++.
    for (const Case& c : {Case{3255, 4.9f, "+3255 gold in 0:04"}, Case{0, 65.f, "+0 gold in 1:05"},
                          Case{12, 3725.f, "+12 gold in 1:02:05"}, Case{-5, -3.f, "+0 gold in 0:00"},
                          Case{7, std::numeric_limits<float>::quiet_NaN(), "+7 gold in 0:00"},
                          Case{7, 1e30f, "+7 gold in 99:59:59"}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(celebration::statsLine(c.gold, c.seconds), c.expected);
    }
}

}  // namespace
}  // namespace pel::test
