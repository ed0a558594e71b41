/*
 * Drives one frame of game work per step() call and keeps the callbacks, deferred calls and tasks
 * that run in it. A step advances the clock first, and the later phases all work from that one
 * clamped delta and time. Registering under a non-null owner also notes its address in owners_,
 * which lets cancelOwner() skip owners that never registered. Callbacks, hooks and deferred calls
 * go through guarded(), while exceptions from tasks come back through the function given to
 * tasks_; both end in report(). Pausing blocks later steps, and quitting makes the pause
 * permanent.
 */
#include "platform/loop/FrameLoop.h"

#include "platform/base/Checks.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace pel {

namespace {

// Builds text such as "deferred call 'blink' threw: bad index"; with an empty name the quoted part
// is left out.
std::string describeFailure(std::string_view where, std::string_view name, std::string_view what) {
    std::string out(where);
    if (!name.empty()) {
        out += " '";
        out += name;
        out += '\'';
    }
    out += " threw: ";
    out += what;
    return out;
}

}  // namespace

// The lambda goes through report() on each call, so a log hook set later also receives task
// failures.
FrameLoop::FrameLoop() : tasks_(clock_, [this](std::string message) { report(std::move(message)); }) {}

FrameLoop::~FrameLoop() {
    PEL_ASSERT(registrations_ == 0, "a scoped registration outlives its frame loop; it would remove from freed memory");
    // Done here while every member is still alive: owners_ is declared after tasks_ and so
    // destroyed before it, yet a freed task's destructor may call start() or invoke(), which write
    // to owners_.
    tasks_.clear();
}

template <class F>
void FrameLoop::guarded(std::string_view where, F&& f, std::string_view name) {
    try {
        f();
    } catch (const std::exception& e) {
        report(describeFailure(where, name, e.what()));
    } catch (...) {
        report(describeFailure(where, name, "a non-standard exception"));
    }
}

void FrameLoop::report(std::string message) {
    if (logHook_) {
        logHook_(std::move(message));
    } else {
        std::fprintf(stderr, "[loop] %s\n", message.c_str());
    }
}

void FrameLoop::step(float dtSeconds) {
    // Read only on entry, so a callback that pauses mid-frame still gets the remaining phases of
    // that frame.
    if (paused_) return;
    if (stepping_) {
        report("step() called from inside a frame; ignored");
        return;
    }
    stepping_ = true;
    // Clears the flag however step() is left, even by an exception out of the log hook; a flag
    // left set would make every later step be refused.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{stepping_};

    clock_.advance(dtSeconds);
    // The clamped value, not the argument: a 0.5 s frame gives callbacks and physics 1/3 s.
    const float dt = clock_.deltaTime();

    runPhysics(dt);
    frameCallbacks_.forEach([&](auto& fn) { guarded("frame callback", [&] { fn(dt); }); });
    scheduler_.runDue(clock_.time(), [&](const std::string& name, auto& fn) { guarded("deferred call", fn, name); });
    // Needs no guarded(), since a coroutine's exception is stored in its promise. A task that
    // awaited nextFrame() during frame 7 is skipped here until the count reaches 8.
    tasks_.resumeReady();
    if (animationHook_) guarded("animation hook", [&] { animationHook_(dt); });
    if (destructionHook_) guarded("destruction hook", destructionHook_);
    if (drawHook_) guarded("draw hook", drawHook_);
    runEndOfFrame();
}

void FrameLoop::runPhysics(float dtSeconds) {
    constexpr double kStep = kFixedDeltaSeconds;  // the float value exactly, as callbacks see it
    // The remainder carries over between frames: 0.05 s runs two steps and leaves about 0.01, so
    // another 0.05 s makes 0.06 and runs three.
    accumulatorSeconds_ += dtSeconds;
    while (LoopClock::reached(accumulatorSeconds_, kStep)) {
        // May dip a hair below zero through the tolerance; the next frame makes up for it.
        accumulatorSeconds_ -= kStep;
        physicsCallbacks_.forEach([&](auto& fn) { guarded("physics callback", [&] { fn(kFixedDeltaSeconds); }); });
        if (physicsHook_) guarded("physics hook", [&] { physicsHook_(kFixedDeltaSeconds); });
    }
}

void FrameLoop::runEndOfFrame() {
    if (endOfFrameHook_) guarded("end-of-frame hook", endOfFrameHook_);
}

CallbackId FrameLoop::addFrameCallback(int order, Owner owner, std::function<void(float)> fn) {
    // One counter serves all four lists, so an id is found in at most one of them and
    // removeCallback() can stop at the first hit.
    const CallbackId id = nextId_++;
    if (!owner.isNull()) owners_.insert(owner.address());
    frameCallbacks_.add(id, order, owner, std::move(fn));
    return id;
}

CallbackId FrameLoop::addPhysicsCallback(int order, Owner owner, std::function<void(float)> fn) {
    const CallbackId id = nextId_++;
    if (!owner.isNull()) owners_.insert(owner.address());
    physicsCallbacks_.add(id, order, owner, std::move(fn));
    return id;
}

