#pragma once
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/loop/Task.h"

namespace pel {

// A one-shot result shared by whoever produces it and the tasks that wait for it. Copies share
// the same result. Main thread only: a service calls complete() when its answer arrives, and
// every waiting task resumes in the next tasks phase with a copy of the value.
template <class T>
class Completion {
    struct State;

public:
    Completion() : state_(std::make_shared<State>()) {}

    // False, and the value is dropped, when already complete.
    bool complete(T value) {
        State& s = *state_;
        if (s.value) return false;
        s.value.emplace(std::move(value));
        for (Task::promise_type* waiter : s.waiters) waiter->signal();
        s.waiters.clear();
        return true;
    }

    bool isComplete() const { return state_->value.has_value(); }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        // The frame of a cancelled task goes away with this still listed; unlist it.
        ~Awaiter() {
            if (waiter_ && !state_->value) std::erase(state_->waiters, waiter_);
        }

        bool await_ready() const noexcept { return state_->value.has_value(); }
        void await_suspend(Task::Handle h) {
            waiter_ = &h.promise();
            waiter_->waitForSignal();
            state_->waiters.push_back(waiter_);
        }
        T await_resume() const { return *state_->value; }

    private:
        std::shared_ptr<State> state_;
        Task::promise_type* waiter_ = nullptr;
    };

    Awaiter operator co_await() const { return Awaiter(state_); }

private:
    struct State {
        std::optional<T> value;
        std::vector<Task::promise_type*> waiters;
    };

    std::shared_ptr<State> state_;
};

}  // namespace pel
