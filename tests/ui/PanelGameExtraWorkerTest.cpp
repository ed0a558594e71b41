#include <algorithm>
#include <string>

#include "GameFixture.h"
#include "ui/ReadableInk.h"
#include "ui/ZBRateUs.h"
#include "factory/LevelPC.h"
#include "factory/WorkerPC.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelCustimization.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

constexpr const char* kBuy = "PanelGame.buttonClickedIndex_ExtraWorker";

class PanelGameExtraWorkerTest : public GameFixture {
protected:
    // A relaunch at level 1, so the level start draws offers.
    void startAtLevelOne(int gems) {
        makeSession();
        // The stored level has to be in place before startGame() reads it.
        storeSettings(1);
        startGame();
        gameJson().gemCount = gems;
        // The gems changed after the level start drew the panel, so it is drawn again to bring the
        // buttons up to date.
        panel().extraWorkersPanelOpen(false);
    }
    PanelMain& pm() { return *mc().pm; }
    PanelGame& panel() { return *pm().panelGame; }
    // Returns the live entries, the same objects the slots point to.
    std::vector<ExtraWorkerProperty>& catalogue() { return pm().panelCustimization->extraWrokerProperties; }
    UiElement& at(int slot, const char* child) {
        SceneNode* n = pm().workerExtraUI->findPath("Panel/Center/Worker" + std::to_string(slot) + "/" + child);
        EXPECT_NE(n, nullptr) << child;
        return *n->getComponent<UiElement>();
    }
    // Besides returning the enabled state, this checks that the close mark agrees with it, so each
    // use tests both.
    bool slotBuyable(int slot) {
        const bool enabled = at(slot, "Button").interactable;
        EXPECT_EQ(enabled, !at(slot, "Button/Close").isShown()) << "the mark must say what the button does";
        return enabled;
    }
    // Ordinary workers share the list, so the type has to be compared.
    int extraWorkers() {
        int n = 0;
        for (const WorkerPC* w : lc().currentLevel->currentWorkers)
            if (w->workerType == EnumWorkerType::Wroker_Extra1) ++n;
        return n;
    }
    // Puts `entry` into every slot and redraws, as a level start drawing it three times would.
    void offerEverywhere(int entry) {
        // The reference to the pointer is needed: a plain pointer variable would change a copy and
        // leave the slot as it was. An empty offer list stays empty here, so a level start must
        // have filled it first.
        for (auto*& offer : panel().extraWorkers) offer = &catalogue()[static_cast<std::size_t>(entry)];
        panel().extraWorkersPanelOpen(false);
    }
};

TEST_F(PanelGameExtraWorkerTest, CatalogueHoldsTheTwelveKindsAndWritesTheirOffers) {
    startGame();
    struct Row {
        int speed, capasity, gems;
        const char* text;
    };
    // Rows follow the catalogue index. Speed is kept in tenths, so 15 is written as 1.5x and 20 as
    // 2x, without a decimal.
    const Row rows[PanelCustimization::kCatalogueSize] = {
        {15, 2, 10, "Capasity: +2\nSpeed : 1.5x"}, {16, 2, 10, "Capasity: +2\nSpeed : 1.6x"},
        {18, 2, 10, "Capasity: +2\nSpeed : 1.8x"}, {20, 3, 15, "Capasity: +3\nSpeed : 2x"},
        {15, 3, 15, "Capasity: +3\nSpeed : 1.5x"}, {15, 3, 20, "Capasity: +3\nSpeed : 1.5x"},
        {15, 4, 20, "Capasity: +4\nSpeed : 1.5x"}, {15, 4, 25, "Capasity: +4\nSpeed : 1.5x"},
        {15, 4, 25, "Capasity: +4\nSpeed : 1.5x"}, {15, 4, 25, "Capasity: +4\nSpeed : 1.5x"},
        {15, 5, 30, "Capasity: +5\nSpeed : 1.5x"}, {15, 5, 30, "Capasity: +5\nSpeed : 1.5x"},
    };
    // Both sizes are fatal checks, because the loop below indexes the catalogue by the row count.
    ASSERT_EQ(catalogue().size(), std::size(rows));
    ASSERT_EQ(pm().panelCustimization->workerExtra1_img.size(), std::size(rows));
    for (int i = 0; i < PanelCustimization::kCatalogueSize; ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        const ExtraWorkerProperty& e = catalogue()[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.index, i);
        EXPECT_EQ(e.speed, rows[i].speed);
        EXPECT_EQ(e.capasity, rows[i].capasity);
        EXPECT_EQ(e.gemsCount, rows[i].gems);
        EXPECT_FALSE(e.isAdded);
        EXPECT_EQ(PanelCustimization::offerText(e), rows[i].text);
    }
}

