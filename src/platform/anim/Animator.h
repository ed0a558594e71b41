#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/anim/BezierSegment.h"
#include "platform/anim/Ease.h"
#include "platform/anim/Sequence.h"
#include "platform/base/PointerSet.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenSlot.h"
#include "platform/loop/Owner.h"
#include "platform/math/Math.h"

namespace pel {

class Camera;
class MeshRenderer;
class Scene;
class SceneNode;
class UiElement;
struct Color;

// Fast: the shortest way between the two orientations. FullTurn: the Euler angles (as read back, in
// [0, 360)) go literally to the given ones, so 0 -> 360 on y is a whole turn.
enum class RotateMode : std::uint8_t { Fast, FullTurn };
enum class Axis : std::uint8_t { X, Y, Z };

// Runs every tween and sequence of the game. Time moves only through update(); an animation created
// at any moment (including from a completion action during an update) first advances at the next
// update, and captures its start value only when it actually begins, after its delay.
//
// Every animation has a target key: the node for node animations, the owning node for component
// animations (components must be attached to a node), the given key for valueTo() and wait().
// An animation whose target node was freed stops without its actions at the next update, so a
// node made later in the same slot is never moved by it nor completes it.
//
// Completion actions may create, complete or kill any animation, the running one included; each
// action runs at most once. Calling update() from inside an action does nothing.
class Animator {
public:
    Animator();
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // Pre-sizes the pools; more animations than this still work, the pools grow.
    void setCapacity(int tweens, int sequences);
    void update(float dtSeconds);

    Tween moveTo(SceneNode& node, const Vec3& worldPosition, float durationSeconds);
    Tween moveLocalTo(SceneNode& node, const Vec3& localPosition, float durationSeconds);
    // Only `axis` moves; the other two keep whatever they are at each frame.
    Tween moveAxisTo(SceneNode& node, Axis axis, float worldValue, float durationSeconds);
    Tween moveLocalAxisTo(SceneNode& node, Axis axis, float localValue, float durationSeconds);
    Tween rotateTo(SceneNode& node, const Vec3& worldEulerDegrees, float durationSeconds,
                   RotateMode mode = RotateMode::Fast);
    Tween rotateLocalTo(SceneNode& node, const Vec3& localEulerDegrees, float durationSeconds,
                        RotateMode mode = RotateMode::Fast);
    Tween scaleTo(SceneNode& node, const Vec3& localScale, float durationSeconds);
    // Swings the local scale around its start: the first swing reaches start + punch, `vibrato` whole
    // oscillations (1..127) decay linearly, and each backward swing goes `elasticity` (0..1) as far past the
    // start as the forward one before it. Ends exactly on the start scale.
    Tween punchScale(SceneNode& node, const Vec3& punch, float durationSeconds, int vibrato = 10,
                     float elasticity = 1.f);
    Tween colorTo(UiElement& element, const Color& color, float durationSeconds);
    // Material `slot` of the renderer; a slot that does not exist is left alone.
    Tween colorTo(MeshRenderer& renderer, int slot, const Color& color, float durationSeconds);
    Tween anchoredPositionTo(UiElement& element, const Vec2& anchoredPosition, float durationSeconds);
    Tween fieldOfViewTo(Camera& camera, float degrees, float durationSeconds);
    // Any float; `target` is the key to find it by (nullptr: the address itself). The float must
    // outlive the tween, or be forgotten first.
    Tween valueTo(float* value, float end, float durationSeconds, Owner target);
    // The world position along cubic pieces from wherever the node is when the tween begins, at
    // constant speed along the path. Eases that overshoot stop at the path's ends.
    Tween pathTo(SceneNode& node, std::vector<BezierSegment> segments, float durationSeconds);
    // Changes nothing; only its completion actions matter.
    Tween wait(Owner target, float durationSeconds);

    Sequence sequence();

    // These act on stand-alone tweens with that target and on sequences whose key is that target,
    // in creation order, and return how many they acted on.
    int completeAll(Owner target);
    int killAll(Owner target);
    bool isTweening(Owner target) const;
    // Kills, without any action, every animation that would touch `target`, including whole sequences
    // holding a tween of it. For objects about to be freed; returns how many animations it stopped.
    int forget(Owner target);
    // forget() of each key in turn (keys of distinct addresses), in one pass over the running
    // animations: a subtree going away forgets hundreds of owners among a thousand animations.
    // `after(i)`, if given, runs once key i's animations are gone, for every key in order.
    int forgetEach(std::span<const Owner> keys, const std::function<void(std::size_t)>& after = {});
    // False when `target` certainly has no animation (one bit test, for callers asking about many).
    bool mayHaveTarget(Owner target) const { return targetFilter_.mayContain(target.address()); }
    // Forgets each node of `scene` as it is destroyed. Safe if this animator goes away first. A scene
    // being torn down reports nothing, so drop the animator (or its animations) before the scene.
    void forgetNodesDestroyedIn(Scene& scene);

    // Live tweens (those inside sequences included) and live sequences.
    int activeTweenCount() const { return liveTweens_; }
    int activeSequenceCount() const { return liveSequences_; }

private:
    friend class Tween;
    friend class Sequence;

