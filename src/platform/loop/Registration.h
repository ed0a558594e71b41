#pragma once
#include <cstdint>
#include <utility>

namespace pel {

class FrameLoop;

// Identifies one registration with the loop; 0 is never handed out.
using CallbackId = std::uint64_t;

// One callback or listener held with the frame loop for as long as this lives: destroying or
// resetting it removes the callback, assigning another one removes the old callback first. A
// component keeps its registrations as members, so setting it up twice never runs it twice a
// frame. Copying yields an empty one, so a cloned component starts with nothing of its
// source's and registers for itself when it is set up; the copy is explicit so that ownership
// never looks like it was handed over by a plain `=`.
//
// The loop must outlive every registration it handed out (the debug build checks it when the
// loop goes). A registration whose owner the scene cancelled holds a callback that is gone; it
// stays harmless to reset or destroy.
class Registration {
public:
    Registration() = default;
    ~Registration() { reset(); }

    Registration(Registration&& other) noexcept
        : loop_(std::exchange(other.loop_, nullptr)), id_(std::exchange(other.id_, 0)) {}
    Registration& operator=(Registration&& other) noexcept {
        if (this != &other) {
            reset();
            loop_ = std::exchange(other.loop_, nullptr);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    explicit Registration(const Registration&) noexcept {}
    Registration& operator=(const Registration&) = delete;

    // Removes the callback now; from inside a frame it does not run again, not even later in it.
    void reset() noexcept;
    // Whether this holds a registration.
    explicit operator bool() const { return loop_ != nullptr; }
    CallbackId id() const { return id_; }

private:
    friend class FrameLoop;
    Registration(FrameLoop& loop, CallbackId id);

    FrameLoop* loop_ = nullptr;
    CallbackId id_ = 0;
};

}  // namespace pel
