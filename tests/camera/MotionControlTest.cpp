#include <string>

#include "GameFixture.h"
#include "camera/ZBCamera.h"
#include "factory/LevelPC.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelAdmin.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

constexpr float kPhysicsStep = 0.02f;  // a frame of this length runs exactly one physics step

// Input turned into motion and zoom steps, one physics step per frame.
class MotionControlTest : public GameFixture {
protected:
    void SetUp() override { startGame(); }
    void physicsSteps(int n) { stepFrames(n, kPhysicsStep); }
    SceneNode& pivot() { return *lc().currentLevel->zbCameraParent; }
    Camera& camera() { return *mc().zBCamera->cam; }
    float yaw() { return pivot().eulerAngles().y; }
    float pitch() { return pivot().eulerAngles().x; }
    void oneFinger() { engine().input().setTouches({Vec2(500.f, 900.f)}); }
    void twoFingersApart(float distance) {
        engine().input().setTouches({Vec2(540.f - distance / 2.f, 900.f), Vec2(540.f + distance / 2.f, 900.f)});
    }
    void release() {
        Input& input = engine().input();
        input.setTouches({});
        input.clearStick();
        for (Key k : {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow, Key::Digit9, Key::Digit0})
            input.releaseKey(k);
    }
};

TEST_F(MotionControlTest, StickPushedPastTheDeadBandMakesOneMotionStepPerPhysicsStep) {
    struct Case {
        Vec2 stick;
        float bookedPitch;  // camereParentRotationX after one step
        float pitch;        // the pivot's world pitch
        float yaw;
        bool speedUp;
    };
    // Up sets the booked pitch; Down goes 60 % of the way to it; Left and Right turn 0.9 of 2.5.
    const Case cases[] = {
        {Vec2(0.31f, 0.31f), 62.5f, 62.5f, 0.f, false},     // the tie is vertical: Up
        {Vec2(-0.2f, 0.25f), 60.f, 60.f, 0.f, true},        // inside the dead band: a resting finger
        {Vec2(0.5f, 0.1f), 60.f, 60.f, 2.25f, false},       // Right
        {Vec2(-0.5f, -0.49f), 60.f, 60.f, 357.75f, false},  // Left
        {Vec2(0.1f, -0.31f), 57.5f, 58.5f, 0.f, false},     // Down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stick.x << ", " << c.stick.y);
        lc().restartGame();
        ASSERT_NEAR(pitch(), 60.f, 1e-3f);
        oneFinger();
        engine().input().setStick(c.stick);
        physicsSteps(1);
        EXPECT_FLOAT_EQ(lc().camereParentRotationX, c.bookedPitch);
        EXPECT_NEAR(pitch(), c.pitch, 1e-3f);
        EXPECT_NEAR(yaw(), c.yaw, 1e-3f);
        EXPECT_EQ(lc().globalSpeed > 1.f, c.speedUp);
        release();
    }
}

// A finger on the stick turns the view only while it travels: a swipe across half the screen
// turns at most 90 degrees, and a short drag that then rests off-centre stops turning (it used to
// turn on at over 100 degrees a second, half a turn in under two seconds).
TEST_F(MotionControlTest, AFingerDragTurnsTheViewAtMost90DegreesPerHalfScreenHoweverLongItRests) {
    struct Case {
        float drag;     // pixels to the right, over 30 physics steps
        int rest;       // physics steps resting at the end
        float atLeast;  // degrees of yaw
        float atMost;
    };
    const Case cases[] = {
        {270.f, 150, 60.f, 90.f},  // half of a 540-pixel screen
        {60.f, 150, 2.f, 20.f},    // a small drag held for three seconds
        {540.f, 150, 170.f, 180.f},  // the whole width: the rest catches up, no further
    };
    ASSERT_TRUE(session().setScreenSize(Vec2(540.f, 960.f)));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drag << " px, resting " << c.rest << " steps");
        lc().restartGame();
        const Vec2 from(20.f, 480.f);
        for (int i = 0; i <= 30; ++i) {
            engine().input().setTouches({from + Vec2(c.drag * static_cast<float>(i) / 30.f, 0.f)});
            physicsSteps(1);
        }
        physicsSteps(c.rest);
        EXPECT_GE(yaw(), c.atLeast);
        EXPECT_LE(yaw(), c.atMost + 1e-3f);
        EXPECT_FLOAT_EQ(lc().camereParentRotationX, 60.f) << "a level drag does not tilt";
        release();
        physicsSteps(1);
    }
}

TEST_F(MotionControlTest, APushedStickWithoutExactlyOneTouchDoesNothing) {
    engine().input().setStick(Vec2(0.f, 1.f));
    physicsSteps(3);
    EXPECT_FLOAT_EQ(lc().camereParentRotationX, 60.f);
    EXPECT_FLOAT_EQ(lc().globalSpeed, 1.f);
}

TEST_F(MotionControlTest, BookedPitchPassesALimitByOneStepAtMost) {
    struct Case {
        Vec2 stick;
        float start;
        float end;
    };
    for (const Case& c : {Case{Vec2(0.f, 1.f), 84.9f, 84.9f + 2.5f}, Case{Vec2(0.f, -1.f), 5.1f, 5.1f - 2.5f}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.start);
        lc().restartGame();
        lc().camereParentRotationX = c.start;
        oneFinger();
        engine().input().setStick(c.stick);
        physicsSteps(1);
        EXPECT_FLOAT_EQ(lc().camereParentRotationX, c.end);
        const float pitchAfterOne = pitch();
        physicsSteps(5);
        EXPECT_FLOAT_EQ(lc().camereParentRotationX, c.end);
        EXPECT_NEAR(pitch(), pitchAfterOne, 1e-3f);
        release();
    }
    EXPECT_NEAR(87.4f, 84.9f + 2.5f, 1e-5f);  // the figure the view stops at going up
}

