#pragma once
#include <cstdint>
#include <functional>

#include "platform/anim/Tween.h"
#include "platform/loop/Owner.h"

namespace pel {

class Animator;

// A copyable handle to a timeline of tweens, intervals and callbacks run by an Animator. Like Tween it
// carries a generation, so a handle to a finished or killed sequence is inert.
//
// Placement: append() puts an item at the current end of the timeline; join() at the start of the
// most recently appended or joined item (an interval or callback counts; insert() does not move that
// anchor); insert() at an absolute time. A tween's slot is its delay plus its duration. A tween
// already placed in a sequence, one of another animator, or a stale handle is ignored; placing a tween
// into a finished or killed sequence kills the tween rather than letting it run unsupervised.
class Sequence {
public:
    Sequence() = default;

    Sequence append(Tween tween) const;
    Sequence join(Tween tween) const;
    Sequence insert(float atSeconds, Tween tween) const;
    Sequence appendInterval(float seconds) const;
    Sequence appendCallback(std::function<void()> callback) const;

    Sequence setDelay(float delaySeconds) const;
    // The key completeAll/killAll/isTweening match this sequence by; none by default.
    Sequence setTarget(Owner target) const;
    Sequence onComplete(std::function<void()> action) const;

    bool isActive() const;
    // Runs every remaining item to its end in time order (actions and callbacks included), then the
    // sequence's own completion actions.
    void complete() const;
    // Stops everything where it is; no action or callback runs.
    void kill() const;
    // Length of the timeline placed so far, without the sequence's own delay; 0 for an inert handle.
    float duration() const;

    bool operator==(const Sequence&) const = default;

private:
    friend class Animator;
    Sequence(Animator* animator, std::uint32_t index, std::uint32_t generation)
        : animator_(animator), index_(index), generation_(generation) {}

    Animator* animator_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace pel
