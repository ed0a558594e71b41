#include "platform/loop/TaskRunner.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace pel {

namespace {

std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return std::string("task threw: ") + e.what();
    } catch (...) {
        return "task threw a non-standard exception";
    }
}

}  // namespace

TaskRunner::TaskRunner(const LoopClock& clock, std::function<void(std::string)> report)
    : clock_(clock), report_(std::move(report)) {}

TaskRunner::~TaskRunner() { clear(); }

void TaskRunner::start(Owner owner, Task task) {
    Handle h = task.release();
    if (!h) return;
    if (closing_) {
        h.destroy();
        return;
    }
    h.promise().owner_ = owner;
    Scope scope(*this);
    // Listed before it runs, so a cancelOwner from its own first steps finds it.
    tasks_.push_back(h);
    resumeAt(tasks_.size() - 1);
}

bool TaskRunner::isReady(const Task::promise_type& p) const {
    using Wait = Task::promise_type::Wait;
    switch (p.wait_) {
    case Wait::Frame: return clock_.frameCount() > p.wakeFrame_;
    case Wait::Time: return LoopClock::reached(clock_.time(), p.wakeTimeSeconds_);
    case Wait::Signal: return p.signalled_;
    case Wait::None: break;  // suspended on a foreign awaitable: only cancelling ends it
    }
    return false;
}

void TaskRunner::resumeReady() {
    if (tasks_.empty()) return;
    Scope scope(*this);
    // Tasks started meanwhile are appended past n and wait for the next frame.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Handle h = tasks_[i];
        if (!h || h.promise().running_) continue;
        if (!h.promise().owner_.live()) {
            destroyAt(i);
        } else if (isReady(h.promise())) {
            resumeAt(i);
        }
    }
}

void TaskRunner::resumeAt(std::size_t slot) {
    Handle h = tasks_[slot];  // not const: an older library's resume() and destroy() are not
    auto& p = h.promise();
    p.wait_ = Task::promise_type::Wait::None;
    p.running_ = true;
    h.resume();  // exceptions end up in the promise, not here
    p.running_ = false;
    if (h.done() || p.cancelled_) destroyAt(slot);
}

void TaskRunner::destroyAt(std::size_t slot) {
    Handle h = tasks_[slot];  // not const: an older library's resume() and destroy() are not
    tasks_[slot] = {};
    dirty_ = true;
    std::exception_ptr error = h.done() ? h.promise().error_ : nullptr;
    // Destructors in the frame may call back into the runner; the slot is already gone.
    h.destroy();
    if (error && report_) report_(describe(error));
}

std::size_t TaskRunner::cancelOwner(Owner owner) {
    if (tasks_.empty()) return 0;
    Scope scope(*this);
    std::size_t cancelled = 0;
    // Re-reads the size: a destructor in a freed task may start another for the same owner.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        const Handle h = tasks_[i];
        if (!h || !h.promise().owner_.matches(owner) || h.promise().cancelled_) continue;
        ++cancelled;
        if (h.promise().running_) {
            h.promise().cancelled_ = true;  // on the stack right now; freed at its next wait
        } else {
            destroyAt(i);
        }
    }
    return cancelled;
}

void TaskRunner::clear() {
    closing_ = true;
    {
        Scope scope(*this);
        for (std::size_t i = 0; i < tasks_.size(); ++i) {
            const Handle h = tasks_[i];
            if (!h) continue;
            if (h.promise().running_) {
                h.promise().cancelled_ = true;
            } else {
                destroyAt(i);
            }
        }
    }
    closing_ = false;
}

std::size_t TaskRunner::size() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](Handle h) { return h && !h.promise().cancelled_; }));
}

void TaskRunner::compact() {
    if (!dirty_) return;
    std::erase_if(tasks_, [](Handle h) { return !h; });
    dirty_ = false;
}

}  // namespace pel
