// The first level's guide: the hand on the worker button, the hold hint, what is stored of them,
// and the level number on the in-play panel.
#include <optional>

#include "GameFixture.h"
#include "core/GameJson.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "ui/PlayGuide.h"

namespace pel::test {
namespace {

class PlayGuideTest : public GameFixture {
protected:
    PlayGuide& guide() { return *mc().pm->gameUI->getComponent<PlayGuide>(); }
    PanelGame& panel() { return *mc().pm->panelGame; }
    // Looks at the parents too: a hand that is active on a hidden panel doesn't count as shown.
    bool handShown() { return guide().hand->node().activeInHierarchy(); }
    bool hintShown() { return guide().holdHint->node().activeInHierarchy(); }
    // The fallback -100 is no step and differs from the values the tests store, so a missing key
    // can't be mistaken for one.
    int stored() { return prefs().getInt(PlayGuide::kStepKey, -100); }
    // The frames after the click give the worker time to start and the guide time to react.
    void hire() {
        ASSERT_TRUE(session().click("PanelGame.buttonPropertis_ClickedIndex", 0));
        stepFrames(3);
    }
    // One finger rests in one place and is then lifted. The frames after the lift let it be
    // noticed, so two calls in a row are two separate touches.
    void rest(float seconds) {
        engine().input().setTouches({Vec2(300.f, 1000.f)});
        stepSeconds(seconds);
        engine().input().setTouches({});
        stepFrames(2);
    }
};

TEST_F(PlayGuideTest, AHandOnTheWorkerButtonUntilTheFirstHireThenTheHoldHintUntilAFingerRestsASecond) {
    startGame();
    stepFrames(3);
    ASSERT_TRUE(handShown());
    EXPECT_FALSE(hintShown());
    EXPECT_FALSE(prefs().hasKey(PlayGuide::kStepKey)) << "nothing learnt, nothing stored";
    // The fingertip lies on the button the player is to tap.
    const UiRect button = panel().btnProperties[0]->screenRect();
    const Vec2 tip = guide().hand->screenRect().centre();
    EXPECT_TRUE(tip.x > button.min.x && tip.x < button.max().x && tip.y > button.min.y && tip.y < button.max().y);

    hire();
    EXPECT_FALSE(handShown());
    EXPECT_EQ(stored(), PlayGuide::kHired);
    EXPECT_TRUE(hintShown()) << "the first worker walks";

    rest(0.05f);  // a tap is no hold
    rest(0.6f);   // nor are two short rests together
    // Together the three touches last 1.25 s, more than the second that is asked for, so the count
    // must start again with each touch.
    rest(0.6f);
    EXPECT_TRUE(hintShown());
    EXPECT_EQ(stored(), PlayGuide::kHired);

    // A single touch of more than a second is what completes the step.
    rest(1.2f);
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(stored(), PlayGuide::kHeld);
    stepSeconds(3.f);
    EXPECT_FALSE(hintShown());
    EXPECT_FALSE(handShown());
}

TEST_F(PlayGuideTest, WhatWasLearntStaysLearntAfterARelaunchAndAStepNoBuildWritesStartsOver) {
    struct Case {
        // Empty means that the key was never written, as on a first launch.
        std::optional<int> stored;
        bool hand;  // at the start
        bool hint;  // once the first worker walks
        int after;  // stored once the worker is hired
    };
    // Known steps are taken up where they were left, and 7 and -1 are treated like a first launch.
    // With kHeld stored, hiring must not set the step back to kHired.
    const Case cases[] = {
        {std::nullopt, true, true, PlayGuide::kHired},
        {PlayGuide::kHired, false, true, PlayGuide::kHired},
        {PlayGuide::kHeld, false, false, PlayGuide::kHeld},
        {7, true, true, PlayGuide::kHired},
        {-1, true, true, PlayGuide::kHired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << (c.stored ? *c.stored : -100));
        makeSession();
        // Stored before the game starts, so that the guide finds it as it would after a relaunch.
        if (c.stored) prefs().setInt(PlayGuide::kStepKey, *c.stored);
        startGame();
        stepFrames(3);
        EXPECT_EQ(handShown(), c.hand);
        // The log line is expected only for a stored value out of range; a missing key is normal
        // and stays silent.
        EXPECT_EQ(logHas("is no step of the guide"), c.stored && (*c.stored < 0 || *c.stored > PlayGuide::kHeld));
        hire();
        EXPECT_EQ(hintShown(), c.hint);
        EXPECT_EQ(stored(), c.after);
    }
}

TEST_F(PlayGuideTest, TheLevelNumberCountsFromOneAndLaterLevelsShowNoGuide) {
    struct Case {
        int level;
        const char* text;
        bool hand;
    };
    // The stored level counts from zero and the text from one, so level 3 reads "Level 4".
    const Case cases[] = {{0, "Level 1", true}, {3, "Level 4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        makeSession();
        if (c.level > 0) storeSettings(c.level);
        startGame();
        stepFrames(3);
        ASSERT_EQ(gameJson().level, c.level);
        EXPECT_EQ(guide().levelText->text, c.text);
        EXPECT_TRUE(guide().levelText->node().activeInHierarchy());
        EXPECT_EQ(handShown(), c.hand);
        hire();
        // The hint follows the same flag as the hand: on a later level even the first hire brings
        // no guide.
        EXPECT_EQ(hintShown(), c.hand);
    }
}

}  // namespace
}  // namespace pel::test
