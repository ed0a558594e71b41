/*
 * Runs the camera rig inside a whole game session and checks its pose after turning, zooming, a
 * change of level and following a target. The level tests record the start pose right after
 * startGame, move the view away and compare again; the follow tests move a scene node and step the
 * physics. The pivot is looked up afresh on each call because a new level brings its own.
 */
#include "GameFixture.h"
#include "camera/ZBCamera.h"
#include "factory/LevelPC.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel::test {
namespace {

// One frame of this length is one physics step, so 50 frames make a second of following.
constexpr float kPhysicsStep = 0.02f;

bool near(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

// Euler angles compared on the circle, so 359.9995 and 0 agree.
bool sameAngles(const Vec3& a, const Vec3& b, float eps = 1e-2f) {
    // For 359.9995 and 0 the difference d is 359.9995, and 360 - d is 0.0005, which is within eps.
    // The fmod first folds away whole turns.
    for (int i = 0; i < 3; ++i) {
        const float d = std::fmod(std::abs(a[i] - b[i]), 360.f);
        if (std::min(d, 360.f - d) > eps) return false;
    }
    return true;
}

class ZBCameraTest : public GameFixture {
protected:
    ZBCamera& rig() { return *mc().zBCamera; }
    SceneNode& cameraNode() { return rig().node(); }
    SceneNode& pivot() { return *lc().currentLevel->zbCameraParent; }
    // Runs one frame more than asked, with the key up, so the next key starts from a released
    // state.
    void holdKey(Key key, int frames, float dt = kFrame) {
        engine().input().pressKey(key);
        stepFrames(frames, dt);
        engine().input().releaseKey(key);
        stepFrames(1, dt);
    }
    void expectAtStartPose() {
        EXPECT_TRUE(near(cameraNode().position(), start_.position));
        EXPECT_TRUE(sameAngles(cameraNode().eulerAngles(), start_.angles));
        EXPECT_FLOAT_EQ(rig().cam->fieldOfView, start_.fieldOfView);
    }
    struct Pose {
        Vec3 position;
        Vec3 angles;
        float fieldOfView;
    };
    Pose start_{};
    // Call this before anything moves the camera. It also checks that the rig's own stored start
    // values agree, so later comparisons hold against both.
    void recordStart() {
        start_ = {cameraNode().position(), cameraNode().eulerAngles(), rig().cam->fieldOfView};
        ASSERT_TRUE(near(rig().camereStartPosition, start_.position));
        ASSERT_FLOAT_EQ(rig().cameraStartFieldOfView, start_.fieldOfView);
    }
};

TEST_F(ZBCameraTest, RestartAfterTurningAndZoomingReturnsToTheStartPoseAndTheNewPivotKeepsIt) {
    startGame();
    recordStart();
    ASSERT_EQ(cameraNode().parent(), &pivot());
    holdKey(Key::LeftArrow, 40);
    holdKey(Key::UpArrow, 40);
    // Digit9 zooms one degree per physics step, hence the longer frame: ten of them take ten
    // degrees off the field of view.
    holdKey(Key::Digit9, 10, kPhysicsStep);
    lc().setOptimizeView(true);  // a field-of-view animation is still running at the restart
    stepFrames(5);
    // Proves the view really left the start pose; otherwise the check after the restart would pass
    // without a reset.
    ASSERT_FALSE(near(cameraNode().position(), start_.position));
    ASSERT_NE(rig().cam->fieldOfView, start_.fieldOfView);

    lc().restartGame();
    // No frame has run yet, so restartGame itself must restore the pose. The second check, two
    // seconds later, catches an old animation that is still writing to the camera.
    expectAtStartPose();
    EXPECT_EQ(cameraNode().parent(), &pivot());  // the new level's pivot, attached without a move
    EXPECT_FLOAT_EQ(lc().cameraFieldOfView, start_.fieldOfView);
    EXPECT_FLOAT_EQ(lc().camereParentRotationX, 60.f);
    stepSeconds(2.f);
    expectAtStartPose();
}

TEST_F(ZBCameraTest, NextLevelAfterTheWallMoveStartsFromTheStartPose) {
    startGame();
    recordStart();
    ASSERT_EQ(lc().currentJsonLevelPuzzle.roomOrBackground, "Room");
    holdKey(Key::Digit6, 30);
    // The camera rides with the finished picture to the wall, then the level-end panel shows.
    ASSERT_TRUE(runUntil([&] { return mc().pm->panelGame->isLevelEndShown(); }, 60 * 10));
    ASSERT_FALSE(near(cameraNode().position(), start_.position));
    lc().nextGame(0);
    expectAtStartPose();
    EXPECT_EQ(cameraNode().parent(), &pivot());
    stepSeconds(5.f);  // the camera's own move up the wall must not carry on
    expectAtStartPose();
}

TEST_F(ZBCameraTest, FollowTracksTheGroundPlaneSmoothlyAndKeepsTheHeight) {
    startGame();
    SceneNode& target = engine().scene().createNode("Target");
    target.setPosition(Vec3(2.f, 0.f, 3.f));
    const Vec3 from = cameraNode().position();
    rig().startFollow(&target);
    stepFrames(3, kPhysicsStep);
    EXPECT_TRUE(near(cameraNode().position(), from));  // the goal is where the camera is

    // The goal keeps the offset held when the follow began. The target goes from x 2 to 12, so the
    // camera must end 10 further along x, while the rise of 5 in y is ignored.
    target.setPosition(Vec3(12.f, 5.f, 3.f));
    float lastX = from.x;
    for (int i = 0; i < 50; ++i) {
        stepFrames(1, kPhysicsStep);
        const float x = cameraNode().position().x;
        EXPECT_GE(x, lastX);                  // no turning back
        EXPECT_LE(x, from.x + 10.f + 1e-4f);  // no overshoot
        lastX = x;
    }
    EXPECT_NEAR(cameraNode().position().x, from.x + 10.f, 0.01f);  // settled within a second
    EXPECT_FLOAT_EQ(cameraNode().position().y, from.y);
    EXPECT_NEAR(cameraNode().position().z, from.z, 1e-3f);

    rig().stopFollow();
    // A far jump after stopFollow: any follow still running would pull the camera visibly back.
    target.setPosition(Vec3(-20.f, 0.f, 0.f));
    stepFrames(10, kPhysicsStep);
    EXPECT_NEAR(cameraNode().position().x, from.x + 10.f, 0.01f);

    // A target destroyed while followed ends the follow.
    rig().startFollow(&target);
    // The rig has to notice this by itself in a later step, as nothing calls stopFollow here.
    target.destroy();
    stepFrames(10, kPhysicsStep);
    EXPECT_FALSE(rig().isFollow);
}

TEST_F(ZBCameraTest, FollowHumanTakesThePitchOfTheTargetAndKeepsTheHeading) {
    startGame();
    SceneNode& target = engine().scene().createNode("Target");
    const Vec3 angles = cameraNode().eulerAngles();
    rig().startFollowHuman(&target);
    stepFrames(3, kPhysicsStep);
    EXPECT_TRUE(sameAngles(cameraNode().eulerAngles(), angles));
    // Changes pitch and heading together to show that only the pitch of 10 is added to the
    // camera's own, and the 90 degrees of heading are not.
    target.setEulerAngles(Vec3(10.f, 90.f, 0.f));
    stepSeconds(1.f, kPhysicsStep);
    EXPECT_TRUE(sameAngles(cameraNode().eulerAngles(), Vec3(angles.x + 10.f, angles.y, angles.z), 0.05f));
    // A null target is accepted here and must leave both follow flags off.
    rig().setFirstPosition(nullptr);
    EXPECT_FALSE(rig().isFollow);
    EXPECT_FALSE(rig().isFollowHuman);
}

}  // namespace
}  // namespace pel::test