CallbackId FrameLoop::addPauseListener(Owner owner, std::function<void(bool)> fn) {
    const CallbackId id = nextId_++;
    if (!owner.isNull()) owners_.insert(owner.address());
    pauseListeners_.add(id, 0, owner, std::move(fn));
    return id;
}

CallbackId FrameLoop::addQuitListener(Owner owner, std::function<void()> fn) {
    const CallbackId id = nextId_++;
    if (!owner.isNull()) owners_.insert(owner.address());
    quitListeners_.add(id, 0, owner, std::move(fn));
    return id;
}

bool FrameLoop::removeCallback(CallbackId id) {
    return frameCallbacks_.remove(id) || physicsCallbacks_.remove(id) || pauseListeners_.remove(id) ||
           quitListeners_.remove(id);
}

Registration FrameLoop::onFrame(int order, Owner owner, std::function<void(float)> fn) {
    PEL_ASSERT(fn, "a frame callback needs a function");
    return Registration(*this, addFrameCallback(order, owner, std::move(fn)));
}

Registration FrameLoop::onPhysicsStep(int order, Owner owner, std::function<void(float)> fn) {
    PEL_ASSERT(fn, "a physics callback needs a function");
    return Registration(*this, addPhysicsCallback(order, owner, std::move(fn)));
}

Registration FrameLoop::onPause(Owner owner, std::function<void(bool)> fn) {
    PEL_ASSERT(fn, "a pause listener needs a function");
    return Registration(*this, addPauseListener(owner, std::move(fn)));
}

Registration FrameLoop::onQuit(Owner owner, std::function<void()> fn) {
    PEL_ASSERT(fn, "a quit listener needs a function");
    return Registration(*this, addQuitListener(owner, std::move(fn)));
}

Registration::Registration(FrameLoop& loop, CallbackId id) : loop_(&loop), id_(id) { ++loop.registrations_; }

// Clearing loop_ at the end makes a second call return at once, so an explicit reset followed by
// the destructor lowers the count only once.
void Registration::reset() noexcept {
    if (!loop_) return;
    PEL_ASSERT(loop_->registrations_ > 0, "a scoped registration was reset twice or its loop is gone");
    --loop_->registrations_;
    // Already gone when the scene cancelled the owner; removing again finds nothing.
    loop_->removeCallback(id_);
    loop_ = nullptr;
    id_ = 0;
}

std::size_t FrameLoop::removeCallbacks(Owner owner) {
    // Adds up all four lists instead of stopping at a hit, because one owner can be in several.
    return frameCallbacks_.removeOwner(owner) + physicsCallbacks_.removeOwner(owner) +
           pauseListeners_.removeOwner(owner) + quitListeners_.removeOwner(owner);
}

void FrameLoop::cancelOwner(Owner owner) {
    // Erased before the drops, so whatever a freed task's destructor registers under this address
    // is noted afresh and a later cancel still finds it.
    if (owner.isNull() || !owners_.erase(owner.address())) return;
    removeCallbacks(owner);
    scheduler_.cancelOwner(owner);
    tasks_.cancelOwner(owner);
}

void FrameLoop::invoke(Owner owner, std::string name, float delaySeconds, std::function<void()> fn) {
    // The comparison is false for NaN too, which gives 0. The due time is absolute on the loop
    // clock, so time spent paused does not count towards the delay.
    const double delay = delaySeconds > 0.f ? delaySeconds : 0.0;
    if (!owner.isNull()) owners_.insert(owner.address());
    scheduler_.add(owner, std::move(name), clock_.time() + delay, std::move(fn));
}

std::size_t FrameLoop::cancelInvoke(Owner owner, std::string_view name) { return scheduler_.cancel(owner, name); }

std::size_t FrameLoop::cancelInvoke(Owner owner) { return scheduler_.cancelOwner(owner); }

bool FrameLoop::isInvoking(Owner owner, std::string_view name) const { return scheduler_.isPending(owner, name); }

void FrameLoop::start(Owner owner, Task task) {
    // Must come before the task starts: its first steps run inside tasks_.start() and may call
    // cancelOwner(), which returns early for an address not noted here.
    if (!owner.isNull()) owners_.insert(owner.address());
    tasks_.start(owner, std::move(task));
}

void FrameLoop::pause() {
    if (paused_) return;
    // Set before the listeners run, so they see isPaused() as true and a nested pause() does
    // nothing.
    paused_ = true;
    pauseListeners_.forEach([&](auto& fn) { guarded("pause listener", [&] { fn(true); }); });
    runEndOfFrame();
}

void FrameLoop::resume() {
    if (!paused_ || quitting_) return;
    paused_ = false;
    pauseListeners_.forEach([&](auto& fn) { guarded("pause listener", [&] { fn(false); }); });
    runEndOfFrame();
}

void FrameLoop::quit() {
    if (quitting_) return;
    // Set before pause(), so a listener that calls resume() is ignored. If the loop was already
    // paused, pause() returns early and the end-of-frame hook runs once here instead of twice.
    quitting_ = true;
    pause();
    quitListeners_.forEach([&](auto& fn) { guarded("quit listener", fn); });
    runEndOfFrame();
}

}  // namespace pel
