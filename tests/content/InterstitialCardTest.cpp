#include "GameFixture.h"
#include "content/ui/InterstitialCard.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

class InterstitialCardTest : public GameFixture {
protected:
    void startWithCard() {
        GameOptions o = options();
        o.interstitialCard = true;
        makeSession(o);
        startGame();
        gameJson().reklamOyunSonuCikmaYuzdesi = 100;
        gameJson().reklamKacSaniyedeBirCiksin = 0;
        stepFrames(2);
    }
    InterstitialCard& card() { return dynamic_cast<InterstitialCard&>(engine().ads()); }
    SceneNode* node(const char* path) { return mc().pm->node().findPath(path); }
};

TEST_F(InterstitialCardTest, CoversThePausedGameAndClosesOnlyAfterItsDelay) {
    startWithCard();
    ASSERT_FALSE(node("Interstitial")->activeSelf());
    lc().reklamiHazirlaYayinla(1);
    stepFrames(1);
    ASSERT_TRUE(card().isShowing());
    EXPECT_TRUE(node("Interstitial")->activeSelf());
    EXPECT_TRUE(engine().loop().isPaused());
    const float playedBefore = lc().currentLevelTime;
    EXPECT_FALSE(session().click("InterstitialCard.close", 0));
    // The loop stands still while paused, so the frames are stepped one by one.
    for (int i = 0; i < 290; ++i) session().step(1.f / 60.f);  // 4.83 s
    EXPECT_FALSE(node("Interstitial/Card/ButtonClose")->activeSelf());
    for (int i = 0; i < 12; ++i) session().step(1.f / 60.f);
    EXPECT_TRUE(node("Interstitial/Card/ButtonClose")->activeSelf());
    // The game waited behind the card.
    EXPECT_FLOAT_EQ(lc().currentLevelTime, playedBefore);
    ASSERT_TRUE(session().click("InterstitialCard.close", 0));
    EXPECT_FALSE(node("Interstitial")->activeSelf());
    EXPECT_FALSE(engine().loop().isPaused());
    stepFrames(1);
    EXPECT_GT(lc().currentLevelTime, playedBefore);
    EXPECT_EQ(engine().ads().events().back().op, "showComplete");

    // The level start's card is used up: the next attempt in the level finds nothing ready.
    lc().reklamiHazirlaYayinla(1);
    stepFrames(1);
    EXPECT_FALSE(card().isShowing());
    EXPECT_EQ(logCount("Error showing Ad Unit Interstitial_Android: NotReady - no interstitial is loaded"), 1);
}

}  // namespace
}  // namespace pel::test
