/*
 * Checks when deferred calls fire, in what order, and how they are cancelled or listed. The tests
 * arm calls with invoke(), advance the clock with step() and compare the frame number or the names
 * logged. Due times are absolute clock values, so a delay counts from the moment of the call, and
 * a call runs in the first frame whose clock reaches that value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/FrameLoop.h"

using namespace pel;

namespace {

using Names = std::vector<std::string>;

}  // namespace

TEST(FrameLoop, InvokeFiresInTheFrameWhereTheClockFirstReachesItsTime) {
    struct Case {
        const char* name;
        float delay;
        float dt;
        std::uint64_t callInFrame;  // 0: before the first frame
        std::uint64_t expectedFrame;
    };
    // Armed in frame 3 at 0.06 s, a delay of 0.05 s is due at 0.11 s: frame 5 stands at 0.10 s and
    // frame 6 at 0.12 s, so it fires in 6. A call without delay made in a frame callback fires in
    // that same frame, since deferred calls run after the frame callbacks.
    const Case cases[] = {
        {"0.2 s at 60 fps", 0.2f, 1.f / 60.f, 0, 12},
        {"no delay", 0.f, 1.f / 60.f, 0, 1},
        {"negative delay counts as none", -1.f, 0.02f, 0, 1},
        {"one second of 0.02 frames despite float error", 1.f, 0.02f, 0, 50},
        {"between frames", 0.05f, 0.02f, 0, 3},
        {"measured from the call", 0.05f, 0.02f, 3, 6},
        {"no delay from a frame callback", 0.f, 0.02f, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop loop;
        std::uint64_t firedIn = 0;
        double callTime = 0.0;
        const auto arm = [&] {
            callTime = loop.time();
            loop.invoke(nullptr, c.name, c.delay, [&] { firedIn = loop.frameCount(); });
        };
        // The frame callback below cannot cover this case: the frame number is already at least 1
        // when it runs.
        if (c.callInFrame == 0) arm();
        loop.addFrameCallback(0, nullptr, [&](float) {
            if (loop.frameCount() == c.callInFrame) arm();
        });
        double previousTime = 0.0;
        // The limit of 200 frames lets a call that never fires fail the comparison instead of
        // hanging the test.
        while (firedIn == 0 && loop.frameCount() < 200) {
            previousTime = loop.time();
            loop.step(c.dt);
        }
        EXPECT_EQ(firedIn, c.expectedFrame);
        // Proves the call did not come a frame late: one frame earlier, less than the delay had
        // passed, by a margin wider than the rounding the loop tolerates. A call that fires in its
        // own frame or the next has no such earlier frame to look at.
        if (c.delay > 0.f && c.expectedFrame > c.callInFrame + 1) {
            EXPECT_LT(previousTime - callTime, c.delay - 1e-4);
        }
    }
}

TEST(FrameLoop, DueInvokesFireSoonestFirstThenInCallOrder) {
    FrameLoop loop;
    Names log;
    int owner = 0;
    struct Call {
        const char* name;
        float delay;
    };
    for (const Call& c : {Call{"a", 0.03f}, Call{"b", 0.01f}, Call{"c", 0.01f}, Call{"d", 0.f}}) {
        loop.invoke(&owner, c.name, c.delay, [&log, n = std::string(c.name)] { log.push_back(n); });
    }
    loop.invoke(&owner, "e", 0.04f, [&] { log.push_back("e"); });
    // An earlier call of the same frame can still cancel a later one.
    loop.invoke(&owner, "canceller", 0.02f, [&] { loop.cancelInvoke(&owner, "e"); });
    // One step makes the six calls due together, and they run by due time: d at 0, b and c at 0.01
    // in call order, the canceller at 0.02, a at 0.03. "e" at 0.04 is already due by then but has
    // been withdrawn.
    loop.step(0.05f);
    EXPECT_EQ(log, (Names{"d", "b", "c", "a"}));
}

TEST(FrameLoop, InvokeWithNoDelayFromAnInvokeWaitsForTheNextFrame) {
    FrameLoop loop;
    int fired = 0;
    // Passes a copy of itself on to the next call. With steps of 0 s the new call is due at once,
    // so only the rule that it waits for the next frame keeps a single step from looping forever;
    // three steps give three calls and leave one pending.
    std::function<void()> rearm = [&] {
        ++fired;
        EXPECT_FALSE(loop.isInvoking(nullptr, "again"));  // the running call is no longer pending
        loop.invoke(nullptr, "again", 0.f, rearm);
    };
    loop.invoke(nullptr, "again", 0.f, rearm);
    for (int i = 0; i < 3; ++i) loop.step(0.f);
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(loop.isInvoking(nullptr, "again"));
}

TEST(FrameLoop, CancelInvokeByNameOrOwnerAndListPending) {
    FrameLoop loop;
    int a = 0, b = 0;
    Names log;
    const auto record = [&](std::string n) { return [&log, n] { log.push_back(n); }; };
    loop.step(0.5f);  // time 1/3 s: due times are absolute
    loop.invoke(&a, "spawn", 1.f, record("a:spawn1"));
    loop.invoke(&a, "spawn", 2.f, record("a:spawn2"));
    loop.invoke(&a, "hint", 0.5f, record("a:hint"));
    loop.invoke(&b, "spawn", 0.25f, record("b:spawn"));

    // The list is sorted by due time, not by call order: b's spawn at 0.58 s, the hint at 0.83 s,
    // then a's two spawns at 1.33 and 2.33 s.
    const auto pending = loop.pendingInvokes();
    ASSERT_EQ(pending.size(), 4u);
    EXPECT_EQ(pending[0].name, "spawn");
    EXPECT_EQ(pending[0].owner, &b);
    EXPECT_NEAR(pending[0].dueTimeSeconds, 1.0 / 3.0 + 0.25, 1e-6);
    EXPECT_EQ(pending[1].name, "hint");
    EXPECT_EQ(pending[3].name, "spawn");
    EXPECT_NEAR(pending[3].dueTimeSeconds, 1.0 / 3.0 + 2.0, 1e-6);

    EXPECT_EQ(loop.cancelInvoke(&a, "spawn"), 2u);
    EXPECT_FALSE(loop.isInvoking(&a, "spawn"));
    EXPECT_TRUE(loop.isInvoking(&a, "hint"));
    EXPECT_TRUE(loop.isInvoking(&b, "spawn"));
    EXPECT_EQ(loop.cancelInvoke(&a, "missing"), 0u);

    loop.invoke(&a, "other", 0.1f, record("a:other"));
    // The two are "hint" and "other", as both spawns of this owner are gone already. The 4 s that
    // follow pass every due time used here, so a call that escaped cancelling would show up in the
    // log.
    EXPECT_EQ(loop.cancelInvoke(&a), 2u);
    for (int i = 0; i < 20; ++i) loop.step(0.2f);
    EXPECT_EQ(log, (Names{"b:spawn"}));
    EXPECT_TRUE(loop.pendingInvokes().empty());
}