TEST_F(MotionControlTest, ArrowKeysTurnInFineStepsFromThenOnAndUpWinsOverTheOthers) {
    Input& input = engine().input();
    input.pressKey(Key::LeftArrow);
    stepFrames(10);
    EXPECT_FLOAT_EQ(lc().motionValue, 0.2f);
    EXPECT_NEAR(yaw(), 360.f - 10 * 0.9f * 0.2f, 1e-3f);
    input.releaseKey(Key::LeftArrow);
    input.pressKey(Key::UpArrow);
    input.pressKey(Key::RightArrow);
    stepFrames(5);
    EXPECT_NEAR(lc().camereParentRotationX, 60.f + 5 * 0.2f, 1e-4f);
    EXPECT_NEAR(yaw(), 360.f - 10 * 0.9f * 0.2f, 1e-3f);  // Right was held too, Up had priority
    release();
    stepFrames(1);
    // The fine step stays once a key has been used, also for the stick.
    oneFinger();
    input.setStick(Vec2(0.f, 1.f));
    physicsSteps(1);
    EXPECT_NEAR(lc().camereParentRotationX, 60.f + 6 * 0.2f, 1e-4f);
}

TEST_F(MotionControlTest, APinchZoomsOneDegreePerStepWhileTheFingersMoveWithin40To60) {
    ASSERT_FLOAT_EQ(camera().fieldOfView, 60.f);
    twoFingersApart(300.f);
    physicsSteps(1);  // the pinch starts: nothing to compare with yet
    EXPECT_FLOAT_EQ(camera().fieldOfView, 60.f);
    for (int i = 1; i <= 30; ++i) {
        twoFingersApart(300.f + 10.f * static_cast<float>(i));
        physicsSteps(1);
        EXPECT_FLOAT_EQ(camera().fieldOfView, std::max(40.f, 60.f - static_cast<float>(i))) << "step " << i;
    }
    physicsSteps(5);  // held apart without moving
    EXPECT_FLOAT_EQ(camera().fieldOfView, 40.f);

    // Lifting ends the pinch (lifted fingers still count in the frame they lift); the next one
    // remembers its own start, so closing from 500 zooms out.
    release();
    physicsSteps(2);
    EXPECT_FALSE(lc().isBuyutBucukBasladi);
    twoFingersApart(500.f);
    physicsSteps(1);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 40.f);
    twoFingersApart(480.f);
    physicsSteps(1);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 41.f);
    EXPECT_EQ(mc().panelAdmin->textInfo->text.substr(0, 8), "500,480\n");
}

TEST_F(MotionControlTest, Keys9And0ZoomEveryPhysicsStepAndNineWinsWhenBothAreHeld) {
    struct Case {
        std::vector<Key> held;
        float start;
        float afterThree;
        float afterMany;
        std::string info;
    };
    const Case cases[] = {
        {{Key::Digit9}, 50.f, 47.f, 40.f, "0,1.4142135\n"},
        {{Key::Digit0}, 50.f, 53.f, 60.f, "10,1.4142135\n"},
        {{Key::Digit9, Key::Digit0}, 50.f, 47.f, 40.f, "0,1.4142135\n"},
        {{Key::Digit9}, 40.5f, 39.5f, 39.5f, "0,1.4142135\n"},  // a start that is not whole crosses once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys held " << c.held.size() << ", from " << c.start);
        camera().fieldOfView = c.start;
        for (Key k : c.held) engine().input().pressKey(k);
        physicsSteps(3);
        EXPECT_FLOAT_EQ(camera().fieldOfView, c.afterThree);
        EXPECT_FLOAT_EQ(lc().motionValue, 0.2f);
        EXPECT_EQ(mc().panelAdmin->textInfo->text.substr(0, c.info.size()), c.info);
        physicsSteps(30);
        EXPECT_FLOAT_EQ(camera().fieldOfView, c.afterMany);
        release();
        physicsSteps(1);
    }
    EXPECT_TRUE(logHas("dokuzzz"));
}

TEST_F(MotionControlTest, EachFrameOfWheelMovementIsOneZoomStep) {
    camera().fieldOfView = 50.f;
    engine().input().addWheel(2.f);
    stepFrames(1);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 49.f);
    engine().input().addWheel(-1.f);
    stepFrames(1);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 50.f);
    stepFrames(3);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 50.f);
}

TEST_F(MotionControlTest, OptimisedViewAnimatesOverheadAndAMotionStepLeavesItWhereItIs) {
    SceneNode& buttonNode = mc().pm->panelGame->buttonOptimizeView->node();
    camera().fieldOfView = 45.f;  // zoomed in; the view returns to the level's start value
    lc().setOptimizeView(true);
    EXPECT_FALSE(buttonNode.activeSelf());
    stepSeconds(1.1f);
    EXPECT_NEAR(pivot().localEulerAngles().x, 75.f, 1e-3f);
    EXPECT_NEAR(yaw(), 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(camera().fieldOfView, lc().cameraFieldOfView);
    EXPECT_FLOAT_EQ(lc().camereParentRotationX, 60.f);

    oneFinger();
    engine().input().setStick(Vec2(0.f, 1.f));
    physicsSteps(1);
    EXPECT_TRUE(buttonNode.activeSelf());
    // The next step continues from the booked pitch, not from the overhead pose.
    EXPECT_NEAR(pitch(), 62.5f, 1e-3f);
}

}  // namespace
}  // namespace pel::test