TEST_F(PanelGameExtraWorkerTest, FirstLevelOffersNothingLaterLevelsShowThreeOffers) {
    startGame();
    ASSERT_EQ(gameJson().level, 0);
    EXPECT_FALSE(pm().workerExtraUI->activeSelf());
    EXPECT_TRUE(panel().extraWorkers.empty());

    startAtLevelOne(0);
    ASSERT_TRUE(pm().workerExtraUI->activeInHierarchy());
    ASSERT_EQ(panel().extraWorkers.size(), 3u);
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        // Slot names count from 1 while the vector counts from 0.
        const ExtraWorkerProperty& e = *panel().extraWorkers[static_cast<std::size_t>(slot - 1)];
        EXPECT_EQ(at(slot, "Text").text, PanelCustimization::offerText(e));
        EXPECT_EQ(at(slot, "Button/Text").text, std::to_string(e.gemsCount));
        // The picture colour is chosen by the index of the entry, not by the slot it was drawn
        // into.
        EXPECT_EQ(at(slot, "Image").color,
                  pm().panelCustimization->workerExtra1_img[static_cast<std::size_t>(e.index)]);
        EXPECT_FALSE(slotBuyable(slot));  // no gems
    }
    // The close button hides the panel; the next level start draws again.
    ASSERT_TRUE(session().click(kBuy, 0));
    EXPECT_FALSE(pm().workerExtraUI->activeSelf());
}

// A price the player cannot pay yet still reads (white on a dark mark drawn under it) and says what
// it is paid in, as a payable one does.
TEST_F(PanelGameExtraWorkerTest, EveryPriceReadsAndShowsTheGemItIsPaidIn) {
    startAtLevelOne(0);
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        ASSERT_FALSE(slotBuyable(slot));
        UiElement& price = at(slot, "Button/Text");
        UiElement& mark = at(slot, "Button/Close");
        EXPECT_GE(readable::contrast(price.color, mark.color), readable::kMinContrast);
        EXPECT_GE(readable::contrast(price.color, at(slot, "Button").color), 2.5f);  // the buyable state, large text
        EXPECT_FLOAT_EQ(mark.color.a, 1.f);
        // The mark lies under the price, the gem beside it.
        const auto& kids = at(slot, "Button").node().children();
        const auto order = [&](UiElement& e) { return std::find(kids.begin(), kids.end(), &e.node()) - kids.begin(); };
        EXPECT_LT(order(mark), order(price));
        UiElement& gem = at(slot, "Button/Gem");
        EXPECT_TRUE(gem.isShown());
        EXPECT_LT(gem.screenRect().max().x, price.screenRect().centre().x);
    }
}

TEST_F(PanelGameExtraWorkerTest, OffersWaitForTheRateUsDialogAndOpenWhenItGoes) {
    startAtLevelOne(0);
    ASSERT_TRUE(session().click(kBuy, 0));
    // The next level: the rate-us question comes first (a first run asks at once), the offers after.
    gameJson().level = 2;
    lc().nextGame(0);
    ASSERT_TRUE(mc().zBRateUs->isShown());
    EXPECT_FALSE(pm().workerExtraUI->activeSelf());
    EXPECT_TRUE(panel().areOffersWaiting());
    stepSeconds(ZBRateUs::kLaterButtonsDelaySeconds + 0.1f);
    ASSERT_TRUE(session().click("ZBRateUs.buttonClickedIndex", 1));  // maybe later
    EXPECT_TRUE(pm().workerExtraUI->activeSelf());
    EXPECT_FALSE(panel().areOffersWaiting());

    // The other way round: a question that falls due while the offers are up waits for them.
    gameJson().level = 3;
    lc().nextGame(0);  // the next showing needs two moves on a first run: none yet
    ASSERT_FALSE(mc().zBRateUs->isShown());
    ASSERT_TRUE(pm().workerExtraUI->activeSelf());
    mc().zBRateUs->setRateUs();  // due now
    EXPECT_FALSE(mc().zBRateUs->isShown());
    EXPECT_TRUE(mc().zBRateUs->isWaiting());
    ASSERT_TRUE(session().click(kBuy, 0));
    EXPECT_TRUE(mc().zBRateUs->isShown());
    stepSeconds(ZBRateUs::kLaterButtonsDelaySeconds + 0.1f);
    ASSERT_TRUE(session().click("ZBRateUs.buttonClickedIndex", 1));
    EXPECT_FALSE(pm().workerExtraUI->activeSelf());

    // Offers the player closed stay closed when a later dialog goes.
    mc().zBRateUs->show();
    stepSeconds(ZBRateUs::kLaterButtonsDelaySeconds + 0.1f);
    ASSERT_TRUE(session().click("ZBRateUs.buttonClickedIndex", 1));
    EXPECT_FALSE(pm().workerExtraUI->activeSelf());
}

