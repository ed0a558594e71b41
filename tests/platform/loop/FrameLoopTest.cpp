/*
 * Steps a FrameLoop by hand and checks the order of its phases, its clock and fixed-step
 * arithmetic, pausing and quitting, cancellation by owner, and failure handling. Callbacks and
 * hooks write to a log or bump counters that are compared after a few step() calls. Within a
 * frame, fixed steps come first, then frame callbacks, deferred calls, tasks, animation,
 * destruction, drawing and the end-of-frame hook. The clock moves before the callbacks run, so
 * they already see the new time and frame number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/loop/FrameLoop.h"

using namespace pel;

namespace {

using Names = std::vector<std::string>;

constexpr float kSixtieth = 1.0f / 60.0f;

// Never returns, so it ends only when the loop destroys it. Waiting before logging means an entry
// stands for a resumption in a frame, not for the start itself. Both references have to outlive
// the task.
Task tickEveryFrame(FrameLoop& loop, Names& log) {
    for (;;) {
        co_await loop.nextFrame();
        log.push_back("task");
    }
}

// Counts fixed steps per frame through both the physics callbacks and the physics hook.
struct StepCounter {
    FrameLoop loop;
    int callbackSteps = 0;
    int hookSteps = 0;
    bool sawOtherDelta = false;

    // The callbacks capture `this`, so a StepCounter has to stay where it was constructed; a copy
    // would keep counting into the original.
    StepCounter() {
        loop.addPhysicsCallback(0, nullptr, [this](float dt) {
            ++callbackSteps;
            // The comparison is exact on purpose: physics callbacks receive the constant step,
            // never the frame's own time. The flag stays set after one mismatch.
            sawOtherDelta |= dt != FrameLoop::kFixedDeltaSeconds;
        });
        loop.setPhysicsHook([this](float) { ++hookSteps; });
    }
    int stepFrame(float dt) {
        const int before = callbackSteps;
        loop.step(dt);
        return callbackSteps - before;
    }
};

}  // namespace

TEST(FrameLoop, RunsEveryPhaseInFrameOrder) {
    FrameLoop loop;
    Names log;
    int owner = 0;
    loop.addPhysicsCallback(1, &owner, [&](float) { log.push_back("physics1"); });
    loop.addPhysicsCallback(0, &owner, [&](float) { log.push_back("physics0"); });
    loop.setPhysicsHook([&](float) { log.push_back("triggers"); });
    loop.addFrameCallback(5, &owner, [&](float) { log.push_back("ctrlB"); });
    loop.addFrameCallback(-1, &owner, [&](float) { log.push_back("ctrlA"); });
    loop.addFrameCallback(5, &owner, [&](float) { log.push_back("ctrlC"); });
    loop.invoke(&owner, "soon", 0.f, [&] { log.push_back("invoke0"); });
    // The clock reads about 0.0167 s in the first frame and 0.0333 s in the second, so a delay of
    // 0.02 s comes due in the second.
    loop.invoke(&owner, "later", 0.02f, [&] { log.push_back("invoke20ms"); });
    loop.start(&owner, tickEveryFrame(loop, log));
    loop.setAnimationHook([&](float) { log.push_back("anim"); });
    loop.setDestructionHook([&] { log.push_back("destroy"); });
    loop.setDrawHook([&] { log.push_back("draw"); });
    loop.setEndOfFrameHook([&] { log.push_back("end"); });

    // 1/60 s: no fixed step yet; 2/60 s: the first one.
    loop.step(kSixtieth);
    log.push_back("|");
    loop.step(kSixtieth);
    EXPECT_EQ(log, (Names{"ctrlA",      "ctrlB", "ctrlC",    "invoke0",  "task",     "anim",  "destroy", "draw",
                          "end",        "|",     "physics0", "physics1", "triggers", "ctrlA", "ctrlB",   "ctrlC",
                          "invoke20ms", "task",  "anim",     "destroy",  "draw",     "end"}));
}

TEST(FrameLoop, ClampsFrameTimeAndAdvancesClock) {
    struct Case {
        float dt;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Frame time is limited to the range 0 to 1/3 s. NaN counts as 0 here, which matters because
    // one NaN added to the clock would stay in it for good.
    const Case cases[] = {
        {0.01f, 0.01f}, {0.f, 0.f}, {-1.f, 0.f}, {nan, 0.f}, {0.5f, 1.f / 3.f}, {inf, 1.f / 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        FrameLoop loop;
        // An ordinary frame first gives the clock a value to lose: a delta of -1 must leave it at
        // 0.1 s, not move it back. The frame still counts, even when no time passes.
        loop.step(0.1f);
        loop.step(c.dt);
        EXPECT_EQ(loop.deltaTime(), c.expected);
        EXPECT_EQ(loop.frameCount(), 2u);
        EXPECT_DOUBLE_EQ(loop.time(), double(0.1f) + double(c.expected));
    }
}

TEST(FrameLoop, RunsFixedStepsFromAccumulatedTime) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        std::vector<int> stepsPerFrame;  // empty: check the total only
        int totalSteps;
    };
    // Seven sixtieths make 0.1167 s, or five whole steps of 0.02 s. The sixth frame lands right on
    // 0.1 s and must yield its step despite rounding. In the long case 1 s is cut to 0.3333 s: 16
    // steps use 0.32 s and leave 0.0133 s; adding 0.005 s gives 0.0183 s, too little, and another
    // 0.005 s gives 0.0233 s, one more step.
    const Case cases[] = {
        {"sixtieths", std::vector<float>(7, kSixtieth), {0, 1, 1, 1, 1, 1, 0}, 5},
        {"one second of sixtieths", std::vector<float>(60, kSixtieth), {}, 50},
        {"fifty frames of 0.02", std::vector<float>(50, 0.02f), std::vector<int>(50, 1), 50},
        {"long frame clamped, remainder kept", {1.f, 0.005f, 0.005f}, {16, 0, 1}, 17},
        {"no time", {0.f, -1.f, std::numeric_limits<float>::quiet_NaN()}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepCounter s;
        std::vector<int> perFrame;
        for (float dt : c.frames) perFrame.push_back(s.stepFrame(dt));
        if (!c.stepsPerFrame.empty()) {
            EXPECT_EQ(perFrame, c.stepsPerFrame);
        }
        EXPECT_EQ(s.callbackSteps, c.totalSteps);
        EXPECT_EQ(s.hookSteps, c.totalSteps);
        EXPECT_FALSE(s.sawOtherDelta);
    }
}

TEST(FrameLoop, PauseResumeAndQuitNotifyThenCommit) {
    FrameLoop loop;
    Names log;
    int a = 0, b = 0;
    loop.addPauseListener(&a, [&](bool paused) { log.push_back(paused ? "a:pause" : "a:resume"); });
    loop.addPauseListener(&b, [&](bool paused) { log.push_back(paused ? "b:pause" : "b:resume"); });
    loop.addQuitListener(&a, [&] { log.push_back(loop.isQuitting() ? "a:quit" : "a:quit?"); });
    loop.setEndOfFrameHook([&] { log.push_back("commit"); });

    loop.pause();
    // The repeated pause and the repeated resume must be silent: the log holds one notification
    // per listener and one commit for either change.
    loop.pause();
    EXPECT_TRUE(loop.isPaused());
    loop.resume();
    loop.resume();
    EXPECT_FALSE(loop.isPaused());
    EXPECT_EQ(log, (Names{"a:pause", "b:pause", "commit", "a:resume", "b:resume", "commit"}));

    log.clear();
    // Quitting a running loop pauses it first, with the usual commit, then tells the quit
    // listeners and commits again, so that what they store is kept too. The entry "a:quit" without
    // a question mark shows that isQuitting() is already true inside the listener.
    loop.quit();
    EXPECT_EQ(log, (Names{"a:pause", "b:pause", "commit", "a:quit", "commit"}));
    EXPECT_TRUE(loop.isQuitting());

    // Quitting is final; a quit while already paused sends no second pause.
    log.clear();
    loop.resume();
    loop.quit();
    EXPECT_TRUE(loop.isPaused());
    EXPECT_TRUE(log.empty());

    // Needs a loop of its own, because the first one has quit and can no longer be resumed.
    FrameLoop pausedFirst;
    Names log2;
    pausedFirst.addPauseListener(nullptr, [&](bool) { log2.push_back("pause"); });
    pausedFirst.addQuitListener(nullptr, [&] { log2.push_back("quit"); });
    pausedFirst.pause();
    pausedFirst.quit();
    EXPECT_EQ(log2, (Names{"pause", "quit"}));
}

TEST(FrameLoop, PausedLoopDoesNotAdvance) {
    FrameLoop loop;
    int frames = 0, steps = 0, invokes = 0, ends = 0;
    Names taskLog;
    loop.addFrameCallback(0, nullptr, [&](float) { ++frames; });
    loop.addPhysicsCallback(0, nullptr, [&](float) { ++steps; });
    loop.invoke(nullptr, "x", 0.1f, [&] { ++invokes; });
    loop.start(nullptr, tickEveryFrame(loop, taskLog));
    loop.setEndOfFrameHook([&] { ++ends; });

    // 0.05 s gives two fixed steps of 0.02 s and leaves 0.01 s over. The deferred call, due at 0.1
    // s, is still half its delay away.
    loop.step(0.05f);
    loop.pause();
    // Read after pause(), which runs the end-of-frame hook once itself. From here on the ten
    // paused steps must not run it again.
    const int endsAtPause = ends;
    for (int i = 0; i < 10; ++i) loop.step(0.1f);
    EXPECT_EQ(loop.frameCount(), 1u);
    EXPECT_DOUBLE_EQ(loop.time(), double(0.05f));
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(invokes, 0);
    EXPECT_EQ(taskLog.size(), 1u);
    EXPECT_EQ(ends, endsAtPause);

    // The time spent paused does not count: the call is still 0.05 s away.
    loop.resume();
    // The clock goes from 0.05 to 0.09 s, just short of the due time; the next 0.01 s reaches it.
    loop.step(0.04f);
    EXPECT_EQ(invokes, 0);
    loop.step(0.01f);
    EXPECT_EQ(invokes, 1);
    EXPECT_EQ(frames, 3);
}

TEST(FrameLoop, CancelOwnerFromACallbackStopsEverythingOfThatOwner) {
    FrameLoop loop;
    int killer = 0, victim = 0;
    Names log;
    int guardsRun = 0;
    struct Guard {
        int* count;
        ~Guard() { ++*count; }
    };
    const auto victimTask = [](FrameLoop& l, Names& out, int& guards) -> Task {
        Guard g{&guards};
        for (;;) {
            co_await l.nextFrame();
            out.push_back("victim task");
        }
    };

    loop.addFrameCallback(0, &killer, [&](float) {
        log.push_back("killer");
        // The cancel comes in the frame callback phase of frame 2, after physics but before the
        // victim's own frame callback, its deferred call and its task. The call is due at 0.03 s
        // and the clock stands at 0.04 s, so without the cancel it would fire in this very frame.
        if (loop.frameCount() == 2) loop.cancelOwner(&victim);
    });
    loop.addFrameCallback(1, &victim, [&](float) { log.push_back("victim frame"); });
    loop.addPhysicsCallback(0, &victim, [&](float) { log.push_back("victim physics"); });
    loop.addPauseListener(&victim, [&](bool) { log.push_back("victim pause"); });
    loop.addQuitListener(&victim, [&] { log.push_back("victim quit"); });
    loop.invoke(&victim, "due in frame 2", 0.03f, [&] { log.push_back("victim invoke"); });
    loop.start(&victim, victimTask(loop, log, guardsRun));

    loop.step(0.02f);
    log.clear();
    loop.step(0.02f);
    loop.step(0.02f);
    // Quitting notifies pause and quit listeners, so it would expose any listener of the victim
    // that the cancel had left behind.
    loop.quit();
    // Frame 2 ran its physics step before the cancel; nothing of the victim after it.
    EXPECT_EQ(log, (Names{"victim physics", "killer", "killer"}));
    // The task was suspended inside its loop; destroying its frame runs Guard's destructor, and a
    // count of exactly 1 rules out a second destruction.
    EXPECT_EQ(guardsRun, 1);
    EXPECT_EQ(loop.taskCount(), 0u);
    EXPECT_FALSE(loop.isInvoking(&victim, "due in frame 2"));
}

TEST(FrameLoop, RemovesCallbacksByHandleAndByOwner) {
    FrameLoop loop;
    int owner = 0;
    Names log;
    const CallbackId frameId = loop.addFrameCallback(0, nullptr, [&](float) { log.push_back("frame"); });
    const CallbackId physicsId = loop.addPhysicsCallback(0, nullptr, [&](float) { log.push_back("physics"); });
    loop.addFrameCallback(1, &owner, [&](float) { log.push_back("owned frame"); });
    loop.addPauseListener(&owner, [&](bool) { log.push_back("owned pause"); });
    loop.addFrameCallback(2, nullptr, [&](float) { log.push_back("kept"); });

    // One call serves handles of both the frame and the physics list. Removing the same handle
    // again reports false and leaves the other entries alone.
    EXPECT_TRUE(loop.removeCallback(frameId));
    EXPECT_TRUE(loop.removeCallback(physicsId));
    EXPECT_FALSE(loop.removeCallback(frameId));
    // The two are the frame callback and the pause listener: removal by owner reaches across the
    // kinds of callback. "kept" has no owner and stays.
    EXPECT_EQ(loop.removeCallbacks(&owner), 2u);
    loop.step(0.02f);
    loop.pause();
    EXPECT_EQ(log, (Names{"kept"}));
}

TEST(FrameLoop, FailuresAreLoggedAndTheFrameGoesOn) {
    FrameLoop loop;
    Names messages;
    loop.setLogHook([&](std::string m) { messages.push_back(std::move(m)); });
    int after = 0, ends = 0;
    loop.addFrameCallback(0, nullptr, [](float) { throw std::runtime_error("bad controller"); });
    loop.addFrameCallback(1, nullptr, [&](float) { ++after; });
    // Calls step() from inside a frame. The loop refuses and logs it, which is why frameCount() is
    // 2 at the end and not higher.
    loop.addFrameCallback(2, nullptr, [&](float) { loop.step(1.f); });
    loop.invoke(nullptr, "spawnWave", 0.f, [] { throw std::logic_error("no wave"); });
    loop.setEndOfFrameHook([&] { ++ends; });

    loop.step(0.02f);
    loop.step(0.02f);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(loop.frameCount(), 2u);
    // Both frames log the throwing callback and the refused step, which makes four messages. The
    // deferred call adds the fifth in the first frame only, as it is used up even though it threw.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0], "frame callback threw: bad controller");
    EXPECT_NE(messages[1].find("inside a frame"), std::string::npos);
    EXPECT_EQ(messages[2], "deferred call 'spawnWave' threw: no wave");
}
