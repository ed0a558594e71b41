/*
 * Checks how coroutine tasks run on a FrameLoop: when they resume, and how they end by returning,
 * throwing, being cancelled or losing their loop. The small coroutines log a word with the frame
 * number, or hold a Guard, so a test can compare exact resume frames and count freed coroutine
 * frames. Tests hand a task to start, advance time with step(0.02f), then read the log, the guard
 * count and taskCount. The coroutines keep references to the loop, logs and counters, so those
 * must outlive the tasks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/loop/Completion.h"
#include "platform/loop/FrameLoop.h"

using namespace pel;

namespace {

using Names = std::vector<std::string>;

// Counts destructions through a pointer, so a local Guard reveals when its coroutine frame is
// unwound or destroyed, even if the body never resumes. The counter must outlive the frame.
struct Guard {
    int* count;
    ~Guard() { ++*count; }
};

std::string at(const std::string& what, const FrameLoop& loop) {
    return std::string(what) + "@" + std::to_string(loop.frameCount());
}

// Passes through each kind of timed wait and logs after each one, so the log gives the frame on
// which every wait ended.
Task waitsFramesAndSeconds(FrameLoop& loop, Names& log) {
    log.push_back(at("start", loop));
    co_await loop.nextFrame();
    log.push_back(at("frame", loop));
    co_await loop.nextFrame();
    log.push_back(at("frame", loop));
    co_await loop.seconds(0.1f);
    log.push_back(at("seconds", loop));
    co_await loop.seconds(0.f);  // already in the tasks phase: next frame, not again now
    log.push_back(at("zero", loop));
}

Task awaitsZeroSecondsAndNextFrame(FrameLoop& loop, Names& log) {
    co_await loop.seconds(0.f);
    log.push_back(at("zero", loop));
    co_await loop.nextFrame();
    log.push_back(at("frame", loop));
}

// Takes the completion by value, so the coroutine frame holds its own handle. The caller's handle
// still reaches the waiter: completing it in the test resumes this body with the value.
Task awaitsCompletion(Completion<std::string> c, FrameLoop& loop, Names& log) {
    const std::string value = co_await c;
    log.push_back(at(value, loop));
}

enum class WaitKind { Frame, Seconds, Completion };

// Suspends in exactly one kind of wait. resumed turns true only if that wait really ends, while
// guards rises whenever the frame goes away, so together they tell being freed from being resumed.
Task waitsThenRecords(FrameLoop& loop, WaitKind kind, Completion<int> c, int& guards, bool& resumed) {
    Guard g{&guards};
    switch (kind) {
    case WaitKind::Frame: co_await loop.nextFrame(); break;
    case WaitKind::Seconds: co_await loop.seconds(0.5f); break;
    case WaitKind::Completion: co_await c; break;
    }
    resumed = true;
}

Task cancelsItsOwnOwner(FrameLoop& loop, const void* self, Names& log, int& guards) {
    Guard g{&guards};
    co_await loop.nextFrame();
    // Cancels the task that is running this very line. The body carries on to its next co_await
    // and is dropped there, so the second log line must not appear.
    loop.cancelOwner(self);
    log.push_back("still running");
    co_await loop.nextFrame();
    log.push_back("resumed after cancel");
}

// With beforeFirstWait the exception is raised while start is still running the body; otherwise it
// is raised inside a later step.
Task throwsAfterAFrame(FrameLoop& loop, bool beforeFirstWait) {
    if (beforeFirstWait) throw std::runtime_error("early");
    co_await loop.nextFrame();
    throw std::runtime_error("late");
}

Task holdsGuard(FrameLoop& loop, int& guards) {
    Guard g{&guards};
    // Far longer than the tests run, so the task is still suspended when its loop is destroyed.
    co_await loop.seconds(100.f);
}

// The shared_ptr parameter lives in the coroutine frame, so its use count shows whether the frame
// exists, and ran shows whether the body was entered.
Task holdsShared([[maybe_unused]] std::shared_ptr<int> held, bool& ran) {
    ran = true;
    co_return;
}

}  // namespace

TEST(Task, RunsToFirstWaitThenResumesOnFramesAndSeconds) {
    FrameLoop loop;
    Names log;
    loop.start(nullptr, waitsFramesAndSeconds(loop, log));
    EXPECT_EQ(log, (Names{"start@0"}));
    for (int i = 0; i < 10; ++i) loop.step(0.02f);
    // Frame 2 is at 0.04 s; 0.14 s is frame 7 despite the float shortfall.
    EXPECT_EQ(log, (Names{"start@0", "frame@1", "frame@2", "seconds@7", "zero@8"}));
    EXPECT_EQ(loop.taskCount(), 0u);
}

TEST(Task, StartedInsideAFrameWaitsFromThatFrame) {
    FrameLoop loop;
    Names log;
    loop.addFrameCallback(0, nullptr, [&](float) {
        // The callback starts the task within frame 2, and zero seconds is already due in that
        // frame's tasks phase, giving zero@2. The nextFrame wait that follows then ends on frame
        // 3.
        if (loop.frameCount() == 2) loop.start(nullptr, awaitsZeroSecondsAndNextFrame(loop, log));
    });
    for (int i = 0; i < 4; ++i) loop.step(0.02f);
    EXPECT_EQ(log, (Names{"zero@2", "frame@3"}));
}

TEST(Completion, CompletedLaterResumesWaitersInTheNextTasksPhase) {
    FrameLoop loop;
    Names log;
    Completion<std::string> response;
    loop.start(nullptr, awaitsCompletion(response, loop, log));
    loop.start(nullptr, awaitsCompletion(response, loop, log));
    // Starts as true so that the check below fails if the callback never gets to run.
    bool resumedInsideComplete = true;
    loop.addFrameCallback(0, nullptr, [&](float) {
        if (loop.frameCount() != 3) return;
        EXPECT_TRUE(response.complete("ok"));
        // Read straight after complete: a non-empty log here would mean that the waiters ran
        // inside the call.
        resumedInsideComplete = !log.empty();
    });
    for (int i = 0; i < 5; ++i) loop.step(0.02f);
    EXPECT_FALSE(resumedInsideComplete);
    EXPECT_EQ(log, (Names{"ok@3", "ok@3"}));
    // A completion takes one value only, so a second complete is refused and reports false.
    EXPECT_FALSE(response.complete("again"));
    EXPECT_EQ(loop.taskCount(), 0u);
}

TEST(Completion, AlreadyCompleteResumesWithoutSuspending) {
    FrameLoop loop;
    Names log;
    Completion<std::string> done;
    EXPECT_TRUE(done.complete("ready"));
    EXPECT_TRUE(done.isComplete());
    loop.start(nullptr, awaitsCompletion(done, loop, log));
    EXPECT_EQ(log, (Names{"ready@0"}));
    EXPECT_EQ(loop.taskCount(), 0u);
}

TEST(Task, CancelledOwnerFreesTaskAtItsWaitWithoutResuming) {
    struct Case {
        const char* name;
        WaitKind kind;
        // Steps taken while the wait must still be pending. A next-frame wait allows none, and
        // five steps make 0.1 s, well short of the 0.5 s wait.
        int framesWaited;
    };
    const Case cases[] = {
        {"next frame", WaitKind::Frame, 0},
        {"seconds", WaitKind::Seconds, 5},
        {"completion", WaitKind::Completion, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop loop;
        int owner = 0, guards = 0;
        bool resumed = false;
        Completion<int> result;
        loop.step(0.02f);
        loop.start(&owner, waitsThenRecords(loop, c.kind, result, guards, resumed));
        for (int i = 0; i < c.framesWaited; ++i) loop.step(0.02f);
        EXPECT_EQ(guards, 0);
        EXPECT_EQ(loop.taskCount(), 1u);
        loop.cancelOwner(&owner);
        EXPECT_EQ(guards, 1);
        EXPECT_EQ(loop.taskCount(), 0u);
        // The producer finishing after the waiter went away must be harmless.
        EXPECT_TRUE(result.complete(1));
        // Forty steps add 0.8 s, which passes the 0.5 s deadline, so a timer entry left behind
        // would have fired by now.
        for (int i = 0; i < 40; ++i) loop.step(0.02f);
        EXPECT_FALSE(resumed);
    }
}

TEST(Task, CancellingItsOwnOwnerEndsTheTaskAtItsNextWait) {
    FrameLoop loop;
    Names log;
    int self = 0, guards = 0;
    // The address of self serves as the owner key and is also passed to the body, which uses it to
    // cancel itself.
    loop.start(&self, cancelsItsOwnOwner(loop, &self, log, guards));
    // One step does it all: the body resumes, cancels its owner, logs, and is freed on reaching
    // its second wait.
    loop.step(0.02f);
    EXPECT_EQ(guards, 1);
    EXPECT_EQ(loop.taskCount(), 0u);
    loop.step(0.02f);
    EXPECT_EQ(log, (Names{"still running"}));
}

TEST(Task, ExceptionIsLoggedAndEndsOnlyThatTask) {
    FrameLoop loop;
    Names messages;
    Names log;
    // Captures what the loop logs, so an exception caught from a task can be compared as text.
    loop.setLogHook([&](std::string m) { messages.push_back(std::move(m)); });
    loop.start(nullptr, throwsAfterAFrame(loop, true));
    EXPECT_EQ(messages, (Names{"task threw: early"}));
    loop.start(nullptr, throwsAfterAFrame(loop, false));
    loop.start(nullptr, waitsFramesAndSeconds(loop, log));
    EXPECT_EQ(loop.taskCount(), 2u);
    for (int i = 0; i < 3; ++i) loop.step(0.02f);
    EXPECT_EQ(messages, (Names{"task threw: early", "task threw: late"}));
    EXPECT_EQ(loop.taskCount(), 1u);
    // The neighbour task logged start and two frames; its 0.1 s wait is still running, so it is
    // the one task left.
    EXPECT_EQ(log.size(), 3u);
}

TEST(Task, LoopDestroyedWithSuspendedTasksFreesThem) {
    int guards = 0;
    // Declared outside the inner block so that it outlives the loop and can be completed after its
    // waiter is gone.
    Completion<std::string> never;
    Names log;
    {
        FrameLoop loop;
        loop.start(nullptr, holdsGuard(loop, guards));
        loop.start(nullptr, holdsGuard(loop, guards));
        loop.start(nullptr, awaitsCompletion(never, loop, log));
        loop.step(0.02f);
        EXPECT_EQ(guards, 0);
    }
    EXPECT_EQ(guards, 2);
    EXPECT_TRUE(never.complete("late"));
    EXPECT_TRUE(log.empty());
}

TEST(Task, NeverStartedTaskIsFreedUnrun) {
    auto shared = std::make_shared<int>(0);
    bool ran = false;
    {
        // Calling the coroutine copies the pointer into its frame but runs none of the body, hence
        // a use count of 2 with ran still false. Dropping the Task frees the frame and brings the
        // count back to 1.
        Task t = holdsShared(shared, ran);
        EXPECT_TRUE(t.valid());
        EXPECT_EQ(shared.use_count(), 2);
    }
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_FALSE(ran);
}