    enum class ItemKind : std::uint8_t { Tween, Callback };
    struct SequenceItem {
        float beginSeconds = 0.f;  // a tween's slot start plus its delay; a callback's time
        float endSeconds = 0.f;
        std::uint32_t index = 0;  // tween slot, or entry of callbacks
        std::uint32_t generation = 0;
        ItemKind kind = ItemKind::Tween;
        bool done = false;
    };
    struct SequenceSlot {
        std::vector<SequenceItem> items;
        std::vector<std::function<void()>> callbacks;
        std::vector<std::function<void()>> actions;
        Owner target;
        float elapsedSeconds = 0.f;
        float delaySeconds = 0.f;
        float durationSeconds = 0.f;
        float joinAtSeconds = 0.f;
        int openItems = 0;
        std::uint32_t generation = 1;
        bool live = false;
    };

    enum class Placement : std::uint8_t { Append, Join, Insert };

    struct RunEntry {
        std::uint32_t index;
        std::uint32_t generation;
        bool isSequence;
    };

    // The frame, the tween pool and the tween handle (Animator.cpp).
    bool tweenLive(std::uint32_t index, std::uint32_t generation) const;
    void tweenSetEase(std::uint32_t index, std::uint32_t generation, Ease ease);
    void tweenSetDelay(std::uint32_t index, std::uint32_t generation, float delaySeconds);
    void tweenOnComplete(std::uint32_t index, std::uint32_t generation, std::function<void()> action);
    void tweenComplete(std::uint32_t index, std::uint32_t generation);
    void tweenKill(std::uint32_t index, std::uint32_t generation);
    Tween makeTween(TweenKind kind, void* object, Owner target, const glm::vec4& to, float durationSeconds);
    void releaseTween(std::uint32_t index);
    // Retires the tween, then runs its completion actions.
    void finishTween(std::uint32_t index);
    void advanceTween(std::uint32_t index, std::uint32_t generation, float dtSeconds);
    // Moves a tween to `sinceBeginSeconds` after its delay ended; returns true once it sits at its end.
    bool stepTween(std::uint32_t index, TweenSlot& slot, float sinceBeginSeconds);
    // Through the kind's row of value accessors (TweenValues.h).
    void beginTween(std::uint32_t index);
    void applyProgress(std::uint32_t index, const TweenSlot& slot, float eased);
    void applyEnd(std::uint32_t index);
    bool entryLive(const RunEntry& entry) const;
    // Releases the entry's tween or sequence if it still runs; true when it did.
    bool releaseIfLive(const RunEntry& entry);

    // The sequence pool and handle, and sequences driving their tweens (AnimatorSequences.cpp).
    bool sequenceLive(std::uint32_t index, std::uint32_t generation) const;
    void sequencePlace(std::uint32_t index, std::uint32_t generation, const Tween& tween, Placement placement,
                       float atSeconds);
    void sequenceAppendInterval(std::uint32_t index, std::uint32_t generation, float seconds);
    void sequenceAppendCallback(std::uint32_t index, std::uint32_t generation, std::function<void()> callback);
    void sequenceSetDelay(std::uint32_t index, std::uint32_t generation, float delaySeconds);
    void sequenceSetTarget(std::uint32_t index, std::uint32_t generation, Owner target);
    void sequenceOnComplete(std::uint32_t index, std::uint32_t generation, std::function<void()> action);
    void sequenceComplete(std::uint32_t index, std::uint32_t generation);
    void sequenceKill(std::uint32_t index, std::uint32_t generation);
    float sequenceDuration(std::uint32_t index, std::uint32_t generation) const;
    void releaseSequence(std::uint32_t index);
    void finishSequence(std::uint32_t index);
    void advanceSequence(std::uint32_t index, std::uint32_t generation, float dtSeconds);
    void endSequenceItem(std::uint32_t sequence, std::uint32_t item);

    // Lookup by target key (AnimatorTargets.cpp).
    void addTargetRef(const void* target);
    void dropTargetRef(const void* target);
    bool hasTarget(Owner target) const;
    std::vector<RunEntry> entriesFor(Owner target) const;
    static constexpr std::uint32_t kNoRank = ~std::uint32_t{0};
    // The least rankOf(key) over the keys an animation would touch (kNoRank: none).
    template <class RankOf>
    std::uint32_t touchRank(const RunEntry& e, RankOf rankOf) const;

    std::vector<TweenSlot> tweens_;
    std::vector<TweenExtras> tweenExtras_;
    std::vector<std::uint32_t> freeTweens_;
    std::vector<SequenceSlot> sequences_;
    std::vector<std::uint32_t> freeSequences_;
    // Top-level animations in creation order; pending_ holds those made since the last update began.
    std::vector<RunEntry> running_;
    std::vector<RunEntry> pending_;
    // Live animations per target (nested tweens included), so forget() on an untouched node is cheap.
    std::unordered_map<const void*, int> targetRefs_;
    PointerFilter targetFilter_;  // over targetRefs_' keys, with stale bits of erased ones
    int liveTweens_ = 0;
    int liveSequences_ = 0;
    bool updating_ = false;
    std::shared_ptr<Animator*> self_;
};

// Asked about every running entry by the update, the lookups and the forgetting, in three files.
inline bool Animator::tweenLive(std::uint32_t index, std::uint32_t generation) const {
    return index < tweens_.size() && tweens_[index].live && tweens_[index].generation == generation;
}

inline bool Animator::sequenceLive(std::uint32_t index, std::uint32_t generation) const {
    return index < sequences_.size() && sequences_[index].live && sequences_[index].generation == generation;
}

inline bool Animator::entryLive(const RunEntry& e) const {
    if (e.isSequence) return sequenceLive(e.index, e.generation);
    return tweenLive(e.index, e.generation) && !tweens_[e.index].nested;
}

}  // namespace pel
