/*
 * Keeps tweens in a pool of slots and moves them forward once per update. The factory methods go
 * through makeTween, which fills a slot, counts its target and queues an entry in pending_; update
 * then takes queued entries into running_, advances them by the frame time and drops the dead
 * ones. A tween captures its start on the first step past its delay, follows its ease to the end,
 * then gives up its slot and runs its completion actions. Handles and entries name a slot by index
 * and generation, so a stale one finds nothing to act on.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/anim/TweenValues.h"
#include "platform/base/Checks.h"
#include "platform/base/Color.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/UiElement.h"

namespace pel {

// The stored address stays right because the deleted copy operations also rule out moving the
// animator.
Animator::Animator() : self_(std::make_shared<Animator*>(this)) {}

Animator::~Animator() = default;

void Animator::setCapacity(int tweens, int sequences) {
    // A negative count becomes 0 before the cast; cast directly, -1 would turn into a huge
    // unsigned size.
    const auto t = static_cast<std::size_t>(std::max(tweens, 0));
    const auto s = static_cast<std::size_t>(std::max(sequences, 0));
    tweens_.reserve(t);
    tweenExtras_.reserve(t);
    freeTweens_.reserve(t);
    sequences_.reserve(s);
    freeSequences_.reserve(s);
    running_.reserve(t + s);
    pending_.reserve(t + s);
    targetRefs_.reserve(t + s);
}

void Animator::update(float dtSeconds) {
    if (updating_) return;
    // Written as a negation so that NaN is caught along with negative times; a NaN added to a
    // clock would stay there and the tween would never reach its end.
    if (!(dtSeconds >= 0.f)) dtSeconds = 0.f;
    // Clears the flag on every way out, an exception from an action included; left set, it would
    // make all later updates return at once.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{updating_};
    updating_ = true;

    // Entries can die while they wait: the tween was killed, or placed in a sequence and so no
    // longer runs by itself.
    for (const RunEntry& e : pending_)
        if (entryLive(e)) running_.push_back(e);
    pending_.clear();

    // Anything created while this loop runs lands in pending_, so it waits for the next update.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RunEntry e = running_[i];
        if (e.isSequence)
            advanceSequence(e.index, e.generation, dtSeconds);
        else
            advanceTween(e.index, e.generation, dtSeconds);
    }
    // Dead entries are erased only after the loop, so positions do not shift during it, and the
    // survivors keep their creation order.
    std::erase_if(running_, [this](const RunEntry& e) { return !entryLive(e); });
}

// Goes straight to the release methods, so no completion action runs.
bool Animator::releaseIfLive(const RunEntry& e) {
    if (!entryLive(e)) return false;
    if (e.isSequence)
        releaseSequence(e.index);
    else
        releaseTween(e.index);
    return true;
}

void Animator::advanceTween(std::uint32_t index, std::uint32_t generation, float dtSeconds) {
    TweenSlot& s = tweens_[index];
    // An action run earlier in the same update may have killed this tween, let its slot be reused,
    // or placed it in a sequence, whose clock then drives it.
    if (!s.live || s.generation != generation || s.nested) return;
    if (!tweenExtras_[index].target.live()) {
        releaseTween(index);
        return;
    }
    s.clockSeconds += dtSeconds;
    if (stepTween(index, s, s.clockSeconds)) finishTween(index);
}

// Both stand-alone and nested tweens are stepped here, with t counted from the end of the delay.
// With a duration of 2 and t = 0.5 the ease receives 0.25. A zero duration goes to the end at t =
// 0, so the division below never sees a zero.
bool Animator::stepTween(std::uint32_t index, TweenSlot& s, float t) {
    if (t < 0.f) return false;
    if (!s.begun) beginTween(index);
    if (t >= s.durationSeconds) {
        applyEnd(index);
        return true;
    }
    applyProgress(index, s, easeValue(s.ease, t / s.durationSeconds));
    return false;
}

void Animator::beginTween(std::uint32_t index) {
    TweenSlot& s = tweens_[index];
    // Set once per run so that later steps do not capture the start again from a value the tween
    // has already changed.
    s.begun = true;
    tweenValueRow(s.kind).begin(s, tweenExtras_[index]);
}

void Animator::applyProgress(std::uint32_t index, const TweenSlot& s, float eased) {
    tweenValueRow(s.kind).progress(s, tweenExtras_[index], eased);
}

// Uses the row's own end accessor and passes no eased value, so the final value does not hang on
// what the ease returns at 1.
void Animator::applyEnd(std::uint32_t index) {
    const TweenSlot& s = tweens_[index];
    tweenValueRow(s.kind).end(s, tweenExtras_[index]);
}

Tween Animator::makeTween(TweenKind kind, void* object, Owner target, const glm::vec4& to, float durationSeconds) {
    std::uint32_t index;
    if (!freeTweens_.empty()) {
        index = freeTweens_.back();
        freeTweens_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(tweens_.size());
        // Both vectors grow together, since one index addresses a tween in each. Growth can move
        // the slots, so the reference below is taken afterwards.
        tweens_.emplace_back();
        tweenExtras_.emplace_back();
    }
    TweenSlot& s = tweens_[index];
    // The generation must survive the reset; otherwise handles to the slot's previous tween could
    // match the new one.
    const std::uint32_t generation = s.generation;
    s = TweenSlot{};
    s.generation = generation;
    s.kind = kind;
    s.object = object;
    s.to = to;
    s.durationSeconds = nonNegativeSeconds(durationSeconds);
    s.live = true;
    tweenExtras_[index].target = target;
    tweenExtras_[index].delaySeconds = 0.f;
    ++liveTweens_;
    addTargetRef(target.address());
    pending_.push_back(RunEntry{index, generation, false});
    return Tween(this, index, generation);
}

void Animator::releaseTween(std::uint32_t index) {
    TweenSlot& s = tweens_[index];
    // A second release would put the index on the free list twice, and two later tweens would
    // share one slot.
    PEL_ASSERT(s.live, "an animation slot released twice");
    TweenExtras& ex = tweenExtras_[index];
    // The key has to be read before target is cleared, to balance the addTargetRef made in
    // makeTween.
    dropTargetRef(ex.target.address());
    ex.target = nullptr;
    s.live = false;
    s.begun = false;
    s.nested = false;
    // Makes all existing handles and entries for this slot stale. Zero is skipped when the counter
    // wraps.
    if (++s.generation == 0) s.generation = 1;
    ex.actions.clear();
    ex.path.clear();
    ex.pathLengths.clear();
    freeTweens_.push_back(index);
    --liveTweens_;
}

void Animator::finishTween(std::uint32_t index) {
    // Retire first: an action that completes or kills this tween then finds nothing to do, and one
    // that creates a tween may reuse the slot without touching the actions running here.
    std::vector<std::function<void()>> actions = std::move(tweenExtras_[index].actions);
    releaseTween(index);
    for (auto& action : actions)
        if (action) action();
}

Tween Animator::moveTo(SceneNode& node, const Vec3& worldPosition, float durationSeconds) {
    return makeTween(TweenKind::Move, &node, &node, glm::vec4(worldPosition, 0.f), durationSeconds);
}

Tween Animator::moveLocalTo(SceneNode& node, const Vec3& localPosition, float durationSeconds) {
    return makeTween(TweenKind::MoveLocal, &node, &node, glm::vec4(localPosition, 0.f), durationSeconds);
}

Tween Animator::moveAxisTo(SceneNode& node, Axis axis, float worldValue, float durationSeconds) {
    Tween t = makeTween(TweenKind::MoveAxis, &node, &node, glm::vec4(worldValue, 0.f, 0.f, 0.f), durationSeconds);
    // Set after creation, which is early enough: the tween is only queued and has not captured or
    // applied anything yet.
    tweens_[t.index_].extra = static_cast<std::int8_t>(axis);
    return t;
}

Tween Animator::moveLocalAxisTo(SceneNode& node, Axis axis, float localValue, float durationSeconds) {
    Tween t = makeTween(TweenKind::MoveLocalAxis, &node, &node, glm::vec4(localValue, 0.f, 0.f, 0.f), durationSeconds);
    tweens_[t.index_].extra = static_cast<std::int8_t>(axis);
    return t;
}

Tween Animator::rotateTo(SceneNode& node, const Vec3& worldEulerDegrees, float durationSeconds, RotateMode mode) {
    // A full turn keeps the raw angles, because a quaternion cannot tell 370 degrees from 10.
    if (mode == RotateMode::FullTurn)
        return makeTween(TweenKind::RotateFull, &node, &node, glm::vec4(worldEulerDegrees, 0.f), durationSeconds);
    return makeTween(TweenKind::RotateFast, &node, &node, quatToVec(quatFromEuler(worldEulerDegrees)), durationSeconds);
}

Tween Animator::rotateLocalTo(SceneNode& node, const Vec3& localEulerDegrees, float durationSeconds, RotateMode mode) {
    if (mode == RotateMode::FullTurn)
        return makeTween(TweenKind::RotateLocalFull, &node, &node, glm::vec4(localEulerDegrees, 0.f), durationSeconds);
    return makeTween(TweenKind::RotateLocalFast, &node, &node, quatToVec(quatFromEuler(localEulerDegrees)),
                     durationSeconds);
}

Tween Animator::scaleTo(SceneNode& node, const Vec3& localScale, float durationSeconds) {
    return makeTween(TweenKind::Scale, &node, &node, glm::vec4(localScale, 0.f), durationSeconds);
}

Tween Animator::punchScale(SceneNode& node, const Vec3& punch, float durationSeconds, int vibrato, float elasticity) {
    Tween t = makeTween(TweenKind::Punch, &node, &node, glm::vec4(punch, 0.f), durationSeconds);
    TweenSlot& s = tweens_[t.index_];
    // The upper bound is also the largest value the int8_t field can hold.
    s.extra = static_cast<std::int8_t>(std::clamp(vibrato, 1, 127));
    // NaN is tested apart because std::clamp would pass it through, its comparisons all being
    // false.
    s.paramA = std::isnan(elasticity) ? 1.f : std::clamp(elasticity, 0.f, 1.f);
    return t;
}

Tween Animator::colorTo(UiElement& element, const Color& color, float durationSeconds) {
    return makeTween(TweenKind::UiColor, &element, &element.node(), colorToVec(color), durationSeconds);
}

Tween Animator::colorTo(MeshRenderer& renderer, int slot, const Color& color, float durationSeconds) {
    Tween t = makeTween(TweenKind::MaterialColor, &renderer, &renderer.node(), colorToVec(color), durationSeconds);
    // Stored as a float, which holds whole numbers exactly up to 2^24, whereas extra would stop at
    // 127.
    tweens_[t.index_].paramA = static_cast<float>(slot);
    return t;
}

Tween Animator::anchoredPositionTo(UiElement& element, const Vec2& anchoredPosition, float durationSeconds) {
    return makeTween(TweenKind::AnchoredPosition, &element, &element.node(),
                     glm::vec4(anchoredPosition.x, anchoredPosition.y, 0.f, 0.f), durationSeconds);
}

Tween Animator::fieldOfViewTo(Camera& camera, float degrees, float durationSeconds) {
    return makeTween(TweenKind::FieldOfView, &camera, &camera.node(), glm::vec4(degrees, 0.f, 0.f, 0.f),
                     durationSeconds);
}

Tween Animator::valueTo(float* value, float end, float durationSeconds, Owner target) {
    return makeTween(TweenKind::Value, value, target.isNull() ? Owner(static_cast<const void*>(value)) : target,
                     glm::vec4(end, 0.f, 0.f, 0.f), durationSeconds);
}

Tween Animator::pathTo(SceneNode& node, std::vector<BezierSegment> segments, float durationSeconds) {
    Tween t = makeTween(TweenKind::Path, &node, &node, glm::vec4(0.f), durationSeconds);
    tweenExtras_[t.index_].path = std::move(segments);
    return t;
}

Tween Animator::wait(Owner target, float durationSeconds) {
    return makeTween(TweenKind::Wait, nullptr, target, glm::vec4(0.f), durationSeconds);
}

void Animator::tweenSetEase(std::uint32_t index, std::uint32_t generation, Ease ease) {
    if (tweenLive(index, generation)) tweens_[index].ease = ease;
}

void Animator::tweenSetDelay(std::uint32_t index, std::uint32_t generation, float delaySeconds) {
    if (!tweenLive(index, generation)) return;
    TweenSlot& s = tweens_[index];
    // Once nested, the delay is already part of the sequence item's begin time; once begun, the
    // start value has been captured.
    if (s.nested || s.begun) return;
    float& delay = tweenExtras_[index].delaySeconds;
    const float next = nonNegativeSeconds(delaySeconds);
    // Shifts the clock by the difference, so time already waited still counts. With a delay of 0.5
    // and the clock at -0.3, a new delay of 0.4 gives -0.2: 0.2 seconds have passed and 0.2
    // remain.
    s.clockSeconds += delay - next;
    delay = next;
}

void Animator::tweenOnComplete(std::uint32_t index, std::uint32_t generation, std::function<void()> action) {
    if (tweenLive(index, generation) && action) tweenExtras_[index].actions.push_back(std::move(action));
}

void Animator::tweenComplete(std::uint32_t index, std::uint32_t generation) {
    // A nested tween can only be ended by its sequence, which counts its open items.
    if (!tweenLive(index, generation) || tweens_[index].nested) return;
    // Completing during the delay still captures the start first, since an end may depend on it: a
    // punch ends on its start scale.
    if (!tweens_[index].begun) beginTween(index);
    applyEnd(index);
    finishTween(index);
}

void Animator::tweenKill(std::uint32_t index, std::uint32_t generation) {
    if (!tweenLive(index, generation) || tweens_[index].nested) return;
    releaseTween(index);
}

}  // namespace pel
