#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/loop/LoopClock.h"
#include "platform/loop/Task.h"

namespace pel {

// Owns the started tasks and resumes those whose wait is over, once per frame.
class TaskRunner {
public:
    using Handle = Task::Handle;

    // co_await: resumes in the tasks phase of the next frame.
    class NextFrame {
    public:
        explicit NextFrame(const LoopClock& clock) : clock_(&clock) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const { h.promise().waitForFrameAfter(clock_->frameCount()); }
        void await_resume() const noexcept {}

    private:
        const LoopClock* clock_;
    };

    // co_await: resumes in the tasks phase of the first frame whose time reaches the time of
    // the co_await plus the delay.
    class Delay {
    public:
        Delay(const LoopClock& clock, float seconds) : clock_(&clock), seconds_(seconds > 0.f ? seconds : 0.f) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const { h.promise().waitUntil(clock_->time() + seconds_); }
        void await_resume() const noexcept {}

    private:
        const LoopClock* clock_;
        float seconds_;
    };

    TaskRunner(const LoopClock& clock, std::function<void(std::string)> report);
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    // Runs the task at once up to its first wait; it belongs to owner from then on.
    void start(Owner owner, Task task);
    // Resumes every task that was waiting when the call began and whose wait is over; frees, unrun,
    // those whose owner was freed.
    void resumeReady();
    // Frees owner's tasks at their waits; one that is running right now goes at its next wait.
    std::size_t cancelOwner(Owner owner);
    // Frees every task; tasks their destructors start are dropped unrun.
    void clear();

    std::size_t size() const;

private:
    struct Scope {
        explicit Scope(TaskRunner& r) : runner(r) { ++runner.depth_; }
        ~Scope() {
            if (--runner.depth_ == 0) runner.compact();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        TaskRunner& runner;
    };

    bool isReady(const Task::promise_type& p) const;
    void resumeAt(std::size_t slot);
    void destroyAt(std::size_t slot);
    void compact();

    const LoopClock& clock_;
    std::function<void(std::string)> report_;
    // Slots are nulled, never erased, while anything runs so indices stay put.
    std::vector<Handle> tasks_;
    int depth_ = 0;
    bool dirty_ = false;
    bool closing_ = false;
};

}  // namespace pel