TEST_F(PanelGameExtraWorkerTest, ExactGemsBuyOneEntryOfferedTwiceAndBothSlotsCloseAfter) {
    startAtLevelOne(10);
    offerEverywhere(1);                         // 10 gems, capacity 2, speed 16
    panel().extraWorkers[2] = &catalogue()[3];  // 15 gems
    // The third offer was exchanged after the last redraw, so its button would still show the
    // state of the 10-gem entry.
    panel().extraWorkersPanelOpen(false);
    EXPECT_TRUE(slotBuyable(1));
    EXPECT_TRUE(slotBuyable(2));
    EXPECT_FALSE(slotBuyable(3));

    // The 10 gems equal the price, so the purchase succeeds and leaves 0.
    ASSERT_TRUE(session().click(kBuy, 2));
    EXPECT_EQ(gameJson().gemCount, 0);
    EXPECT_TRUE(catalogue()[1].isAdded);
    EXPECT_FALSE(slotBuyable(1));
    EXPECT_FALSE(slotBuyable(2));
    EXPECT_FALSE(slotBuyable(3));
    EXPECT_TRUE(pm().workerExtraUI->activeSelf());  // stays open
    stepSeconds(0.5f);                              // the gem pulse ends on the latest total
    EXPECT_EQ(pm().goldUI->findPath("Gem/Text")->getComponent<UiElement>()->text, "0");

    ASSERT_EQ(extraWorkers(), 1);
    // A bought worker is appended, so the last one in the list is the new one.
    const WorkerPC* bought = lc().currentLevel->currentWorkers.back();
    EXPECT_EQ(bought->workerTypeOtherIndex, 1);
    EXPECT_EQ(bought->workerCapasity, 2);
    // The catalogue speed of 16 tenths becomes a move speed of 1.6.
    EXPECT_FLOAT_EQ(bought->moveSpeed, 1.6f);

    // The other slot of the same entry is disabled: its tap does nothing.
    EXPECT_FALSE(session().click(kBuy, 1));
    EXPECT_EQ(gameJson().gemCount, 0);
    EXPECT_EQ(extraWorkers(), 1);
}

TEST_F(PanelGameExtraWorkerTest, StaleBuyTapNeverBuysTwiceNorDrivesGemsNegative) {
    startAtLevelOne(25);
    offerEverywhere(7);  // 25 gems
    ASSERT_TRUE(slotBuyable(1));
    // Gems spent elsewhere after the panel was drawn: the button still looks buyable.
    gameJson().gemCount = 24;
    // Called directly to act on the outdated button: 24 gems do not cover a price of 25, so
    // nothing may change.
    panel().buttonClickedIndex_ExtraWorker(1);
    EXPECT_EQ(gameJson().gemCount, 24);
    EXPECT_FALSE(catalogue()[7].isAdded);
    EXPECT_EQ(extraWorkers(), 0);

    // Two taps on one entry in one frame: the second finds it bought.
    gameJson().gemCount = 60;
    panel().buttonClickedIndex_ExtraWorker(1);
    panel().buttonClickedIndex_ExtraWorker(2);
    // One purchase takes 60 to 35; a second one would have left 10.
    EXPECT_EQ(gameJson().gemCount, 35);
    EXPECT_EQ(extraWorkers(), 1);

    // Indexes that name no slot do nothing.
    for (int index : {-1, 4, 99}) panel().buttonClickedIndex_ExtraWorker(index);
    // Index 0 is not among those tried because it is the close button, and the check below needs
    // the panel open.
    EXPECT_EQ(gameJson().gemCount, 35);
    EXPECT_TRUE(pm().workerExtraUI->activeSelf());
}

}  // namespace
}  // namespace pel::test
