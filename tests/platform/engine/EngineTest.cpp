/*
 * Drives a whole Engine through frames of chosen length and checks how the frame loop, scene,
 * animator, physics, input and preference store behave when joined. A test registers callbacks,
 * timers, tweens or tasks that append to a local log or counter, advances time with step(), then
 * compares what was recorded. Much of it concerns ownership: work registered for a node or
 * component has to end with it, even when a new node takes over the same address.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/TriggerListener.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/store/MemoryPrefsStore.h"

using namespace pel;

namespace {

// Writes trigger entries into the log the test shares with its other callbacks, so their relative
// order can be compared. `events` has to be set before the first overlap, since onTriggerEnter
// dereferences it without a check.
struct Recorder : TriggerListener {
    std::vector<std::string>* events = nullptr;
    void onTriggerEnter(TriggerVolume& self, TriggerVolume&) override {
        events->push_back("enter " + self.node().name());
    }
};

std::unique_ptr<Engine> makeEngine() { return std::make_unique<Engine>(std::make_unique<MemoryPrefsStore>(), 7); }

}  // namespace

TEST(Engine, RunsOneFrameInTheGamesOrder) {
    auto engine = makeEngine();
    std::vector<std::string> order;
    Recorder rec;
    rec.events = &order;
    SceneNode& a = engine->scene().createNode("a");
    SceneNode& b = engine->scene().createNode("b");
    // The spheres have radius 0.5 and touch up to a distance of 1. At 5 apart they do not overlap;
    // the physics callback moves b to 0.5, so the two enter events can only come from a trigger
    // pass that runs after the callbacks of the same fixed step.
    b.setLocalPosition({5, 0, 0});
    for (SceneNode* n : {&a, &b}) {
        auto& v = n->addComponent<TriggerVolume>();
        v.setSphere(0.5f);
        v.listener = &rec;
    }
    engine->loop().addPhysicsCallback(0, nullptr, [&](float) {
        order.push_back("physics callback");
        b.setLocalPosition({0.5f, 0, 0});
    });
    engine->loop().addFrameCallback(0, nullptr, [&](float) { order.push_back("frame"); });
    engine->loop().invoke(nullptr, "later", 0.f, [&] { order.push_back("deferred"); });
    engine->animator().wait(&a, 0.f).onComplete([&] { order.push_back("animation"); });
    // 0.02 s is exactly one fixed step, so the physics part of the frame runs once and its entries
    // appear once in the log.
    engine->step(0.02f);
    const std::vector<std::string> expected{"physics callback", "enter a", "enter b", "frame", "deferred", "animation"};
    EXPECT_EQ(order, expected);
}

TEST(Engine, DestroyedNodeTakesItsTimersAnimationsAndVolumesAlong) {
    auto engine = makeEngine();
    SceneNode& n = engine->scene().createNode("n");
    auto& volume = n.addComponent<TriggerVolume>();
    volume.setSphere(1.f);
    bool fired = false;
    engine->loop().invoke(&n, "completionPuzzle1", 0.2f, [&] { fired = true; });
    engine->loop().invoke(&volume, "byComponent", 0.2f, [&] { fired = true; });
    engine->animator().wait(&n, 0.3f).onComplete([&] { fired = true; });
    EXPECT_EQ(engine->physics().volumeCount(), 1u);
    n.destroy();
    // Together 0.1 s and 30 frames of 1/60 s make 0.6 s, well past the 0.2 s calls and the 0.3 s
    // wait, so anything that survived the node would have fired by now.
    engine->step(0.1f);
    for (int i = 0; i < 30; ++i) engine->step(1.f / 60.f);
    EXPECT_FALSE(fired);
    EXPECT_EQ(engine->animator().activeTweenCount(), 0);
    EXPECT_EQ(engine->physics().volumeCount(), 0u);
}

TEST(Engine, CommitsTheStoreAtFrameEndAndAtPause) {
    auto store = std::make_unique<MemoryPrefsStore>();
    // The engine takes ownership of the store on the next line, so the plain pointer is fetched
    // first. It stays valid as long as the engine does.
    MemoryPrefsStore* raw = store.get();
    Engine engine(std::move(store), 1);
    engine.prefs().setInt("k", 1);
    EXPECT_TRUE(raw->hasPendingWrites());
    engine.step(1.f / 60.f);
    EXPECT_FALSE(raw->hasPendingWrites());
    engine.prefs().setInt("k", 2);
    // No step follows the second write: pausing alone has to commit it, because a paused loop
    // reaches no further frame end.
    engine.loop().pause();
    EXPECT_FALSE(raw->hasPendingWrites());
}

TEST(Engine, InputPressesLastExactlyOneFrame) {
    auto engine = makeEngine();
    int downs = 0;
    engine->loop().addFrameCallback(0, nullptr, [&](float) {
        if (engine->input().getKeyDown(Key::T)) ++downs;
    });
    engine->input().pressKey(Key::T);
    engine->step(1.f / 60.f);
    // In the second frame the key is still held but no longer newly pressed, so getKeyDown adds
    // nothing while getKey stays true.
    engine->step(1.f / 60.f);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(engine->input().getKey(Key::T));
}

TEST(Engine, TearsDownWithRunningTasksAnimationsAndNodes) {
    auto engine = makeEngine();
    SceneNode& n = engine->scene().createNode("n");
    engine->animator().moveTo(n, {1, 2, 3}, 5.f);
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    bool released = false;
    // The task gets its state as parameters because a coroutine copies those into its own frame,
    // whereas captures would stay behind in the lambda object.
    auto task = [](FrameLoop& loop, bool* flag) -> Task {
        Guard g{flag};
        co_await loop.seconds(100.f);
    };
    engine->loop().start(&n, task(engine->loop(), &released));
    engine->step(0.1f);
    // The task is still suspended in its 100 s wait, so Guard's destructor can run only when the
    // engine destroys the coroutine frame. The explicit reset does this while `released` still
    // exists; left to the end of the scope, the flag would go before the engine.
    engine.reset();
    EXPECT_TRUE(released);
}

TEST(Engine, ANodeMarkedForDestructionStopsActingAtOnce) {
    // A level replaced by the next one lives until the end of the frame; its machines must not
    // take pieces from the new level's queue meanwhile.
    auto engine = makeEngine();
    SceneNode& level = engine->scene().createNode("level");
    SceneNode& machine = engine->scene().createNode("machine", &level);
    int loads = 0;
    engine->loop().addFrameCallback(0, &machine, [&](float) { ++loads; });
    engine->loop().invoke(&machine, "piciesLoad", 0.f, [&] { ++loads; });
    engine->loop().addFrameCallback(1, nullptr, [&](float) {});
    // Only the parent is destroyed, yet the callback and the call belong to the child: the mark
    // has to count for the whole subtree before the nodes are freed.
    level.destroy();
    engine->step(1.f / 60.f);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(engine->scene().root().find("level"), nullptr);
}

namespace {

struct Ticker final : Component {
    int ticks = 0;
};

}  // namespace

TEST(Engine, ANodeInTheSlotOfADestroyedOneInheritsNothingOfIt) {
    // The pools hand a freed slot out again at once: the level built right after the old one went
    // away takes its nodes' slots and its components' addresses.
    auto engine = makeEngine();
    SceneNode& old = engine->scene().createNode("machine");
    Ticker& oldTicker = old.addComponent<Ticker>();
    int fired = 0;
    engine->loop().invoke(&oldTicker, "playGame2", 0.1f, [&] { ++fired; });
    engine->loop().addFrameCallback(2, &oldTicker, [&](float) { ++fired; });  // after the switch
    auto task = [](FrameLoop& loop, int* count) -> Task {
        co_await loop.seconds(0.1f);
        ++*count;
    };
    engine->loop().start(&oldTicker, task(engine->loop(), &fired));
    engine->animator().moveTo(old, {9, 9, 9}, 0.5f).onComplete([&] { ++fired; });
    engine->animator().wait(&old, 0.2f).onComplete([&] { ++fired; });

    SceneNode* fresh = nullptr;
    Ticker* freshTicker = nullptr;
    // Order 1 places the switch between the registrations and the order 2 callback of the old
    // component, which is therefore still ahead in the same run. flushDestroyed frees the slot at
    // once instead of at the end of the frame, so createNode can hand it out again; the check on
    // `fresh` limits this to the first frame.
    engine->loop().addFrameCallback(1, nullptr, [&](float) {
        if (fresh) return;
        old.destroy();
        engine->scene().flushDestroyed();
        fresh = &engine->scene().createNode("machine");
        freshTicker = &fresh->addComponent<Ticker>();
    });
    engine->step(1.f / 60.f);
    ASSERT_EQ(fresh, &old);
    ASSERT_NE(freshTicker, nullptr);  // at oldTicker's address too, except in the sanitizer build
    EXPECT_FALSE(engine->animator().isTweening(fresh));
    EXPECT_FALSE(engine->loop().isInvoking(freshTicker, "playGame2"));
    // One second of frames outlasts the longest leftover, the 0.5 s move. Had that move lived on,
    // it would have dragged the new node towards (9, 9, 9), since both nodes share one address.
    for (int i = 0; i < 60; ++i) engine->step(1.f / 60.f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(fresh->position(), Vec3(0.f));
    EXPECT_EQ(engine->animator().activeTweenCount(), 0);
    EXPECT_EQ(engine->loop().taskCount(), 0u);
}
