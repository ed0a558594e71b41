#pragma once
#include <cstdint>
#include <functional>

#include "platform/anim/Ease.h"

namespace pel {

class Animator;

// A copyable handle to one tween of an Animator. It names a pool slot and the slot's generation, so a
// handle outliving its tween (finished, killed, or its slot reused) is inert: isActive() is false and
// every other call does nothing. A default-constructed handle is inert too. Handles must not outlive
// the Animator that made them.
//
// Once a tween is placed in a Sequence, the sequence drives it: complete(), kill() and setDelay() on
// its handle do nothing (control the sequence instead); setEase() and onComplete() still apply.
class Tween {
public:
    Tween() = default;

    Tween setEase(Ease ease) const;
    // Seconds to wait before the tween begins; inside a sequence it offsets the tween within its slot,
    // so set it before placing the tween there. Ignored once the tween has begun.
    Tween setDelay(float delaySeconds) const;
    // Adds an action to run when the tween reaches its end (actions run in the order added).
    Tween onComplete(std::function<void()> action) const;

    bool isActive() const;
    // Jumps to the end values, runs the completion actions and retires the tween.
    void complete() const;
    // Stops the tween where it is; no completion action runs.
    void kill() const;

    bool operator==(const Tween&) const = default;

private:
    friend class Animator;
    Tween(Animator* animator, std::uint32_t index, std::uint32_t generation)
        : animator_(animator), index_(index), generation_(generation) {}

    Animator* animator_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace pel
