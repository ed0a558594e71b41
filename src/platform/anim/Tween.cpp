/*
 * Passes each call on a tween handle to the Animator that owns the tween's state. Setters return
 * the handle by value for chaining, and without an animator they change nothing, so a chain on a
 * default handle still runs through.
 */
#include "platform/anim/Tween.h"

#include <utility>

#include "platform/anim/Animator.h"

namespace pel {

Tween Tween::setEase(Ease ease) const {
    if (animator_) animator_->tweenSetEase(index_, generation_, ease);
    return *this;
}

Tween Tween::setDelay(float delaySeconds) const {
    if (animator_) animator_->tweenSetDelay(index_, generation_, delaySeconds);
    return *this;
}

Tween Tween::onComplete(std::function<void()> action) const {
    if (animator_) animator_->tweenOnComplete(index_, generation_, std::move(action));
    return *this;
}

bool Tween::isActive() const { return animator_ && animator_->tweenLive(index_, generation_); }

void Tween::complete() const {
    if (animator_) animator_->tweenComplete(index_, generation_);
}

void Tween::kill() const {
    if (animator_) animator_->tweenKill(index_, generation_);
}

}  // namespace pel
