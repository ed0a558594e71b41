#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

using namespace pel;

TEST(GameSession, StartsUpPlaysALevelWithTheShortcutAndMovesOn) {
    GameOptions o;
    o.seed = 5;
    o.developerMode = true;
    GameSession s(o);
    s.start();
    MainControl& mc = s.mainControl();
    LevelControl& lc = *mc.levelControl;
    ASSERT_TRUE(lc.isPlay);
    EXPECT_EQ(lc.currentJsonLevelPuzzle.puzzleName, "cadi");
    EXPECT_EQ(lc.currentPuzzle->piciesGameList.size(), 625u);
    EXPECT_FALSE(mc.pm->loadingUI->activeSelf());

    s.engine().input().pressKey(Key::Digit6);
    for (int i = 0; i < 10; ++i) s.step(1.f / 60.f);
    s.engine().input().releaseKey(Key::Digit6);
    EXPECT_TRUE(lc.currentPuzzle->piciesGameRandomList.empty());
    for (int i = 0; i < 90; ++i) s.step(1.f / 60.f);  // each piece is booked when its drop ends
    EXPECT_EQ(lc.currentPuzzle->completedPiciesCount, 625);
    int gold = 0;  // a gem piece pays three times the usual 5
    for (const PiciePC* p : lc.currentPuzzle->piciesGameList) gold += p->isGem ? 15 : 5;
    EXPECT_EQ(mc.zbPrefs->gameJson.goldChain, gold);
    for (int i = 0; i < 60 * 9; ++i) s.step(1.f / 60.f);
    EXPECT_FALSE(lc.isPlay);
    EXPECT_EQ(mc.zbPrefs->gameJson.level, 1);
    EXPECT_TRUE(mc.pm->panelGame->isLevelEndShown());
    std::string why;
    ASSERT_TRUE(s.click("LevelControl.nextGame", 0, &why)) << why;
    EXPECT_TRUE(lc.isPlay);
    EXPECT_EQ(lc.currentJsonLevelPuzzle.puzzleName, "kirmizi_cicek");
    EXPECT_FALSE(s.click("LevelControl.nextGame", 0, &why));
}
