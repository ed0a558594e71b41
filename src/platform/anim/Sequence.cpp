/*
 * Forwards each call on a sequence handle to the Animator, which holds the timeline itself. The
 * index and generation go along every time so the animator can tell a stale handle from a current
 * one; the only check made here is for a handle without an animator. The building calls return a
 * copy of the handle, so a chain keeps addressing the same sequence.
 */
#include "platform/anim/Sequence.h"

#include <utility>

#include "platform/anim/Animator.h"

namespace pel {

Sequence Sequence::append(Tween tween) const {
    if (animator_) animator_->sequencePlace(index_, generation_, tween, Animator::Placement::Append, 0.f);
    return *this;
}

// After appending tweens of 1 s and 2 s without delays, a joined tween starts at 1 s, beside the
// second one.
Sequence Sequence::join(Tween tween) const {
    if (animator_) animator_->sequencePlace(index_, generation_, tween, Animator::Placement::Join, 0.f);
    return *this;
}

Sequence Sequence::insert(float atSeconds, Tween tween) const {
    if (animator_) animator_->sequencePlace(index_, generation_, tween, Animator::Placement::Insert, atSeconds);
    return *this;
}

Sequence Sequence::appendInterval(float seconds) const {
    if (animator_) animator_->sequenceAppendInterval(index_, generation_, seconds);
    return *this;
}

// Taken by value and moved on, so a temporary lambda's captures are not copied again here.
Sequence Sequence::appendCallback(std::function<void()> callback) const {
    if (animator_) animator_->sequenceAppendCallback(index_, generation_, std::move(callback));
    return *this;
}

Sequence Sequence::setDelay(float delaySeconds) const {
    if (animator_) animator_->sequenceSetDelay(index_, generation_, delaySeconds);
    return *this;
}

Sequence Sequence::setTarget(Owner target) const {
    if (animator_) animator_->sequenceSetTarget(index_, generation_, target);
    return *this;
}

Sequence Sequence::onComplete(std::function<void()> action) const {
    if (animator_) animator_->sequenceOnComplete(index_, generation_, std::move(action));
    return *this;
}

bool Sequence::isActive() const { return animator_ && animator_->sequenceLive(index_, generation_); }

void Sequence::complete() const {
    if (animator_) animator_->sequenceComplete(index_, generation_);
}

void Sequence::kill() const {
    if (animator_) animator_->sequenceKill(index_, generation_);
}

float Sequence::duration() const { return animator_ ? animator_->sequenceDuration(index_, generation_) : 0.f; }

}  // namespace pel
