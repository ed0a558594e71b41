/*
 * Tests the tie between a callback in the frame loop and the Registration returned for it.
 * Callbacks append a name to a log or raise a counter, the loop is stepped, and the result shows
 * which of them ran and in what order. Registrations are dropped, moved, copied and replaced
 * between steps and from inside a running callback. Outside the death test the loop is declared
 * before its registrations, so they are destroyed first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Checks.h"
#include "platform/loop/FrameLoop.h"

using namespace pel;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Callbacks made by frame() keep a pointer to this object and write to its log, so it has to stay
// in place and outlive the registrations it hands out.
struct Counted {
    FrameLoop loop;
    std::vector<std::string> log;

    Registration frame(const std::string& name, int order = 0) {
        return loop.onFrame(order, nullptr, [this, name](float) { log.push_back(name); });
    }
    std::vector<std::string> step() {
        log.clear();
        loop.step(kFrame);
        return log;
    }
};

using Names = std::vector<std::string>;

TEST(Registration, HoldsItsCallbackUntilResetDestroyedOrReplaced) {
    Counted c;
    Registration a = c.frame("a");
    {
        Registration b = c.frame("b");
        EXPECT_EQ(c.step(), (Names{"a", "b"}));
    }
    EXPECT_EQ(c.step(), Names{"a"});  // b went with its scope

    a = c.frame("a2");  // replaces: the old callback is gone, not doubled
    EXPECT_EQ(c.step(), Names{"a2"});
    EXPECT_EQ(c.loop.callbackCount(), 1u);

    a.reset();
    EXPECT_FALSE(a);
    EXPECT_TRUE(c.step().empty());
    a.reset();  // twice is harmless
    EXPECT_EQ(c.loop.callbackCount(), 0u);
}

TEST(Registration, MovesHandOverTheOneCallback) {
    Counted c;
    Registration a = c.frame("a");
    Registration b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(c.step(), Names{"a"});

    Registration other = c.frame("other");
    other = std::move(b);  // drops "other", keeps "a"
    EXPECT_EQ(c.step(), Names{"a"});

    std::vector<Registration> held;  // reallocation moves them and must keep every one
    for (int i = 0; i < 20; ++i) held.push_back(c.frame(std::to_string(i), 1));
    // Twenty callbacks at order 1 plus "a" at order 0 make 21; one lost in a reallocation would
    // lower the count.
    EXPECT_EQ(c.step().size(), 21u);
    held.clear();
    EXPECT_EQ(c.step(), Names{"a"});
}

TEST(Registration, ACopyIsEmptyAndLeavesTheOriginalRegistered) {
    Counted c;
    Registration a = c.frame("a");
    Registration copy(a);
    EXPECT_FALSE(copy);
    copy.reset();
    EXPECT_EQ(c.step(), Names{"a"});
}

TEST(Registration, RemovedOrReplacedFromInsideAFrame) {
    Counted c;
    // Both are declared ahead of the callbacks, which capture them by reference and reset or
    // reassign them while the frame runs.
    Registration later;
    Registration self;
    Registration first = c.loop.onFrame(0, nullptr, [&](float) {
        c.log.push_back("first");
        later.reset();  // stops at once, not only from the next frame
    });
    self = c.loop.onFrame(1, nullptr, [&](float) {
        c.log.push_back("self");
        self = c.frame("replacement", 1);  // runs from the next frame, in place of this one
    });
    later = c.frame("later", 2);
    EXPECT_EQ(c.step(), (Names{"first", "self"}));
    EXPECT_EQ(c.step(), (Names{"first", "replacement"}));
}

TEST(Registration, ListenersAndPhysicsStepsEndWithTheirRegistration) {
    FrameLoop loop;
    int steps = 0;
    int pauses = 0;
    int quits = 0;
    auto physics = std::make_unique<Registration>(loop.onPhysicsStep(0, nullptr, [&](float) { ++steps; }));
    auto pause = std::make_unique<Registration>(loop.onPause(nullptr, [&](bool) { ++pauses; }));
    auto quit = std::make_unique<Registration>(loop.onQuit(nullptr, [&] { ++quits; }));
    loop.step(FrameLoop::kFixedDeltaSeconds);
    loop.pause();
    loop.resume();
    EXPECT_EQ(steps, 1);
    // One call comes from pause() and one from resume().
    EXPECT_EQ(pauses, 2);
    physics.reset();
    pause.reset();
    quit.reset();
    loop.step(FrameLoop::kFixedDeltaSeconds);
    loop.quit();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(quits, 0);
}

TEST(Registration, OfAnOwnerTheLoopCancelledStaysSafeToDrop) {
    FrameLoop loop;
    int owner = 0;
    int runs = 0;
    Registration r = loop.onFrame(0, &owner, [&](float) { ++runs; });
    Registration next = loop.onFrame(0, nullptr, [](float) {});
    loop.cancelOwner(&owner);
    loop.step(kFrame);
    EXPECT_EQ(runs, 0);
    r.reset();  // its callback is gone already; the other one stays
    EXPECT_EQ(loop.callbackCount(), 1u);
}

#if PEL_CHECKS
// The static object survives the block, so loop.reset() destroys the loop while a registration is
// still held. EXPECT_DEATH runs the block in a child process, so the test program's own copy of it
// stays empty.
TEST(RegistrationDeathTest, OutlivingItsLoopIsCaughtWhenTheLoopGoes) {
    EXPECT_DEATH(
        {
            auto loop = std::make_unique<FrameLoop>();
            static Registration kept;
            kept = loop->onFrame(0, nullptr, [](float) {});
            loop.reset();
        },
        "outlives its frame loop");
}
#endif

}  // namespace
