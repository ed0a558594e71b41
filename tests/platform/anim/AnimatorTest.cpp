/*
 * Drives the animator by hand: a test creates tweens or sequences, passes chosen time steps to
 * update() and compares the result with values worked out beforehand. No real clock is involved,
 * and many steps are binary fractions such as 0.25, so results can often be compared exactly. The
 * tests go from timing and easing through rotation, punches, component values and paths to the
 * bookkeeping of keys, sequences, destroyed nodes and growing storage. AnimRig supplies the scene,
 * the node and a log that shows which completion actions ran and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnimRig.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/UiElement.h"

using namespace pel;

namespace {

// For results that pass through parent transforms or curves, where rounding rules out exact
// equality.
void expectVecNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Distance between two angles on the circle, in degrees. For 359 and 1 the difference is 358 and
// the result is min(358, 2) = 2; 0 and 360 give 0 because fmod drops whole turns.
float angleGap(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.f);
    return std::min(d, 360.f - d);
}

// Compares axis by axis, so a different set of angles that describes the same rotation would still
// fail.
void expectAnglesNear(const Vec3& a, const Vec3& b) {
    for (int i = 0; i < 3; ++i) EXPECT_LT(angleGap(a[i], b[i]), 1e-2f) << "axis " << i;
}

}  // namespace

TEST(Animator, LinearMoveIsExactAtAQuarterAndDefaultEaseIsOutQuad) {
    AnimRig rig;
    SceneNode& eased = rig.scene.createNode("Eased");
    rig.anim.moveLocalTo(rig.node, {4, -8, 2}, 1.f).setEase(Ease::Linear);
    rig.anim.moveTo(eased, {0, 0, 1}, 1.f);
    rig.anim.update(0.25f);
    // A quarter of the way from the origin to (4, -8, 2).
    EXPECT_EQ(rig.node.localPosition(), Vec3(1, -2, 0.5f));
    rig.anim.update(0.25f);
    // With no ease set, OutQuad gives 1 - (1 - 0.5)^2 = 0.75 at half time.
    EXPECT_EQ(eased.position(), Vec3(0, 0, 0.75f));
}

TEST(Animator, DelayAndDurationTimeline) {
    // Linear x from 0 to 1; `x` is read after each step, `doneAt` is the step whose update completes it.
    struct Case {
        const char* name;
        float delay, duration;
        std::vector<float> steps, x;
        int doneAt;
    };
    // In the delayed case the steps end at 0.25, 0.75 and 1.75 seconds. With a delay of 0.5 the
    // move is first untouched, then 0.25 along, then past its end and held at 1.
    const Case cases[] = {
        {"plain", 0.f, 1.f, {0.25f, 0.25f, 0.5f}, {0.25f, 0.5f, 1.f}, 2},
        {"delayed", 0.5f, 1.f, {0.25f, 0.5f, 1.f}, {0.f, 0.25f, 1.f}, 2},
        {"instant", 0.f, 0.f, {0.f}, {1.f}, 0},
        {"instant after delay", 0.5f, 0.f, {0.25f, 0.25f}, {0.f, 1.f}, 1},
        {"overshoot", 0.f, 1.f, {3.f}, {1.f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimRig rig;
        // Both are captured by reference, so the action records the step that is running when it
        // fires. A doneAt of -1 would mean that it did not fire.
        int doneAt = -1, step = 0;
        rig.anim.moveLocalAxisTo(rig.node, Axis::X, 1.f, c.duration)
            .setEase(Ease::Linear)
            .setDelay(c.delay)
            .onComplete([&] { doneAt = step; });
        for (; step < static_cast<int>(c.steps.size()); ++step) {
            rig.anim.update(c.steps[step]);
            EXPECT_EQ(rig.node.localPosition().x, c.x[step]) << "step " << step;
        }
        EXPECT_EQ(doneAt, c.doneAt);
    }
}

TEST(Animator, StartIsCapturedWhenTheDelayEndsNotAtCreation) {
    AnimRig rig;
    rig.anim.moveLocalAxisTo(rig.node, Axis::X, 10.f, 1.f).setEase(Ease::Linear).setDelay(0.5f);
    rig.anim.update(0.25f);
    rig.node.setLocalPosition({4, 0, 0});
    rig.anim.update(0.25f);
    rig.anim.update(0.5f);
    // The delay ends with x at 4, and half of the way from 4 to 10 is 7. A start captured at
    // creation would give 5.
    EXPECT_EQ(rig.node.localPosition().x, 7.f);
}

TEST(Animator, AnimationStartedFromAnActionBeginsAtTheNextUpdate) {
    AnimRig rig;
    rig.anim.moveLocalAxisTo(rig.node, Axis::Y, 5.f, 1.f);
    EXPECT_EQ(rig.node.localPosition().y, 0.f);  // nothing moves before an update

    // A wait without a target, used purely for its completion action.
    rig.anim.wait(nullptr, 0.5f).onComplete([&] {
        rig.anim.moveLocalAxisTo(rig.node, Axis::X, 1.f, 1.f).setEase(Ease::Linear);
    });
    // The action runs inside this update, and the move it creates gets none of the current step.
    // The next update counts in full, hence 0.25 there.
    rig.anim.update(0.5f);
    EXPECT_EQ(rig.node.localPosition().x, 0.f);
    rig.anim.update(0.25f);
    EXPECT_EQ(rig.node.localPosition().x, 0.25f);
}

TEST(Animator, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    AnimRig rig;
    SceneNode& parent = rig.scene.createNode("Parent");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalScale({2, 2, 2});
    rig.node.setParent(&parent, false);
    rig.node.setLocalPosition({1, 2, 3});  // world (12, 4, 6)
    // World y 8 under a parent scaled by 2 is local y 4, so local y runs from 2 to 4 while the
    // other tween takes local x from 1 to 5. Halfway both are 3. If either tween wrote the whole
    // position, it would undo the other's axis.
    rig.anim.moveAxisTo(rig.node, Axis::Y, 8.f, 1.f).setEase(Ease::Linear);
    rig.anim.moveLocalAxisTo(rig.node, Axis::X, 5.f, 1.f).setEase(Ease::Linear);
    rig.anim.update(0.5f);
    expectVecNear(rig.node.localPosition(), {3, 3, 3});
    rig.anim.update(0.5f);
    expectVecNear(rig.node.localPosition(), {5, 4, 3});
    // The parent's offset and scale applied to (5, 4, 3): x is 10 + 2 * 5 = 20.
    expectVecNear(rig.node.position(), {20, 8, 6});
}

TEST(Animator, FullTurnFollowsTheAnglesLiterallyWhileFastTakesTheShortWay) {
    struct Case {
        const char* name;
        float startY, endY;
        RotateMode mode;
        float yAtHalf;
    };
    // Fast from 0 to 270 turns back by 90, so halfway it is at -45, which is 315. FullTurn covers
    // the numeric difference instead: 0 to 360 is at 180 halfway, although both ends look the
    // same.
    const Case cases[] = {
        {"full turn 0 to 360", 0, 360, RotateMode::FullTurn, 180},
        {"fast 0 to 360 stays", 0, 360, RotateMode::Fast, 0},
        {"fast 0 to 270 goes back", 0, 270, RotateMode::Fast, 315},
        {"full turn 0 to 270", 0, 270, RotateMode::FullTurn, 135},
        // The start reads back as 270, so the full turn runs 270 -> 0 downwards.
        {"full turn from -90 to 0", -90, 0, RotateMode::FullTurn, 135},
        {"fast from -90 to 0", -90, 0, RotateMode::Fast, 315},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimRig rig;
        rig.node.setLocalEulerAngles({0, c.startY, 0});
        rig.anim.rotateLocalTo(rig.node, {0, c.endY, 0}, 1.f, c.mode).setEase(Ease::Linear);
        rig.anim.update(0.5f);
        // Compared on the circle because an angle may read back in another form, such as 0 for
        // 360.
        EXPECT_LT(angleGap(rig.node.localEulerAngles().y, c.yAtHalf), 1e-2f);
        rig.anim.update(0.5f);
        EXPECT_LT(angleGap(rig.node.localEulerAngles().y, c.endY), 1e-2f);
    }
}

TEST(Animator, WorldRotationReachesTheWorldAnglesUnderATurnedParent) {
    AnimRig rig;
    SceneNode& parent = rig.scene.createNode("Parent");
    parent.setLocalEulerAngles({0, 90, 0});
    rig.node.setParent(&parent, false);
    for (RotateMode mode : {RotateMode::Fast, RotateMode::FullTurn}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Removes the turn left by the previous mode, so both modes start from the same rotation.
        rig.node.setLocalRotation(Quat(1, 0, 0, 0));
        rig.anim.rotateTo(rig.node, {0, 200, 0}, 1.f, mode);
        rig.anim.update(1.f);
        expectAnglesNear(rig.node.eulerAngles(), {0, 200, 0});
        // The parent contributes 90 of the 200 degrees, which leaves 110 for the node itself.
        expectAnglesNear(rig.node.localEulerAngles(), {0, 110, 0});
    }
}

TEST(Animator, PunchSwingsAroundTheStartAndEndsOnIt) {
    struct Case {
        float elasticity;
        bool swingsBelow;
    };
    for (const Case& c : {Case{0.f, false}, Case{1.f, true}}) {
        SCOPED_TRACE(c.elasticity);
        AnimRig rig;
        rig.node.setLocalScale({2, 2, 2});
        rig.anim.punchScale(rig.node, {0.5f, 0.5f, 0.5f}, 1.f, 2, c.elasticity).setEase(Ease::Linear);
        float lowest = 2.f, highest = 2.f, firstPeak = 0.f;
        // Stops one step before the end, so the extremes come from the swing itself; the 64th step
        // after the loop must land exactly on the starting scale.
        for (int i = 1; i < 64; ++i) {
            rig.anim.update(1.f / 64.f);
            const float s = rig.node.localScale().x;
            lowest = std::min(lowest, s);
            highest = std::max(highest, s);
            if (i == 8) firstPeak = s;  // a quarter of the first of two oscillations
        }
        EXPECT_NEAR(firstPeak, 2.5f, 1e-5f);
        EXPECT_NEAR(highest, 2.5f, 1e-5f);
        // With elasticity 1 the swing below the start reaches three quarters of the punch, 0.375,
        // giving 1.625. With elasticity 0 the scale does not drop below its start.
        if (c.swingsBelow)
            EXPECT_NEAR(lowest, 2.f - 0.5f * 0.75f, 1e-5f);
        else
            EXPECT_GE(lowest, 2.f);
        rig.anim.update(1.f / 64.f);
        EXPECT_EQ(rig.node.localScale(), Vec3(2, 2, 2));
    }
}

TEST(Animator, ComponentAndValueTweensBlendAndLandExactly) {
    AnimRig rig;
    auto& ui = rig.node.addComponent<UiElement>();
    auto& camera = rig.node.addComponent<Camera>();
    auto& renderer = rig.node.addComponent<MeshRenderer>();
    // Two slots, so index 1 exists and index 5 used below does not.
    renderer.materials.resize(2);
    float value = 2.f;
    rig.anim.colorTo(ui, Color::rgba(0, 0.5f, 1, 0), 1.f).setEase(Ease::Linear);
    rig.anim.anchoredPositionTo(ui, {100, -50}, 1.f).setEase(Ease::Linear);
    rig.anim.fieldOfViewTo(camera, 30.f, 1.f).setEase(Ease::Linear);
    rig.anim.colorTo(renderer, 1, Color::rgba(0, 0, 0, 1), 1.f).setEase(Ease::Linear);
    rig.anim.colorTo(renderer, 5, Color::rgba(0, 0, 0, 1), 1.f);  // no such slot: left alone
    rig.anim.valueTo(&value, 4.f, 1.f, nullptr).setEase(Ease::Linear);
    rig.anim.update(0.5f);
    // The colour starts as opaque white, so halfway to (0, 0.5, 1, 0) it is (0.5, 0.75, 1, 0.5).
    EXPECT_EQ(ui.color, Color::rgba(0.5f, 0.75f, 1, 0.5f));
    EXPECT_EQ(ui.anchoredPosition, Vec2(50, -25));
    // Halfway between the camera's initial 60 degrees and 30.
    EXPECT_EQ(camera.fieldOfView, 45.f);
    EXPECT_EQ(renderer.materials[1].color, Color::rgba(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(renderer.materials[0].color, Color{});
    EXPECT_EQ(value, 3.f);
    rig.anim.update(0.5f);
    EXPECT_EQ(ui.color, Color::rgba(0, 0.5f, 1, 0));
    EXPECT_EQ(camera.fieldOfView, 30.f);
    EXPECT_EQ(renderer.materials[1].color, Color::rgba(0, 0, 0, 1));
    EXPECT_EQ(value, 4.f);
    // The tween for the missing slot changes nothing but still runs out and leaves the active list
    // like the others.
    EXPECT_EQ(rig.anim.activeTweenCount(), 0);
}

TEST(Animator, EmptyPathAndMissingFloatTouchNothingYetFinish) {
    AnimRig rig;
    rig.node.setPosition(Vec3(1, 2, 3));
    int finished = 0;
    rig.anim.pathTo(rig.node, {}, 1.f).onComplete([&] { ++finished; });
    rig.anim.valueTo(nullptr, 5.f, 1.f, &rig.node).onComplete([&] { ++finished; });
    rig.anim.update(0.5f);
    EXPECT_EQ(rig.node.position(), Vec3(1, 2, 3));
    rig.anim.update(0.5f);
    EXPECT_EQ(rig.node.position(), Vec3(1, 2, 3));
    // Both tweens run their full second and report completion even with nothing to move, so code
    // waiting on the action still continues.
    EXPECT_EQ(finished, 2);
}

TEST(Animator, ComponentTweensAreKeyedByTheirNode) {
    AnimRig rig;
    auto& ui = rig.node.addComponent<UiElement>();
    auto& camera = rig.node.addComponent<Camera>();
    float value = 0.f;
    rig.anim.colorTo(ui, Color::rgba(0, 0, 0), 1.f);
    rig.anim.fieldOfViewTo(camera, 10.f, 1.f);
    rig.anim.valueTo(&value, 1.f, 1.f, &rig.node);
    rig.anim.valueTo(&value, 1.f, 1.f, nullptr);  // keyed by the float itself
    EXPECT_TRUE(rig.anim.isTweening(&rig.node));
    // The colour, field of view and value tweens were all filed under the node, although they
    // write to a component or a float.
    EXPECT_EQ(rig.anim.killAll(&rig.node), 3);
    EXPECT_FALSE(rig.anim.isTweening(&rig.node));
    // This tween writes the same float but was given no target, so the float's address is its key
    // and killing by node misses it.
    EXPECT_TRUE(rig.anim.isTweening(&value));
}

TEST(Animator, PathRunsAtConstantSpeedAndEndsOnItsLastPoint) {
    // The game's loop back to its spot. Speed is measured on the curve sampled at tenths of its
    // parameter: equal times cover equal lengths of that polyline, so the node passes sample k at
    // the time share of the length up to it.
    const Vec3 start{20, 2, -5};
    const BezierSegment loop{{15, 2, 15}, {5, 2, 35}, {-30, 2, 10}};
    // The cubic Bezier formula written out independently of the animator, with the node's starting
    // position as the first point.
    auto curve = [&](float u) {
        const float v = 1.f - u;
        return v * v * v * start + 3 * v * v * u * loop.control1 + 3 * v * u * u * loop.control2 + u * u * u * loop.end;
    };
    // lengthTo[k] is the length of the polyline from the start to sample k, so it begins with 0
    // and ends with the total.
    std::vector<float> lengthTo{0.f};
    for (int k = 1; k <= 10; ++k)
        lengthTo.push_back(lengthTo.back() + glm::length(curve(k / 10.f) - curve((k - 1) / 10.f)));
    const float total = lengthTo.back();
    EXPECT_GT(total, 2.f * glm::length(loop.end - start));  // it really bends

    AnimRig rig;
    rig.node.setPosition(start);
    const float duration = 2.f;
    rig.anim.pathTo(rig.node, {loop}, duration).setEase(Ease::Linear).onComplete(rig.note("arrived"));
    float elapsed = 0.f;
    // Sample 10 is left out because it is the end of the path; the log must still be empty after
    // this loop.
    for (int k = 1; k < 10; ++k) {
        SCOPED_TRACE(k);
        // At constant speed the share of time equals the share of length. A sample reached after
        // 30% of the length, for example, is due at 0.6 of the 2 seconds.
        const float at = duration * lengthTo[k] / total;
        // update() takes the time since the last call, so the time already passed is subtracted.
        rig.anim.update(at - elapsed);
        elapsed = at;
        expectVecNear(rig.node.position(), curve(k / 10.f), 1e-3f);
    }
    EXPECT_TRUE(rig.log.empty());
    rig.anim.update(duration - elapsed);
    // The end is compared exactly, while the points on the way get a tolerance.
    EXPECT_EQ(rig.node.position(), loop.end);
    EXPECT_EQ(rig.log, (AnimRig::Log{"arrived"}));
}

TEST(Animator, PathFramesStayNearlyEvenInLength) {
    // Along the raw parameter this path's frame steps differ tenfold.
    AnimRig rig;
    rig.node.setPosition({20, 2, -5});
    rig.anim.pathTo(rig.node, {{{15, 2, 15}, {5, 2, 35}, {-30, 2, 10}}}, 2.f).setEase(Ease::Linear);
    Vec3 last = rig.node.position();
    float shortest = 1e9f, longest = 0.f;
    // 64 steps of 1/32 second cover exactly the 2 seconds of the path.
    for (int i = 0; i < 64; ++i) {
        rig.anim.update(1.f / 32.f);
        const float step = glm::length(rig.node.position() - last);
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
        // The start and the control points all have y = 2, so the curve must stay at that height.
        EXPECT_NEAR(rig.node.position().y, 2.f, 1e-5f);
        last = rig.node.position();
    }
    // Some unevenness is allowed because speed is evened out over a sampled polyline, not over the
    // exact curve; a factor of two is the limit.
    EXPECT_LT(longest, 2.f * shortest);
}

TEST(Animator, PathOfSeveralPiecesPassesThroughEachJoint) {
    AnimRig rig;
    // Two straight pieces of lengths 10 and 30: a quarter of the time lands on the joint.
    const std::vector<BezierSegment> path{{{10, 0, 0}, {10.f / 3, 0, 0}, {20.f / 3, 0, 0}},
                                          {{10, 30, 0}, {10, 10, 0}, {10, 20, 0}}};
    // 40 units in 4 seconds is 10 per second. After 1 second the node is at the joint (10, 0, 0),
    // and 2 seconds later it is 20 up the second piece.
    rig.anim.pathTo(rig.node, path, 4.f).setEase(Ease::Linear);
    rig.anim.update(1.f);
    expectVecNear(rig.node.position(), {10, 0, 0}, 1e-3f);
    rig.anim.update(2.f);
    expectVecNear(rig.node.position(), {10, 20, 0}, 1e-3f);
}

TEST(Animator, CompleteAllAndKillAllActOnStandAloneTweensAndKeyedSequences) {
    AnimRig rig;
    SceneNode& b = rig.scene.createNode("B");
    rig.anim.moveLocalTo(rig.node, {1, 0, 0}, 1.f).onComplete(rig.note("top"));
    // This tween belongs to the sequence below, which has no key of its own. Calls by node
    // therefore pass it over, even though it scales that node.
    Tween nested = rig.anim.scaleTo(rig.node, {3, 3, 3}, 1.f);
    rig.anim.sequence().append(nested).onComplete(rig.note("unkeyed"));
    rig.anim.sequence()
        .setTarget(&rig.node)
        .append(rig.anim.moveLocalTo(b, {0, 5, 0}, 1.f))
        .onComplete(rig.note("keyed"));

    // Counts the stand-alone move and the keyed sequence. The sequence is completed as a whole,
    // which brings b to its end position although b is not the key.
    EXPECT_EQ(rig.anim.completeAll(&rig.node), 2);
    EXPECT_EQ(rig.log, (AnimRig::Log{"top", "keyed"}));
    EXPECT_EQ(b.localPosition(), Vec3(0, 5, 0));
    EXPECT_TRUE(nested.isActive());
    EXPECT_FALSE(rig.anim.isTweening(&rig.node));  // only the unkeyed sequence holds it now

    rig.anim.moveLocalTo(rig.node, {9, 0, 0}, 1.f).onComplete(rig.note("killed"));
    rig.anim.update(0.5f);
    EXPECT_EQ(rig.anim.killAll(&rig.node), 1);
    EXPECT_EQ(rig.anim.killAll(&rig.node), 0);
    // The unkeyed sequence has now had 1.5 seconds for its single one-second tween, so it
    // finishes. The killed move leaves no entry in the log.
    rig.anim.update(1.f);
    EXPECT_EQ(rig.log, (AnimRig::Log{"top", "keyed", "unkeyed"}));
}

TEST(Animator, DestroyedNodeIsForgottenEvenInsideASequence) {
    AnimRig rig;
    // Registers the animator with the scene, which is how it learns of destroyed nodes.
    rig.anim.forgetNodesDestroyedIn(rig.scene);
    SceneNode& group = rig.scene.createNode("Group");
    SceneNode& doomed = rig.scene.createNode("Doomed", &group);
    SceneNode& doomedChild = rig.scene.createNode("Child", &doomed);
    // One of the two tweens moves a node that survives. The sequence is still dropped as a whole
    // once the other tween loses its node.
    rig.anim.sequence()
        .append(rig.anim.moveLocalTo(rig.node, {1, 0, 0}, 1.f))
        .append(rig.anim.moveLocalTo(doomed, {0, 1, 0}, 1.f).onComplete(rig.note("doomed")))
        .onComplete(rig.note("sequence"));
    rig.anim.scaleTo(doomedChild, {2, 2, 2}, 1.f).onComplete(rig.note("child"));
    rig.anim.wait(&rig.node, 3.f).onComplete(rig.note("survivor"));
    rig.anim.update(0.5f);

    // Doomed and its child go with the group, so the scale tween on the child must vanish too.
    // What remains is the wait on the surviving node.
    group.destroy();
    rig.scene.flushDestroyed();
    EXPECT_EQ(rig.anim.activeSequenceCount(), 0);
    EXPECT_EQ(rig.anim.activeTweenCount(), 1);
    rig.anim.update(3.f);
    // Forgotten animations do not run their completion actions; otherwise "doomed", "sequence" or
    // "child" would appear here.
    EXPECT_EQ(rig.log, (AnimRig::Log{"survivor"}));
    EXPECT_EQ(rig.anim.forget(&rig.node), 0);
}

TEST(Animator, ForgetCountsWhatItStopped) {
    AnimRig rig;
    SceneNode& other = rig.scene.createNode("Other");
    rig.anim.moveLocalTo(rig.node, {1, 0, 0}, 1.f);
    rig.anim.sequence()
        .append(rig.anim.moveLocalTo(other, {1, 0, 0}, 1.f))
        .join(rig.anim.scaleTo(rig.node, {2, 2, 2}, 1.f));
    rig.anim.sequence().setTarget(&rig.node).appendInterval(1.f);
    rig.anim.moveLocalTo(other, {0, 0, 1}, 1.f);
    // Three are stopped: the stand-alone move, the sequence that scales this node in a nested
    // tween, and the sequence keyed by it. Unlike killAll, forget also looks inside sequences.
    EXPECT_EQ(rig.anim.forget(&rig.node), 3);
    // The later move of the other node is untouched, while its earlier one went with the sequence.
    EXPECT_EQ(rig.anim.activeTweenCount(), 1);
    EXPECT_EQ(rig.anim.activeSequenceCount(), 0);
}

TEST(Animator, ForgetEachStopsEveryAnimationWithTheFirstKeyThatTouchesIt) {
    AnimRig rig;
    SceneNode& a = rig.scene.createNode("A");
    SceneNode& b = rig.scene.createNode("B");
    SceneNode& c = rig.scene.createNode("C");
    SceneNode& gone = rig.scene.createNode("Gone");
    const Owner staleKey(&gone);
    gone.destroy();
    rig.scene.flushDestroyed();
    SceneNode& reused = rig.scene.createNode("Reused");  // the freed slot again, a new generation
    // The test depends on the slot being reused: the stale key and the new node then share an
    // address and differ only in generation.
    ASSERT_EQ(&reused, &gone);
    rig.anim.moveLocalTo(c, {1, 0, 0}, 1.f);
    rig.anim.sequence().append(rig.anim.moveLocalTo(c, {0, 1, 0}, 1.f)).append(rig.anim.scaleTo(b, {2, 2, 2}, 1.f));
    rig.anim.wait(&a, 1.f);
    rig.anim.wait(&reused, 1.f);
    rig.anim.wait(&rig.node, 1.f).onComplete(rig.note("survivor"));
    // Live tweens (nested ones included) and sequences left after each key: the sequence goes with b,
    // the first of its keys, and the stale key of the freed slot stops nothing.
    const std::vector<Owner> keys{&a, staleKey, &b, &c};
    // It starts with six tweens, two of them nested, and one sequence. Key a removes its wait (5,
    // 1), the stale key nothing, b the sequence with both nested tweens (3, 0), and c its
    // stand-alone move (2, 0).
    const std::vector<std::pair<int, int>> expected{{5, 1}, {5, 1}, {3, 0}, {2, 0}};
    std::vector<std::pair<int, int>> seen;
    const int stopped = rig.anim.forgetEach(
        keys, [&](std::size_t) { seen.emplace_back(rig.anim.activeTweenCount(), rig.anim.activeSequenceCount()); });
    // The sequence counts once, under b, although it also holds a tween on c.
    EXPECT_EQ(stopped, 3);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(rig.anim.isTweening(&reused));
    rig.anim.update(1.f);
    EXPECT_EQ(rig.log, (AnimRig::Log{"survivor"}));
}

TEST(Animator, DestroyListenerIsHarmlessOnceTheAnimatorIsGone) {
    Scene scene;
    SceneNode& node = scene.createNode("Piece");
    {
        // The inner scope ends the animator while the scene lives on, so the node is destroyed
        // after its listener's owner is gone.
        Animator anim;
        anim.forgetNodesDestroyedIn(scene);
        anim.moveTo(node, {1, 1, 1}, 1.f);
    }
    node.destroy();
    scene.flushDestroyed();
    EXPECT_EQ(scene.liveNodeCount(), 1u);  // the root
}

TEST(Animator, GrowingPastCapacityKeepsEveryAnimationAndHandle) {
    AnimRig rig;
    // Far below the 400 tweens and 40 sequences created next, so the storage has to grow while
    // handles to earlier entries are held.
    rig.anim.setCapacity(8, 2);
    constexpr int kTweens = 400;
    constexpr int kSequences = 40;
    // Sized in advance because the tweens keep pointers to these floats; growing the vector later
    // would move them.
    std::vector<float> values(kTweens, 0.f);
    std::vector<Tween> handles;
    std::vector<Sequence> sequences;
    int finished = 0;
    for (int s = 0; s < kSequences; ++s) sequences.push_back(rig.anim.sequence().onComplete([&] { ++finished; }));
    for (int i = 0; i < kTweens; ++i) {
        Tween t = rig.anim.valueTo(&values[i], 1.f, 1.f, nullptr).setEase(Ease::Linear).onComplete([&] { ++finished; });
        // Odd tweens join odd-numbered sequences, ten in each of twenty. The even-numbered
        // sequences stay empty but must still finish.
        if (i % 2) sequences[i % kSequences].join(t);
        handles.push_back(t);
    }
    EXPECT_EQ(rig.anim.activeTweenCount(), kTweens);
    EXPECT_EQ(rig.anim.activeSequenceCount(), kSequences);
    rig.anim.update(0.5f);
    for (int i = 0; i < kTweens; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[i], 0.5f);
        EXPECT_TRUE(handles[i].isActive());
    }
    // Tween 0 stands alone; killed halfway, it keeps the value 0.5 and does not count as finished.
    handles.front().kill();
    // The last sequence, number 39, holds tween 399, since 399 % 40 is 39. Completing it takes the
    // last value straight to 1.
    sequences.back().complete();
    rig.anim.update(0.5f);
    // 399 tweens and 40 sequences, each reporting exactly once, the nested tweens included.
    EXPECT_EQ(finished, kTweens - 1 + kSequences);
    EXPECT_EQ(values.front(), 0.5f);
    EXPECT_EQ(values.back(), 1.f);
    EXPECT_EQ(rig.anim.activeTweenCount(), 0);
    EXPECT_EQ(rig.anim.activeSequenceCount(), 0);
}

TEST(Animator, UpdateCalledFromAnActionIsIgnored) {
    AnimRig rig;
    rig.anim.wait(nullptr, 0.5f).onComplete([&] { rig.anim.update(10.f); });
    rig.anim.moveLocalAxisTo(rig.node, Axis::X, 1.f, 1.f).setEase(Ease::Linear);
    rig.anim.update(0.5f);
    // Had the inner call taken effect, its 10 seconds would have carried the move to its end at 1;
    // only the outer half second counts.
    EXPECT_EQ(rig.node.localPosition().x, 0.5f);
}
