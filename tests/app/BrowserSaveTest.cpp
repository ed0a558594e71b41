// The browser's store behind a whole game: what a frame changed is in the slot at that frame's end,
// so a tab that dies without pausing resumes from there.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "backend/FakeStoreSlot.h"
#include "backend/web/RecordSlotStore.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "puzzle/PuzzlePC.h"

namespace pel {
namespace {

GameOptions overSlot(const std::shared_ptr<test::SlotShared>& slot) {
    GameOptions o;
    o.seed = 5;
    o.makePrefsStore = [slot](const GameOptions::StoreWarning& warn) {
        return std::make_unique<RecordSlotStore>(std::make_unique<test::FakeStoreSlot>(slot), warn);
    };
    return o;
}

TEST(BrowserSave, AFramesChangesAreInTheSlotWhenTheFrameEnds) {
    auto slot = std::make_shared<test::SlotShared>();
    std::string picture;
    {
        GameSession first(overSlot(slot));
        first.start();
        ASSERT_EQ(first.engine().prefs().status().durability, PrefsStore::Durability::Saved);
        picture = first.mainControl().levelControl->currentJsonLevelPuzzle.puzzleName;
        first.mainControl().zbPrefs->gameJson.level = 3;
        first.mainControl().zbPrefs->gameJson.gemCount = 41;
        first.mainControl().zbPrefs->setGameJson();
        first.step(1.f / 60.f);
        // The tab dies here: no pause, no quit. What the next page load finds is the slot as it is.
        auto copy = std::make_shared<test::SlotShared>(*slot);
        GameSession second(overSlot(copy));
        second.start();
        EXPECT_EQ(second.mainControl().zbPrefs->gameJson.level, 3);
        EXPECT_EQ(second.mainControl().zbPrefs->gameJson.gemCount, 41);
        EXPECT_TRUE(second.storeWarnings().empty());
    }
    EXPECT_FALSE(picture.empty());
}

TEST(BrowserSave, LeavingThePageSavesTheLevelInPlay) {
    auto slot = std::make_shared<test::SlotShared>();
    GameSession first(overSlot(slot));
    first.start();
    ASSERT_TRUE(first.click("PanelGame.buttonPropertis_ClickedIndex", 0));  // the first worker is free
    for (int i = 0; i < 60 * 20; ++i) first.step(1.f / 60.f);
    const int gold = first.mainControl().zbPrefs->gameJson.goldChain;
    ASSERT_EQ(first.mainControl().levelControl->currentLevel->currentWorkers.size(), 1u);
    first.pause();  // what pagehide and a hidden tab do
    first.engine().prefs().commit();
    auto copy = std::make_shared<test::SlotShared>(*slot);
    GameSession second(overSlot(copy));
    second.start();
    EXPECT_EQ(second.mainControl().zbPrefs->gameJson.goldChain, gold);
    EXPECT_EQ(second.mainControl().levelControl->currentLevel->currentWorkers.size(), 1u);
}

TEST(BrowserSave, ADamagedSaveReachesThePlayersBannerAndTheGameStartsFresh) {
    auto slot = std::make_shared<test::SlotShared>();
    slot->text = "pelmora-store 1\n1\ni lev";  // cut off mid-write by something that was not us
    GameSession s(overSlot(slot));
    s.start();
    ASSERT_EQ(s.storeWarnings().size(), 1u);
    EXPECT_NE(s.storeWarnings()[0].find("unreadable"), std::string::npos);
    EXPECT_EQ(slot->aside.size(), 1u);
    EXPECT_EQ(s.mainControl().zbPrefs->gameJson.level, 0);
}

}  // namespace
}  // namespace pel
