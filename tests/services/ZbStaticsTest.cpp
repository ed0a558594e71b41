/*
 * Checks which log lines a level start and a level end write with the statistics switch on and
 * off. The switch lives in the saved settings, so each round makes a session, stores settings,
 * rewrites them with the switch changed, and starts the game last so that it loads the edited
 * text.
 */
#include "GameFixture.h"

namespace pel::test {
namespace {

class ZbStaticsTest : public GameFixture {};

TEST_F(ZbStaticsTest, HooksWriteTheirLinesAndTheSwitchIsReadAtEachCall) {
    struct Case {
        bool switchOn;
        int gameStarts, levelStart2, finished;
    };
    // The off row proves that three of the lines depend on the switch.
    for (const Case& c : {Case{true, 2, 1, 1}, Case{false, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "switch " << c.switchOn);
        makeSession();
        storeSettings(4);
        GameJson g;
        ASSERT_TRUE(fromJson(prefs().getText("gameStr"), g).ok);
        g.isPublishertatics = c.switchOn;
        prefs().setText("gameStr", toJson(g));
        startGame();
        stepSeconds(12.5f);
        lc().endGame(0);
        EXPECT_EQ(logCount("Quillon : GameStart "), c.gameStarts);
        EXPECT_EQ(logCount("Quillon : LevelStart 1: 4"), 1);  // written whatever the switch
        EXPECT_EQ(logCount("Quillon : LevelStart 2: 4"), c.levelStart2);
        // The level number has not moved on yet when the finish is told; the score is whole seconds.
        EXPECT_EQ(logCount("Quillon : LevelFinished : 4 - isLevelComple: True - Score : 12"), c.finished);
    }
}

TEST_F(ZbStaticsTest, RemoteSettingsTurningTheSwitchOffSilenceTheNextHooks) {
    startGame();
    ASSERT_EQ(logCount("Quillon : LevelStart 2: 0"), 1);
    // Changing the live settings must be enough: after the restart the first line counts 2 and the
    // second stays at 1.
    gameJson().isPublishertatics = false;
    lc().restartGame();
    EXPECT_EQ(logCount("Quillon : LevelStart 1: 0"), 2);
    EXPECT_EQ(logCount("Quillon : LevelStart 2: 0"), 1);
}

}  // namespace
}  // namespace pel::test
