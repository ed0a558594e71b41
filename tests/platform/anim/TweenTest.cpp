/*
 * Checks how a tween handle behaves when its animation is completed, killed, outlived or handed to
 * a sequence. Each test builds an AnimRig, starts tweens on its animator and moves time forward
 * only through update, so every duration here is simulated. Results are read from the node's
 * transform and from the rig's log, where the completion actions leave their names in the order
 * they ran.
 */
#include <gtest/gtest.h>

#include "AnimRig.h"

using namespace pel;

TEST(Tween, CompleteJumpsToTheEndAndRunsActionsInOrderOnce) {
    AnimRig rig;
    Tween t = rig.anim.moveLocalTo(rig.node, {10, 0, 0}, 1.f).onComplete(rig.note("a")).onComplete(rig.note("b"));
    // A short step first, so that complete acts on a tween already under way; the next test covers
    // one that has not begun.
    rig.anim.update(0.1f);
    t.complete();
    EXPECT_EQ(rig.node.localPosition(), Vec3(10, 0, 0));
    EXPECT_EQ(rig.log, (AnimRig::Log{"a", "b"}));
    EXPECT_FALSE(t.isActive());
    t.complete();
    rig.anim.update(1.f);
    EXPECT_EQ(rig.log.size(), 2u);
}

TEST(Tween, CompleteBeforeItBeginsCapturesTheStartFirst) {
    // A punch ends on its start scale, so ending it without a captured start would zero the scale.
    AnimRig rig;
    rig.node.setLocalScale({2, 3, 4});
    rig.anim.punchScale(rig.node, {1, 1, 1}, 1.f).complete();
    EXPECT_EQ(rig.node.localScale(), Vec3(2, 3, 4));
}

TEST(Tween, KillStopsWhereItIsWithoutActions) {
    AnimRig rig;
    // With linear easing half the time is half the way, so 0.5 s of 1 s must leave x at exactly 5.
    Tween t = rig.anim.moveLocalTo(rig.node, {10, 0, 0}, 1.f).setEase(Ease::Linear).onComplete(rig.note("a"));
    rig.anim.update(0.5f);
    t.kill();
    rig.anim.update(1.f);
    EXPECT_EQ(rig.node.localPosition(), Vec3(5, 0, 0));
    EXPECT_TRUE(rig.log.empty());
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(rig.anim.activeTweenCount(), 0);
}

TEST(Tween, CompleteFromInsideItsOwnCompletionActionRunsEachActionOnce) {
    AnimRig rig;
    // Declared before it is assigned because the action captures it by reference and needs the
    // finished handle when it runs.
    Tween t;
    t = rig.anim.wait(nullptr, 1.f)
            .onComplete([&] {
                rig.log.push_back("a");
                t.complete();
                t.kill();
            })
            .onComplete(rig.note("b"));
    rig.anim.update(1.f);
    rig.anim.update(1.f);
    EXPECT_EQ(rig.log, (AnimRig::Log{"a", "b"}));
}

TEST(Tween, CompletingEachOtherFromTheirActionsRunsEachOnce) {
    AnimRig rig;
    SceneNode& other = rig.scene.createNode("Other");
    // At 0.5 s the action of a completes b halfway through its own second, and b's action calls
    // back into a, which is already finishing. That inner call must do nothing, or the two would
    // recurse without end.
    Tween a, b;
    a = rig.anim.moveLocalTo(rig.node, {1, 0, 0}, 0.5f).onComplete([&] {
        rig.log.push_back("a");
        b.complete();
    });
    b = rig.anim.moveLocalTo(other, {0, 2, 0}, 1.f).onComplete([&] {
        rig.log.push_back("b");
        a.complete();
    });
    rig.anim.update(0.5f);
    EXPECT_EQ(rig.log, (AnimRig::Log{"a", "b"}));
    EXPECT_EQ(other.localPosition(), Vec3(0, 2, 0));
    EXPECT_EQ(rig.anim.activeTweenCount(), 0);
}

TEST(Tween, KilledByAnEarlierActionInTheSameUpdateDoesNotFinish) {
    AnimRig rig;
    Tween later;
    // Both tweens end in the same update, but this one was started first, so its action runs
    // before the move is written. The node must stay at the origin.
    rig.anim.wait(nullptr, 1.f).onComplete([&] { later.kill(); });
    later = rig.anim.moveLocalTo(rig.node, {4, 0, 0}, 1.f).onComplete(rig.note("later"));
    rig.anim.update(1.f);
    EXPECT_TRUE(rig.log.empty());
    EXPECT_EQ(rig.node.localPosition(), Vec3(0, 0, 0));
}

TEST(Tween, StaleHandleStaysInertWhenItsSlotIsReused) {
    AnimRig rig;
    Tween old = rig.anim.wait(nullptr, 0.1f);
    rig.anim.update(0.1f);
    Tween fresh = rig.anim.moveLocalTo(rig.node, {1, 0, 0}, 1.f).onComplete(rig.note("fresh"));
    EXPECT_FALSE(old.isActive());
    // None of these calls may reach the new tween: a delay of 5 s, for instance, would keep it
    // from finishing in the 1 s update below.
    old.onComplete(rig.note("old")).setDelay(5.f);
    old.complete();
    old.kill();
    EXPECT_TRUE(fresh.isActive());
    EXPECT_TRUE(rig.log.empty());
    rig.anim.update(1.f);
    EXPECT_EQ(rig.log, (AnimRig::Log{"fresh"}));

    Tween none;
    EXPECT_FALSE(none.isActive());
    none.setEase(Ease::Linear).onComplete(rig.note("none")).complete();
    EXPECT_EQ(rig.log.size(), 1u);
}

TEST(Tween, NestedHandleLeavesControlToItsSequence) {
    AnimRig rig;
    Tween t = rig.anim.moveLocalTo(rig.node, {2, 0, 0}, 1.f).setEase(Ease::Linear);
    rig.anim.sequence().append(t);
    rig.anim.update(0.5f);
    // Once appended, the tween takes no orders from its own handle. It stays at x = 1, half of 2,
    // and the remaining 0.5 s brings it to 2; a delay of 3 s would have held it back.
    t.complete();
    t.kill();
    t.setDelay(3.f);
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(rig.node.localPosition(), Vec3(1, 0, 0));
    rig.anim.update(0.5f);
    EXPECT_EQ(rig.node.localPosition(), Vec3(2, 0, 0));
    EXPECT_FALSE(t.isActive());
}
