#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Scene.h"

using namespace pel;

namespace {

struct Probe final : Component {};

// A loop, an animator and a scene with nothing wiring destruction to them: what an owner left
// behind is found only through its key.
struct Rig {
    Scene scene;
    FrameLoop loop;
    Animator anim;
    Rig() {
        loop.setAnimationHook([this](float dt) { anim.update(dt); });
    }

    // Frees `node` and returns the node the scene hands out next, in the same slot.
    SceneNode& replace(SceneNode& node) {
        node.destroy();
        scene.flushDestroyed();
        return scene.createNode("next");
    }
};

Task bump(FrameLoop& loop, int* count) {
    co_await loop.seconds(0.1f);
    ++*count;
}

}  // namespace

TEST(Owner, RegistrationsOfAFreedOwnerNeverRunNorMatchItsSuccessor) {
    Rig rig;
    SceneNode& old = rig.scene.createNode("old");
    Probe& oldProbe = old.addComponent<Probe>();
    int oldFired = 0;
    rig.loop.invoke(&old, "completionPuzzle1", 0.05f, [&] { ++oldFired; });
    rig.loop.invoke(&oldProbe, "playGame2", 0.05f, [&] { ++oldFired; });
    rig.loop.addFrameCallback(0, &oldProbe, [&](float) { ++oldFired; });
    rig.loop.start(&oldProbe, bump(rig.loop, &oldFired));
    rig.anim.moveTo(old, {5, 5, 5}, 0.5f).onComplete([&] { ++oldFired; });
    rig.anim.sequence().append(rig.anim.scaleTo(old, {3, 3, 3}, 0.5f)).setTarget(&oldProbe);

    SceneNode& next = rig.replace(old);
    ASSERT_EQ(&next, &old);
    // The small-object pool gives the component's address back too, except in the sanitizer build,
    // which allocates afresh; the node slot alone still shows the fault.
    Probe& nextProbe = next.addComponent<Probe>();

    // The successor's own registrations live beside the dead ones and are the only ones it sees.
    EXPECT_FALSE(rig.anim.isTweening(&next));
    EXPECT_FALSE(rig.anim.isTweening(&nextProbe));
    EXPECT_EQ(rig.anim.killAll(&next), 0);
    EXPECT_EQ(rig.anim.completeAll(&nextProbe), 0);
    EXPECT_FALSE(rig.loop.isInvoking(&next, "completionPuzzle1"));
    EXPECT_TRUE(rig.loop.pendingInvokes().empty());
    int nextFired = 0;
    rig.loop.invoke(&nextProbe, "playGame2", 0.05f, [&] { ++nextFired; });
    rig.anim.moveLocalTo(next, {1, 0, 0}, 0.2f);
    EXPECT_EQ(rig.loop.cancelInvoke(&nextProbe, "nothing"), 0u);

    for (int i = 0; i < 60; ++i) rig.loop.step(1.f / 60.f);
    EXPECT_EQ(oldFired, 0);
    EXPECT_EQ(nextFired, 1);
    EXPECT_EQ(next.localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(next.localScale(), Vec3(1.f));
    EXPECT_EQ(rig.loop.taskCount(), 0u);
    EXPECT_EQ(rig.anim.activeTweenCount(), 0);
    EXPECT_EQ(rig.anim.activeSequenceCount(), 0);
}

TEST(Owner, PlainKeysLiveUntilCancelledAndCancelByAddress) {
    // Untyped keys (a timer node passed as an address) match the typed key of the same address, so
    // the engine's cleanup of a destroyed node still reaches them.
    Rig rig;
    SceneNode& timer = rig.scene.createNode("timer");
    int fired = 0;
    rig.anim.wait(static_cast<const void*>(&timer), 0.1f).onComplete([&] { ++fired; });
    rig.loop.invoke(static_cast<const void*>(&timer), "later", 0.1f, [&] { ++fired; });
    EXPECT_TRUE(rig.anim.isTweening(&timer));
    EXPECT_TRUE(rig.loop.isInvoking(&timer, "later"));
    EXPECT_EQ(rig.anim.forget(&timer), 1);
    rig.loop.cancelOwner(&timer);
    int kept = 0;
    int key = 0;
    rig.loop.invoke(&key, "kept", 0.1f, [&] { ++kept; });
    for (int i = 0; i < 20; ++i) rig.loop.step(1.f / 60.f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(kept, 1);
}
