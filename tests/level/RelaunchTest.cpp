/*
 * Restarts the game on one on-disk store and checks what comes back: a worker bought with gems, a
 * level's offers and whether their panel was open, a first hire with the gold left over, and the
 * step to the next level after a finished one. launch writes the settings before starting;
 * relaunch pauses, quits and starts without writing any, so the state seen afterwards comes from
 * what the earlier run stored. The tests act mostly through button clicks and read the results
 * from the live game objects.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "ui/ZBRateUs.h"
#include "factory/LevelPC.h"
#include "factory/WorkerPC.h"
#include "platform/scene/SceneNode.h"
#include "TempDir.h"
#include "platform/ui/UiElement.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelCustimization.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

// Button indexes used here: 0 hires a worker, 1 raises the crew's capacity.
constexpr const char* kUpgrade = "PanelGame.buttonPropertis_ClickedIndex";
// Button indexes used here: 0 closes the offers, 1 to 3 buy the offer in that slot.
constexpr const char* kOffer = "PanelGame.buttonClickedIndex_ExtraWorker";

// A player quits the game (pause, then quit) and starts it again on the same store.
class RelaunchTest : public GameFixture {
protected:
    // Each launch of a test gets the same path, which is what lets a relaunch find the earlier
    // save.
    GameOptions onDisk() const {
        GameOptions o = options();
        o.prefsPath = dir_.path() / "prefs.db";
        return o;
    }
    // The first launch, with the settings at `level`.
    void launch(int level) {
        makeSession(onDisk());
        storeSettings(level);
        startGame();
    }
    void relaunch() {
        session().pause();
        session().quit();
        // Replaces the session, so pointers and references into the old level, puzzle or panel
        // must be fetched again afterwards.
        makeSession(onDisk());
        startGame();
    }
    PanelGame& panel() { return *mc().pm->panelGame; }
    // The kinds in slot order, so comparing two results also checks that no offer changed its
    // place.
    std::vector<int> offers() {
        std::vector<int> kinds;
        for (const ExtraWorkerProperty* e : panel().extraWorkers) kinds.push_back(e->index);
        return kinds;
    }
    bool offersShown() { return mc().pm->workerExtraUI->activeSelf(); }
    // Slots count from 1, as in the node names, while extraWorkers counts from 0. A button that
    // isn't found also gives false.
    bool slotBuyable(int slot) {
        SceneNode* n = mc().pm->workerExtraUI->findPath("Panel/Center/Worker" + std::to_string(slot) + "/Button");
        return n && n->getComponent<UiElement>()->interactable;
    }
    std::vector<const WorkerPC*> extraWorkers() {
        std::vector<const WorkerPC*> extra;
        for (const WorkerPC* w : lc().currentLevel->currentWorkers)
            if (w->workerType == EnumWorkerType::Wroker_Extra1) extra.push_back(w);
        return extra;
    }

private:
    // GoogleTest builds a new fixture for each test, so no test sees another's save.
    TempDir dir_;
};

TEST_F(RelaunchTest, AnExtraWorkerBoughtWithGemsComesBackAndIsNotSoldAgain) {
    launch(1);
    gameJson().gemCount = 100;
    panel().extraWorkersPanelOpen(false);
    const std::vector<int> offered = offers();
    ASSERT_EQ(offered.size(), 3u);
    // A copy, because it is still needed after the relaunch has replaced the panel and its offers.
    const ExtraWorkerProperty bought = *panel().extraWorkers[0];
    ASSERT_TRUE(session().click(kOffer, 1));
    ASSERT_EQ(extraWorkers().size(), 1u);
    ASSERT_TRUE(session().click(kOffer, 0));
    // The crew's capacity step raises every worker's load, the extra one's too.
    gameJson().goldChain = 1000;
    // Brings the buttons in line with the gold just set. It is repeated below because the hire
    // changes both the gold and the steps.
    panel().setButtonView(lc().currentLevelProperties.get());
    ASSERT_TRUE(session().click(kUpgrade, 0));  // a hand of the crew first: capacity is for a crew
    panel().setButtonView(lc().currentLevelProperties.get());
    ASSERT_TRUE(session().click(kUpgrade, 1));
    const int carries = extraWorkers().front()->workerCapasity;
    // One capacity step adds one piece to the extra worker's own load.
    ASSERT_EQ(carries, bought.capasity + 1);

    relaunch();
    ASSERT_TRUE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
    const auto extra = extraWorkers();
    ASSERT_EQ(extra.size(), 1u) << "the worker paid for is back";
    EXPECT_EQ(extra.front()->workerTypeOtherIndex, bought.index);
    EXPECT_EQ(extra.front()->workerCapasity, carries);
    // The offer gives speed in tenths, so an offer of 25 moves at 2.5.
    EXPECT_FLOAT_EQ(extra.front()->moveSpeed, static_cast<float>(bought.speed) / 10.f);
    EXPECT_EQ(gameJson().gemCount, 100 - bought.gemsCount) << "paid once, not refunded";
    // The same offers, closed as the player left them; opened, the one bought cannot be bought again.
    EXPECT_EQ(offers(), offered);
    EXPECT_FALSE(offersShown());
    panel().extraWorkersPanelOpen(false);
    for (int slot = 1; slot <= 3; ++slot) {
        // offered[0] belongs to slot 1. Only the slot holding the bought kind is checked.
        if (offered[static_cast<std::size_t>(slot - 1)] == bought.index) {
            EXPECT_FALSE(slotBuyable(slot)) << slot;
        }
    }
    EXPECT_FALSE(session().click(kOffer, 1)) << "its button is disabled";
    // Calls the handler directly, past the disabled button: it must refuse a second sale by
    // itself, adding no worker and taking no gems.
    panel().buttonClickedIndex_ExtraWorker(1);
    EXPECT_EQ(extraWorkers().size(), 1u);
    EXPECT_EQ(gameJson().gemCount, 100 - bought.gemsCount);
}

TEST_F(RelaunchTest, ALevelMakesItsOffersOnceAndAClosedPanelStaysClosed) {
    launch(2);
    const std::vector<int> offered = offers();
    // At this level the offers open on their own at the start, without a call to open them.
    ASSERT_TRUE(offersShown());
    relaunch();
    EXPECT_EQ(offers(), offered);
    EXPECT_TRUE(offersShown()) << "left open, it opens again";
    ASSERT_TRUE(session().click(kOffer, 0));
    relaunch();
    EXPECT_EQ(offers(), offered);
    EXPECT_FALSE(offersShown()) << "closed, it stays closed";

    // The next level makes offers of its own.
    gameJson().level = 3;
    lc().nextGame(0);
    // The dialog may or may not come up here. If it does, it has to be dismissed before the offers
    // can show.
    if (mc().zBRateUs->isShown()) {
        EXPECT_FALSE(offersShown()) << "they wait for the rate-us dialog";
        // Waits just past the delay, so that the dialog's later button can be clicked.
        stepSeconds(ZBRateUs::kLaterButtonsDelaySeconds + 0.1f);
        ASSERT_TRUE(session().click("ZBRateUs.buttonClickedIndex", 1));
    }
    EXPECT_TRUE(offersShown());
}

TEST_F(RelaunchTest, TheFirstWorkerHiredIsKeptThoughNoPieceHasLanded) {
    launch(0);
    const int price = lc().currentLevelProperties->get_protpertiesMoneys(EnumPropertiesType::WorkerCount);
    // The price is read before the hire, and the 7 on top is exactly what must be left after it,
    // both now and after the relaunch.
    gameJson().goldChain = price + 7;
    panel().setButtonView(lc().currentLevelProperties.get());
    ASSERT_TRUE(session().click(kUpgrade, 0));
    ASSERT_EQ(lc().currentLevel->currentWorkers.size(), 1u);
    // With no piece completed, the hire is the only progress that can make the level resumable.
    ASSERT_EQ(lc().currentPuzzle->completedPiciesCount, 0);

    relaunch();
    EXPECT_TRUE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
    EXPECT_EQ(lc().currentLevelProperties->cr_WorkerCountIndex, 1);
    EXPECT_EQ(lc().currentLevel->currentWorkers.size(), 1u);
    EXPECT_EQ(gameJson().goldChain, 7) << "the gold left after the hire";
}

TEST_F(RelaunchTest, AGameClosedBetweenTheLastPieceAndTheLevelEndGoesOnWithTheNextLevel) {
    launch(0);
    engine().input().pressKey(Key::Digit6);
    stepFrames(30);
    engine().input().releaseKey(Key::Digit6);
    const PuzzlePC& puzzle = *lc().currentPuzzle;
    // The key has been released by now; pieces still on their way get time to land. The test stops
    // at the last landing, before the level end runs.
    ASSERT_TRUE(runUntil(
        [&] { return puzzle.completedPiciesCount == static_cast<int>(puzzle.piciesGameList.size()); }, 600));
    ASSERT_EQ(gameJson().level, 0) << "the level end has not counted the level yet";

    relaunch();
    EXPECT_EQ(gameJson().level, 1);
    // Level 1 must start fresh: the finished level's save must not be resumed, nor its completed
    // pieces carried over.
    EXPECT_FALSE(lc().currentJsonLevelPuzzle.isLevelKayittanmiAcildi);
    EXPECT_EQ(lc().currentJsonLevelPuzzle.puzzleIndex, 1);
    EXPECT_EQ(lc().currentPuzzle->completedPiciesCount, 0);
    EXPECT_TRUE(logHas("level 0 was finished before the game closed; the next level starts"));
}

}  // namespace
}  // namespace pel::test
