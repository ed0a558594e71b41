#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/loop/Owner.h"

namespace pel {

class TaskRunner;

// Return type of a stepwise task: a coroutine that waits on the loop (nextFrame(), seconds())
// or on a Completion. Created suspended; FrameLoop::start() runs it to its first wait. A task
// never started is freed with its Task.
class [[nodiscard]] Task {
public:
    class promise_type {
    public:
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Stays suspended at the end so the runner sees done() and frees the frame itself.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error_ = std::current_exception(); }

        // Called by awaiters as the task suspends.
        void waitForFrameAfter(std::uint64_t frame) {
            wait_ = Wait::Frame;
            wakeFrame_ = frame;
        }
        void waitUntil(double timeSeconds) {
            wait_ = Wait::Time;
            wakeTimeSeconds_ = timeSeconds;
        }
        void waitForSignal() {
            wait_ = Wait::Signal;
            signalled_ = false;
        }
        // The awaited result is ready; resumed by the runner, never inside this call.
        void signal() { signalled_ = true; }

    private:
        friend class TaskRunner;
        enum class Wait : std::uint8_t { None, Frame, Time, Signal };

        Owner owner_;
        std::exception_ptr error_;
        double wakeTimeSeconds_ = 0.0;
        std::uint64_t wakeFrame_ = 0;
        Wait wait_ = Wait::None;
        bool signalled_ = false;
        bool running_ = false;
        bool cancelled_ = false;
    };

    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }

private:
    friend class TaskRunner;
    explicit Task(Handle h) : handle_(h) {}
    Handle release() { return std::exchange(handle_, {}); }
    void reset() {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

    Handle handle_;
};

}  // namespace pel
