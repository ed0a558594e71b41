#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/PointerSet.h"

#include "platform/loop/CallbackList.h"
#include "platform/loop/LoopClock.h"
#include "platform/loop/Owner.h"
#include "platform/loop/Registration.h"
#include "platform/loop/Scheduler.h"
#include "platform/loop/Task.h"
#include "platform/loop/TaskRunner.h"

namespace pel {

// The one main loop: the desktop shell or a test calls step() once per frame, and everything
// else in the game happens inside it, in this order:
//   clock; fixed physics steps (physics callbacks, then the physics hook, per step); frame
//   callbacks; due deferred calls; tasks whose wait is over; animation hook; destruction hook;
//   draw hook; end-of-frame hook.
// Exceptions thrown by callbacks, hooks, deferred calls and tasks are reported to the log hook
// and do not stop the frame.
class FrameLoop {
public:
    static constexpr float kFixedDeltaSeconds = 0.02f;

    FrameLoop();
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Does nothing while paused, or when called from inside a frame.
    void step(float dtSeconds);

    double time() const { return clock_.time(); }
    std::uint64_t frameCount() const { return clock_.frameCount(); }
    float deltaTime() const { return clock_.deltaTime(); }
    static constexpr float fixedDeltaTime() { return kFixedDeltaSeconds; }
    const LoopClock& clock() const { return clock_; }

    // Lower order first, equal orders in registration order. Added during a frame: runs from the
    // next one. Removed during a frame: never runs again, not even later in that frame.
    CallbackId addFrameCallback(int order, Owner owner, std::function<void(float)> fn);
    CallbackId addPhysicsCallback(int order, Owner owner, std::function<void(float)> fn);
    CallbackId addPauseListener(Owner owner, std::function<void(bool)> fn);
    CallbackId addQuitListener(Owner owner, std::function<void()> fn);
    // Any of the four kinds above.
    bool removeCallback(CallbackId id);
    std::size_t removeCallbacks(Owner owner);
    // Callbacks and listeners of all four kinds that are still registered.
    std::size_t callbackCount() const {
        return frameCallbacks_.size() + physicsCallbacks_.size() + pauseListeners_.size() + quitListeners_.size();
    }

    // The same four kinds, held for as long as the registration lives: what a component uses, so
    // that setting it up again replaces its callback instead of adding a second one.
    [[nodiscard]] Registration onFrame(int order, Owner owner, std::function<void(float)> fn);
    [[nodiscard]] Registration onPhysicsStep(int order, Owner owner, std::function<void(float)> fn);
    [[nodiscard]] Registration onPause(Owner owner, std::function<void(bool)> fn);
    [[nodiscard]] Registration onQuit(Owner owner, std::function<void()> fn);

    // Drops everything owner registered: callbacks, listeners, deferred calls and tasks. The
    // scene calls it for a destroyed node or component. A null owner is left alone, since it
    // stands for "owned by nobody" and cannot be destroyed. Registrations of a node or component
    // that was freed without this call still never run (see Owner).
    void cancelOwner(Owner owner);
    // False when `owner` certainly registered nothing (one bit test, for callers asking about many).
    bool mayOwn(Owner owner) const { return owners_.mayContain(owner.address()); }

    // Due at the first frame whose time reaches now + delaySeconds (negative or NaN: 0). One
    // made before the deferred phase of a frame with no delay fires in that phase; one made
    // inside it fires next frame.
    void invoke(Owner owner, std::string name, float delaySeconds, std::function<void()> fn);
    std::size_t cancelInvoke(Owner owner, std::string_view name);
    std::size_t cancelInvoke(Owner owner);
    bool isInvoking(Owner owner, std::string_view name) const;
    std::vector<Scheduler::PendingInvoke> pendingInvokes() const { return scheduler_.pending(); }

    // Runs the task at once up to its first co_await; it ends with owner's cancelOwner.
    void start(Owner owner, Task task);
    TaskRunner::NextFrame nextFrame() const { return TaskRunner::NextFrame(clock_); }
    TaskRunner::Delay seconds(float delaySeconds) const { return TaskRunner::Delay(clock_, delaySeconds); }
    std::size_t taskCount() const { return tasks_.size(); }

    // Each tells its listeners, then runs the end-of-frame hook so state is committed. Pausing
    // while paused and resuming while running do nothing; quit pauses first, and ends for good.
    void pause();
    void resume();
    void quit();
    bool isPaused() const { return paused_; }
    bool isQuitting() const { return quitting_; }

    // Hooks left empty are skipped.
    void setPhysicsHook(std::function<void(float)> hook) { physicsHook_ = std::move(hook); }
    void setAnimationHook(std::function<void(float)> hook) { animationHook_ = std::move(hook); }
    void setDestructionHook(std::function<void()> hook) { destructionHook_ = std::move(hook); }
    void setDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }
    void setEndOfFrameHook(std::function<void()> hook) { endOfFrameHook_ = std::move(hook); }
    // Without one, reports go to stderr.
    void setLogHook(std::function<void(std::string)> hook) { logHook_ = std::move(hook); }

private:
    friend class Registration;

    template <class F>
    void guarded(std::string_view where, F&& f, std::string_view name = {});
    void report(std::string message);
    void runPhysics(float dtSeconds);
    void runEndOfFrame();

    LoopClock clock_;
    double accumulatorSeconds_ = 0.0;
    CallbackId nextId_ = 1;
    CallbackList<float> frameCallbacks_;
    CallbackList<float> physicsCallbacks_;
    CallbackList<bool> pauseListeners_;
    CallbackList<> quitListeners_;
    Scheduler scheduler_;
    std::function<void(float)> physicsHook_;
    std::function<void(float)> animationHook_;
    std::function<void()> destructionHook_;
    std::function<void()> drawHook_;
    std::function<void()> endOfFrameHook_;
    std::function<void(std::string)> logHook_;
    // Last, so it goes first: freed tasks may still call back into the rest of the loop.
    TaskRunner tasks_;
    // Everyone who ever registered something and was not cancelled since: destroying the thousands
    // of nodes that never did costs one lookup each.
    PointerSet owners_;  // everything that ever registered and was not cancelled since
    std::size_t registrations_ = 0;  // scoped registrations handed out and not yet reset
    bool stepping_ = false;
    bool paused_ = false;
    bool quitting_ = false;
};

}  // namespace pel
