/*
 * Runs timed changes of node poses, scales, colours, camera angle and plain floats, alone or
 * grouped in sequences. Tweens and sequences sit in pooled slots that handles name by index and
 * generation; releasing a slot changes its generation, so an old handle does nothing. A new
 * animation waits in pending_ until update moves it to running_ and advances it. A tween captures
 * its start value when it first acts, not when it is created. Completion actions may create or end
 * animations, so slots are retired before those actions run.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/Checks.h"
#include "platform/base/Color.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"

namespace pel {

namespace {

constexpr float kPi = 3.141592653589793f;
// Samples per path piece for the arc-length table.
constexpr int kPathSamples = 10;
// Above this |cos| the two orientations are so close that a normalized blend beats slerp's division.
constexpr float kSlerpBlendCos = 0.9995f;

// Negative and NaN times count as zero.
float nonNegative(float seconds) { return seconds > 0.f ? seconds : 0.f; }

Vec3 xyz(const glm::vec4& v) { return Vec3(v.x, v.y, v.z); }
glm::vec4 quatToVec(const Quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }
// Quat's constructor takes w first, while the vector keeps it last.
Quat vecToQuat(const glm::vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
glm::vec4 colorToVec(const Color& c) { return glm::vec4(c.r, c.g, c.b, c.a); }
Color vecToColor(const glm::vec4& v) { return Color{v.x, v.y, v.z, v.w}; }

template <class T>
T blend(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

// Cubic curve: u = 0 gives p0 and u = 1 gives s.end, so pieces chain by passing the previous end
// as p0.
Vec3 bezier(const Vec3& p0, const BezierSegment& s, float u) {
    const float v = 1.f - u;
    return (v * v * v) * p0 + (3.f * v * v * u) * s.control1 + (3.f * v * u * u) * s.control2 + (u * u * u) * s.end;
}

// Offset factor of a punch at progress p: 2 * vibrato half swings, each starting and ending on zero,
// their heights falling linearly; backward swings are scaled by the elasticity.
float punchWave(float p, int vibrato, float elasticity) {
    p = std::clamp(p, 0.f, 1.f);
    const float halfSwings = 2.f * static_cast<float>(vibrato);
    const float x = p * halfSwings;
    // Example with vibrato 2 and elasticity 0.5: p = 0.375 gives x = 1.5, the middle of half swing
    // 1, with height 0.75. That swing is odd, so the factor is -0.375. At p = 1, x is 4 and the
    // result is 0.
    const float k = std::floor(x);
    if (k >= halfSwings) return 0.f;
    const float height = 1.f - k / halfSwings;
    const float wave = std::sin(kPi * (x - k)) * height;
    return (static_cast<int>(k) % 2 == 0) ? wave : -wave * elasticity;
}

// The renderer's material at a slot stored as a float; nullptr when there is no such slot.
Material* materialAt(void* renderer, float slot) {
    // Looked up at each step instead of keeping a pointer, because the material list may change
    // while a tween runs. The negated test below refuses NaN as well as negative slots.
    auto& materials = static_cast<Renderer*>(renderer)->materials;
    if (!(slot >= 0.f) || slot >= static_cast<float>(materials.size())) return nullptr;
    return &materials[static_cast<std::size_t>(slot)];
}

}  // namespace

Animator::Animator() : self_(std::make_shared<Animator*>(this)) {}

Animator::~Animator() = default;

// Reserves the pools and the lists that grow with them, so creating up to that many animations
// moves no slot. More still works, but the vectors then grow and references into them break, which
// is why code that has run an action looks its slots up again. Negative counts reserve nothing.
void Animator::setCapacity(int tweens, int sequences) {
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

// ---------------------------------------------------------------------------------------------------
// Frame

void Animator::update(float dtSeconds) {
    // An action that calls update again gets nothing, so no entry is advanced twice within one
    // pass.
    if (updating_) return;
    // The negated test catches NaN as well as negative time.
    if (!(dtSeconds >= 0.f)) dtSeconds = 0.f;
    // Clears the flag even if an action throws; otherwise every later update would return at once.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{updating_};
    updating_ = true;

    // Entries killed or placed into a sequence since their creation are dropped here. The others
    // get this frame's whole time step, however shortly before it they were created.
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
    // Entries that ended during the loop stay in the list until now and are told apart by their
    // generation; the order of the rest is kept.
    std::erase_if(running_, [this](const RunEntry& e) { return !entryLive(e); });
}

// A tween placed in a sequence still has the run entry it got at creation. Counting that entry as
// dead leaves the sequence as its only driver.
bool Animator::entryLive(const RunEntry& e) const {
    if (e.isSequence) return sequenceLive(e.index, e.generation);
    return tweenLive(e.index, e.generation) && !tweens_[e.index].nested;
}

// Checks again because an entry collected earlier may have ended since, and releasing it twice
// would trip the assertion.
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
    if (!s.live || s.generation != generation || s.nested) return;
    // With its owner gone the tween is dropped without its actions, and before s.object is used.
    if (!tweenExtras_[index].target.live()) {
        releaseTween(index);
        return;
    }
    // The clock starts at minus the delay, so a step does nothing until it reaches 0.
    s.clockSeconds += dtSeconds;
    if (stepTween(index, s, s.clockSeconds)) finishTween(index);
}

// Moves a tween to time t on whichever clock drives it: its own, or for a nested tween the
// sequence's time since the item began. True means the end value has been written and the caller
// has to retire the slot.
bool Animator::stepTween(std::uint32_t index, TweenSlot& s, float t) {
    if (t < 0.f) return false;
    if (!s.begun) beginTween(index);
    // Comes before the division below, so a duration of 0 ends at once instead of dividing by
    // zero. A late frame also lands exactly on the end: 1.3 s into a 1 s tween counts as done.
    if (t >= s.durationSeconds) {
        applyEnd(index);
        return true;
    }
    applyProgress(index, s, easeValue(s.ease, t / s.durationSeconds));
    return false;
}

// Plays the items whose start has passed, in the order they were placed, and finishes the sequence
// once its time is up and nothing is open. A callback or completion action may end this very
// sequence, so after each one its generation is checked before the loop goes on.
void Animator::advanceSequence(std::uint32_t index, std::uint32_t generation, float dtSeconds) {
    float now;
    std::size_t count;
    {
        // The scope keeps q from being used after an action has run, when a grown pool would have
        // left it dangling.
        SequenceSlot& q = sequences_[index];
        if (!q.live || q.generation != generation) return;
        if (!q.target.live()) {
            releaseSequence(index);
            return;
        }
        q.elapsedSeconds += dtSeconds;
        now = q.elapsedSeconds - q.delaySeconds;
        if (now < 0.f) return;
        count = q.items.size();  // items placed by actions during this pass wait for the next update
    }
    for (std::size_t k = 0; k < count; ++k) {
        // Re-read every time: an action may have grown the pools or reused this sequence.
        SequenceItem& item = sequences_[index].items[k];
        if (item.done || now < item.beginSeconds) continue;
        const std::uint32_t target = item.index;
        if (item.kind == ItemKind::Callback) {
            // Marked done and moved out before the call, because the callback may grow the
            // callback list or release the sequence, which would destroy a function still running
            // in its place.
            endSequenceItem(index, static_cast<std::uint32_t>(k));
            std::function<void()> callback = std::move(sequences_[index].callbacks[target]);
            if (callback) callback();
            if (!sequenceLive(index, generation)) return;
            continue;
        }
        TweenSlot& s = tweens_[target];
        // An item whose slot no longer holds its tween is only closed; openItems has to reach 0
        // for the sequence to finish.
        if (!s.live || s.generation != item.generation) {
            endSequenceItem(index, static_cast<std::uint32_t>(k));
            continue;
        }
        if (!tweenExtras_[target].target.live()) {
            // Its node is gone: the tween ends where it is and acts no more, the rest plays on.
            endSequenceItem(index, static_cast<std::uint32_t>(k));
            releaseTween(target);
            continue;
        }
        // The item's end is judged on the sequence clock, the same clock that ends the sequence, so an
        // item is never still open when a later one begins past it.
        bool ended;
        if (now >= item.endSeconds) {
            // An item whose whole span falls inside one frame arrives here without having begun.
            // It still captures its start, which a punch needs to return to.
            if (!s.begun) beginTween(target);
            applyEnd(target);
            ended = true;
        } else {
            ended = stepTween(target, s, now - item.beginSeconds);
        }
        if (ended) {
            endSequenceItem(index, static_cast<std::uint32_t>(k));
            finishTween(target);
            if (!sequenceLive(index, generation)) return;
        }
    }
    const SequenceSlot& q = sequences_[index];
    // Both tests are needed: a trailing interval leaves time to wait with no item open, and an
    // item placed by an action can still be open when the time is up. An empty sequence finishes
    // on its first update after the delay.
    if (now >= q.durationSeconds && q.openItems == 0) finishSequence(index);
}

// Call it once per item: openItems is counted down without a check.
void Animator::endSequenceItem(std::uint32_t sequence, std::uint32_t item) {
    SequenceSlot& q = sequences_[sequence];
    q.items[item].done = true;
    --q.openItems;
}

// ---------------------------------------------------------------------------------------------------
// Values

void Animator::beginTween(std::uint32_t index) {
    // Capturing this late lets a delayed tween start from wherever an earlier one has left the
    // node.
    TweenSlot& s = tweens_[index];
    s.begun = true;
    // The cast is made for all kinds, but node may be used only where the object is a scene node;
    // the UI, material, camera and float kinds cast s.object for themselves.
    auto* node = static_cast<SceneNode*>(s.object);
    switch (s.kind) {
    case Kind::Move: s.from = glm::vec4(node->position(), 0.f); break;
    case Kind::MoveLocal: s.from = glm::vec4(node->localPosition(), 0.f); break;
    case Kind::MoveAxis: s.from.x = node->position()[s.extra]; break;
    case Kind::MoveLocalAxis: s.from.x = node->localPosition()[s.extra]; break;
    case Kind::RotateFast:
    case Kind::RotateLocalFast: {
        Quat q0 = s.kind == Kind::RotateFast ? node->rotation() : node->localRotation();
        // For unit quaternions this is the cosine of half the angle between the two orientations.
        float cosAngle = glm::dot(q0, vecToQuat(s.to));
        // q and -q are one orientation: flip the start to take the short way and keep the end exact.
        if (cosAngle < 0.f) {
            q0 = -q0;
            cosAngle = -cosAngle;
        }
        s.from = quatToVec(q0);
        // A cosine of 0.9995 belongs to a half angle of about 1.8 degrees, so turns under about
        // 3.6 degrees are blended. paramB = 0 tells applyProgress so; dividing by the sine of an
        // angle of 0 would give no usable number. Otherwise paramA keeps the half angle and paramB
        // one over its sine.
        if (cosAngle > kSlerpBlendCos) {
            s.paramA = 0.f;
            s.paramB = 0.f;
        } else {
            s.paramA = std::acos(cosAngle);
            s.paramB = 1.f / std::sin(s.paramA);
        }
        break;
    }
    // Euler angles are blended as plain numbers, so going from 0 to 360 makes a whole turn, where
    // the fast kinds would see one orientation and stay put.
    case Kind::RotateFull: s.from = glm::vec4(eulerFromQuat(node->rotation()), 0.f); break;
    case Kind::RotateLocalFull: s.from = glm::vec4(eulerFromQuat(node->localRotation()), 0.f); break;
    case Kind::Scale:
    case Kind::Punch: s.from = glm::vec4(node->localScale(), 0.f); break;
    case Kind::UiColor: s.from = colorToVec(static_cast<UiElement*>(s.object)->color); break;
    case Kind::MaterialColor:
        if (Material* m = materialAt(s.object, s.paramA)) s.from = colorToVec(m->color);
        break;
    case Kind::AnchoredPosition: {
        const Vec2 p = static_cast<UiElement*>(s.object)->anchoredPosition;
        s.from = glm::vec4(p.x, p.y, 0.f, 0.f);
        break;
    }
    case Kind::FieldOfView: s.from.x = static_cast<Camera*>(s.object)->fieldOfView; break;
    case Kind::Value:
        if (s.object) s.from.x = *static_cast<float*>(s.object);
        break;
    case Kind::Path: {
        // Adds up straight chords, ten per piece, so that equal progress covers roughly equal
        // distance on the path. Two pieces give 21 entries, from 0 to the total kept in paramA.
        const Vec3 start = node->position();
        s.from = glm::vec4(start, 0.f);
        TweenExtras& ex = tweenExtras_[index];
        ex.pathLengths.clear();
        ex.pathLengths.push_back(0.f);
        float total = 0.f;
        Vec3 previousPiece = start;
        for (const BezierSegment& seg : ex.path) {
            Vec3 last = previousPiece;
            for (int i = 1; i <= kPathSamples; ++i) {
                const Vec3 p = bezier(previousPiece, seg, static_cast<float>(i) / kPathSamples);
                total += glm::length(p - last);
                ex.pathLengths.push_back(total);
                last = p;
            }
            previousPiece = seg.end;
        }
        s.paramA = total;
        break;
    }
    case Kind::Wait: break;
    }
}

// Turns progress into a distance, finds the chord holding that distance and maps it back to a
// curve parameter. Example with two pieces: halfway through interval 13 is piece 1 at u = (3 +
// 0.5) / 10 = 0.35.
Vec3 Animator::pathPoint(std::uint32_t index, float eased) const {
    const TweenSlot& s = tweens_[index];
    const TweenExtras& ex = tweenExtras_[index];
    // An empty path has a single table entry, too few for the interval search below.
    if (ex.path.empty()) return xyz(s.from);
    const std::vector<float>& lengths = ex.pathLengths;
    const float distance = std::clamp(eased, 0.f, 1.f) * s.paramA;
    const std::size_t intervals = lengths.size() - 1;
    std::size_t k =
        static_cast<std::size_t>(std::upper_bound(lengths.begin(), lengths.end(), distance) - lengths.begin());
    // upper_bound gives the first entry beyond the distance, and the interval starts one before
    // it. At full length there is no such entry, so the clamp picks the last interval.
    k = std::clamp<std::size_t>(k, 1, intervals) - 1;
    const float span = lengths[k + 1] - lengths[k];
    // Samples that fall on one spot give a span of 0, which must not be divided by.
    const float within = span > 0.f ? std::clamp((distance - lengths[k]) / span, 0.f, 1.f) : 0.f;
    const std::size_t piece = k / kPathSamples;
    const float u = (static_cast<float>(k % kPathSamples) + within) / kPathSamples;
    const Vec3 p0 = piece == 0 ? xyz(s.from) : ex.path[piece - 1].end;
    return bezier(p0, ex.path[piece], u);
}

void Animator::applyProgress(std::uint32_t index, const TweenSlot& s, float eased) {
    auto* node = static_cast<SceneNode*>(s.object);
    switch (s.kind) {
    case Kind::Move: node->setPosition(blend(xyz(s.from), xyz(s.to), eased)); break;
    case Kind::MoveLocal: node->setLocalPosition(blend(xyz(s.from), xyz(s.to), eased)); break;
    case Kind::MoveAxis: {
        // Reads the present position at each step and replaces one component, so tweens on the
        // node's other axes can run at the same time.
        Vec3 p = node->position();
        p[s.extra] = blend(s.from.x, s.to.x, eased);
        node->setPosition(p);
        break;
    }
    case Kind::MoveLocalAxis: {
        Vec3 p = node->localPosition();
        p[s.extra] = blend(s.from.x, s.to.x, eased);
        node->setLocalPosition(p);
        break;
    }
    case Kind::RotateFast:
    case Kind::RotateLocalFast: {
        // A plain blend shortens the quaternion, hence the normalizing; the sine weights of the
        // other branch keep unit length by themselves.
        const glm::vec4 q = s.paramB == 0.f ? glm::normalize(blend(s.from, s.to, eased))
                                            : s.from * (std::sin((1.f - eased) * s.paramA) * s.paramB) +
                                                  s.to * (std::sin(eased * s.paramA) * s.paramB);
        if (s.kind == Kind::RotateFast)
            node->setRotation(vecToQuat(q));
        else
            node->setLocalRotation(vecToQuat(q));
        break;
    }
    case Kind::RotateFull: node->setRotation(quatFromEuler(blend(xyz(s.from), xyz(s.to), eased))); break;
    case Kind::RotateLocalFull: node->setLocalRotation(quatFromEuler(blend(xyz(s.from), xyz(s.to), eased))); break;
    case Kind::Scale: node->setLocalScale(blend(xyz(s.from), xyz(s.to), eased)); break;
    // For a punch s.to is the offset at full swing, not a target; extra holds the vibrato and
    // paramA the elasticity.
    case Kind::Punch: node->setLocalScale(xyz(s.from) + xyz(s.to) * punchWave(eased, s.extra, s.paramA)); break;
    case Kind::UiColor: static_cast<UiElement*>(s.object)->color = vecToColor(blend(s.from, s.to, eased)); break;
    case Kind::MaterialColor:
        if (Material* m = materialAt(s.object, s.paramA)) m->color = vecToColor(blend(s.from, s.to, eased));
        break;
    case Kind::AnchoredPosition:
        static_cast<UiElement*>(s.object)->anchoredPosition =
            blend(Vec2(s.from.x, s.from.y), Vec2(s.to.x, s.to.y), eased);
        break;
    case Kind::FieldOfView: static_cast<Camera*>(s.object)->fieldOfView = blend(s.from.x, s.to.x, eased); break;
    case Kind::Value:
        if (s.object) *static_cast<float*>(s.object) = blend(s.from.x, s.to.x, eased);
        break;
    case Kind::Path: node->setPosition(pathPoint(index, eased)); break;
    case Kind::Wait: break;
    }
}

void Animator::applyEnd(std::uint32_t index) {
    // Writes the stored end instead of blending at 1, which could leave a rounding error. The
    // tween must have begun before, since a punch ends on the start scale it captured.
    const TweenSlot& s = tweens_[index];
    auto* node = static_cast<SceneNode*>(s.object);
    switch (s.kind) {
    case Kind::Move: node->setPosition(xyz(s.to)); break;
    case Kind::MoveLocal: node->setLocalPosition(xyz(s.to)); break;
    case Kind::MoveAxis: {
        Vec3 p = node->position();
        p[s.extra] = s.to.x;
        node->setPosition(p);
        break;
    }
    case Kind::MoveLocalAxis: {
        Vec3 p = node->localPosition();
        p[s.extra] = s.to.x;
        node->setLocalPosition(p);
        break;
    }
    case Kind::RotateFast: node->setRotation(vecToQuat(s.to)); break;
    case Kind::RotateLocalFast: node->setLocalRotation(vecToQuat(s.to)); break;
    case Kind::RotateFull: node->setRotation(quatFromEuler(xyz(s.to))); break;
    case Kind::RotateLocalFull: node->setLocalRotation(quatFromEuler(xyz(s.to))); break;
    case Kind::Scale: node->setLocalScale(xyz(s.to)); break;
    case Kind::Punch: node->setLocalScale(xyz(s.from)); break;
    case Kind::UiColor: static_cast<UiElement*>(s.object)->color = vecToColor(s.to); break;
    case Kind::MaterialColor:
        if (Material* m = materialAt(s.object, s.paramA)) m->color = vecToColor(s.to);
        break;
    case Kind::AnchoredPosition: static_cast<UiElement*>(s.object)->anchoredPosition = Vec2(s.to.x, s.to.y); break;
    case Kind::FieldOfView: static_cast<Camera*>(s.object)->fieldOfView = s.to.x; break;
    case Kind::Value:
        if (s.object) *static_cast<float*>(s.object) = s.to.x;
        break;
    case Kind::Path: {
        const TweenExtras& ex = tweenExtras_[index];
        // Taken from the last piece itself rather than the length table; an empty path leaves the
        // node where it is.
        if (!ex.path.empty()) node->setPosition(ex.path.back().end);
        break;
    }
    case Kind::Wait: break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Pools

Tween Animator::makeTween(Kind kind, void* object, Owner target, const glm::vec4& to, float durationSeconds) {
    // Takes a free slot or grows both pools together, so one index serves tweens_ and tweenExtras_
    // alike.
    std::uint32_t index;
    if (!freeTweens_.empty()) {
        index = freeTweens_.back();
        freeTweens_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(tweens_.size());
        tweens_.emplace_back();
        tweenExtras_.emplace_back();
    }
    TweenSlot& s = tweens_[index];
    // Carried over the reset, because a generation starting anew could match a handle to the
    // slot's former tween.
    const std::uint32_t generation = s.generation;
    s = TweenSlot{};
    s.generation = generation;
    s.kind = kind;
    s.object = object;
    s.to = to;
    s.durationSeconds = nonNegative(durationSeconds);
    s.live = true;
    tweenExtras_[index].target = target;
    tweenExtras_[index].delaySeconds = 0.f;
    ++liveTweens_;
    addTargetRef(target.address());
    // Factories may still fill in extra, paramA or the path after this call, because nothing reads
    // them before the tween begins.
    pending_.push_back(RunEntry{index, generation, false});
    return Tween(this, index, generation);
}

// Retires a slot without running its actions. The owner's count is dropped before the owner is
// cleared, since its address is needed for that.
void Animator::releaseTween(std::uint32_t index) {
    TweenSlot& s = tweens_[index];
    PEL_ASSERT(s.live, "an animation slot released twice");
    TweenExtras& ex = tweenExtras_[index];
    dropTargetRef(ex.target.address());
    ex.target = nullptr;
    s.live = false;
    s.begun = false;
    s.nested = false;
    // Makes handles, run entries and sequence items with the old generation stale. When the
    // counter wraps, 0 is skipped.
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

void Animator::releaseSequence(std::uint32_t index) {
    SequenceSlot& q = sequences_[index];
    PEL_ASSERT(q.live, "a sequence slot released twice");
    // The sequence alone drives its nested tweens, so it has to release those still open; their
    // actions do not run. Done items are passed over, as their slots may already serve other
    // tweens.
    for (const SequenceItem& item : q.items)
        if (!item.done && item.kind == ItemKind::Tween && tweenLive(item.index, item.generation))
            releaseTween(item.index);
    if (!q.target.isNull()) dropTargetRef(q.target.address());
    q.items.clear();
    q.callbacks.clear();
    q.actions.clear();
    q.target = nullptr;
    q.live = false;
    if (++q.generation == 0) q.generation = 1;
    freeSequences_.push_back(index);
    --liveSequences_;
}

void Animator::finishSequence(std::uint32_t index) {
    // Moved out before the release, so an action may start a new sequence in this very slot.
    std::vector<std::function<void()>> actions = std::move(sequences_[index].actions);
    releaseSequence(index);
    for (auto& action : actions)
        if (action) action();
}

void Animator::addTargetRef(const void* target) {
    // The filter only gives a quick answer that an address is absent. The map holds the count of
    // tweens and sequences per address, nested tweens included.
    targetFilter_.add(target);
    ++targetRefs_[target];
}

void Animator::dropTargetRef(const void* target) {
    auto it = targetRefs_.find(target);
    // An address leaves the map only with its last animation.
    if (it == targetRefs_.end() || --it->second > 0) return;
    targetRefs_.erase(it);
    // The filter is told how many addresses remain and is handed a way to add them all again.
    targetFilter_.noteErased(targetRefs_.size(), [this](PointerFilter& f) {
        for (const auto& [t, count] : targetRefs_) f.add(t);
    });
}

bool Animator::hasTarget(Owner target) const {
    const void* a = target.address();
    return targetFilter_.mayContain(a) && targetRefs_.contains(a);
}

// ---------------------------------------------------------------------------------------------------
// Factories

Tween Animator::moveTo(SceneNode& node, const Vec3& worldPosition, float durationSeconds) {
    return makeTween(Kind::Move, &node, &node, glm::vec4(worldPosition, 0.f), durationSeconds);
}

Tween Animator::moveLocalTo(SceneNode& node, const Vec3& localPosition, float durationSeconds) {
    return makeTween(Kind::MoveLocal, &node, &node, glm::vec4(localPosition, 0.f), durationSeconds);
}

Tween Animator::moveAxisTo(SceneNode& node, Axis axis, float worldValue, float durationSeconds) {
    Tween t = makeTween(Kind::MoveAxis, &node, &node, glm::vec4(worldValue, 0.f, 0.f, 0.f), durationSeconds);
    tweens_[t.index_].extra = static_cast<std::int8_t>(axis);
    return t;
}

Tween Animator::moveLocalAxisTo(SceneNode& node, Axis axis, float localValue, float durationSeconds) {
    Tween t = makeTween(Kind::MoveLocalAxis, &node, &node, glm::vec4(localValue, 0.f, 0.f, 0.f), durationSeconds);
    tweens_[t.index_].extra = static_cast<std::int8_t>(axis);
    return t;
}

Tween Animator::rotateTo(SceneNode& node, const Vec3& worldEulerDegrees, float durationSeconds, RotateMode mode) {
    // A full turn keeps the angles as numbers, so 720 degrees from 0 means two turns. The other
    // mode makes a quaternion of them at once and later takes the short way.
    if (mode == RotateMode::FullTurn)
        return makeTween(Kind::RotateFull, &node, &node, glm::vec4(worldEulerDegrees, 0.f), durationSeconds);
    return makeTween(Kind::RotateFast, &node, &node, quatToVec(quatFromEuler(worldEulerDegrees)), durationSeconds);
}

Tween Animator::rotateLocalTo(SceneNode& node, const Vec3& localEulerDegrees, float durationSeconds, RotateMode mode) {
    if (mode == RotateMode::FullTurn)
        return makeTween(Kind::RotateLocalFull, &node, &node, glm::vec4(localEulerDegrees, 0.f), durationSeconds);
    return makeTween(Kind::RotateLocalFast, &node, &node, quatToVec(quatFromEuler(localEulerDegrees)), durationSeconds);
}

Tween Animator::scaleTo(SceneNode& node, const Vec3& localScale, float durationSeconds) {
    return makeTween(Kind::Scale, &node, &node, glm::vec4(localScale, 0.f), durationSeconds);
}

Tween Animator::punchScale(SceneNode& node, const Vec3& punch, float durationSeconds, int vibrato, float elasticity) {
    Tween t = makeTween(Kind::Punch, &node, &node, glm::vec4(punch, 0.f), durationSeconds);
    TweenSlot& s = tweens_[t.index_];
    // extra is a signed byte, hence the upper bound of 127.
    s.extra = static_cast<std::int8_t>(std::clamp(vibrato, 1, 127));
    // clamp would let NaN through, so NaN is replaced by full elasticity first.
    s.paramA = std::isnan(elasticity) ? 1.f : std::clamp(elasticity, 0.f, 1.f);
    return t;
}

Tween Animator::colorTo(UiElement& element, const Color& color, float durationSeconds) {
    // The element is what changes, but its node is the owner, so stopping a node's animations
    // reaches this one too.
    return makeTween(Kind::UiColor, &element, &element.node(), colorToVec(color), durationSeconds);
}

Tween Animator::colorTo(Renderer& renderer, int slot, const Color& color, float durationSeconds) {
    Tween t = makeTween(Kind::MaterialColor, &renderer, &renderer.node(), colorToVec(color), durationSeconds);
    // The slot is not checked here: if the renderer has no such material, the tween changes
    // nothing but still runs its time and its actions.
    tweens_[t.index_].paramA = static_cast<float>(slot);
    return t;
}

Tween Animator::anchoredPositionTo(UiElement& element, const Vec2& anchoredPosition, float durationSeconds) {
    return makeTween(Kind::AnchoredPosition, &element, &element.node(),
                     glm::vec4(anchoredPosition.x, anchoredPosition.y, 0.f, 0.f), durationSeconds);
}

Tween Animator::fieldOfViewTo(Camera& camera, float degrees, float durationSeconds) {
    return makeTween(Kind::FieldOfView, &camera, &camera.node(), glm::vec4(degrees, 0.f, 0.f, 0.f), durationSeconds);
}

Tween Animator::valueTo(float* value, float end, float durationSeconds, Owner target) {
    // Without a target the float's own address becomes the key, so the tween can be stopped
    // through that pointer. A null value is accepted, and the steps then write nothing.
    return makeTween(Kind::Value, value, target.isNull() ? Owner(static_cast<const void*>(value)) : target,
                     glm::vec4(end, 0.f, 0.f, 0.f), durationSeconds);
}

Tween Animator::pathTo(SceneNode& node, std::vector<BezierSegment> segments, float durationSeconds) {
    Tween t = makeTween(Kind::Path, &node, &node, glm::vec4(0.f), durationSeconds);
    tweenExtras_[t.index_].path = std::move(segments);
    return t;
}

Tween Animator::wait(Owner target, float durationSeconds) {
    // There is no object to change, so this only measures time and then runs its actions.
    return makeTween(Kind::Wait, nullptr, target, glm::vec4(0.f), durationSeconds);
}

Sequence Animator::sequence() {
    std::uint32_t index;
    if (!freeSequences_.empty()) {
        index = freeSequences_.back();
        freeSequences_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(sequences_.size());
        sequences_.emplace_back();
    }
    SequenceSlot& q = sequences_[index];
    // Only the timing fields, counter and owner need setting; items, callbacks and actions were
    // emptied when the slot was released.
    q.elapsedSeconds = 0.f;
    q.delaySeconds = 0.f;
    q.durationSeconds = 0.f;
    q.joinAtSeconds = 0.f;
    q.openItems = 0;
    q.target = nullptr;
    q.live = true;
    ++liveSequences_;
    pending_.push_back(RunEntry{index, q.generation, true});
    return Sequence(this, index, q.generation);
}

// ---------------------------------------------------------------------------------------------------
// Tween handle

bool Animator::tweenLive(std::uint32_t index, std::uint32_t generation) const {
    // The test that makes a handle to an ended tween do nothing: its slot is either free or, once
    // reused, carries another generation.
    return index < tweens_.size() && tweens_[index].live && tweens_[index].generation == generation;
}

void Animator::tweenSetEase(std::uint32_t index, std::uint32_t generation, Ease ease) {
    if (tweenLive(index, generation)) tweens_[index].ease = ease;
}

void Animator::tweenSetDelay(std::uint32_t index, std::uint32_t generation, float delaySeconds) {
    if (!tweenLive(index, generation)) return;
    TweenSlot& s = tweens_[index];
    // Too late once the start is captured, and inside a sequence the delay has already gone into
    // the item's times.
    if (s.nested || s.begun) return;
    float& delay = tweenExtras_[index].delaySeconds;
    const float next = nonNegative(delaySeconds);
    // Shifts the clock by the difference, so time already waited still counts: 0.4 s into a delay
    // of 1 the clock is -0.6, and a new delay of 2 makes it -1.6.
    s.clockSeconds += delay - next;
    delay = next;
}

void Animator::tweenOnComplete(std::uint32_t index, std::uint32_t generation, std::function<void()> action) {
    if (tweenLive(index, generation) && action) tweenExtras_[index].actions.push_back(std::move(action));
}

void Animator::tweenComplete(std::uint32_t index, std::uint32_t generation) {
    // A nested tween is refused, because its sequence counts open items and has to end it itself.
    if (!tweenLive(index, generation) || tweens_[index].nested) return;
    if (!tweens_[index].begun) beginTween(index);
    applyEnd(index);
    finishTween(index);
}

void Animator::tweenKill(std::uint32_t index, std::uint32_t generation) {
    if (!tweenLive(index, generation) || tweens_[index].nested) return;
    // The value stays where the last step put it, and no action runs.
    releaseTween(index);
}

// ---------------------------------------------------------------------------------------------------
// Sequence handle

bool Animator::sequenceLive(std::uint32_t index, std::uint32_t generation) const {
    return index < sequences_.size() && sequences_[index].live && sequences_[index].generation == generation;
}

void Animator::sequencePlace(std::uint32_t index, std::uint32_t generation, const Tween& tween, Placement placement,
                             float atSeconds) {
    // An index means something only in the pool it came from, so a tween of another animator is
    // ignored.
    if (tween.animator_ != this || !tweenLive(tween.index_, tween.generation_)) return;
    TweenSlot& s = tweens_[tween.index_];
    if (s.nested) return;
    if (!sequenceLive(index, generation)) {
        // The sequence is already over, so the tween goes with it instead of playing alone from
        // pending_.
        releaseTween(tween.index_);
        return;
    }
    SequenceSlot& q = sequences_[index];
    float start = q.durationSeconds;
    if (placement == Placement::Join) start = q.joinAtSeconds;
    if (placement == Placement::Insert) start = nonNegative(atSeconds);
    // From here on the sequence's clock drives it, from its slot's start.
    s.nested = true;
    // A tween that has already run alone starts over and captures its start again when the
    // sequence reaches it.
    s.clockSeconds = 0.f;
    s.begun = false;
    SequenceItem item;
    // Example: after a 1 s tween, an appended 0.5 s tween with a delay of 0.25 s runs from 1.25 to
    // 1.75. The join point becomes 1, without the delay, so a tween joined next starts at 1.
    item.beginSeconds = start + tweenExtras_[tween.index_].delaySeconds;
    item.endSeconds = item.beginSeconds + s.durationSeconds;
    item.index = tween.index_;
    item.generation = tween.generation_;
    item.kind = ItemKind::Tween;
    q.items.push_back(item);
    ++q.openItems;
    q.durationSeconds = std::max(q.durationSeconds, item.endSeconds);
    // An inserted tween leaves the join point alone, so a later Join still lines up with what was
    // last placed in line.
    if (placement != Placement::Insert) q.joinAtSeconds = start;
}

void Animator::sequenceAppendInterval(std::uint32_t index, std::uint32_t generation, float seconds) {
    if (!sequenceLive(index, generation)) return;
    SequenceSlot& q = sequences_[index];
    // After an interval, Join starts where the interval starts and Append where it ends: with 1 s
    // so far and 0.5 s added, at 1 and at 1.5.
    q.joinAtSeconds = q.durationSeconds;
    q.durationSeconds += nonNegative(seconds);
}

void Animator::sequenceAppendCallback(std::uint32_t index, std::uint32_t generation, std::function<void()> callback) {
    if (!sequenceLive(index, generation)) return;
    SequenceSlot& q = sequences_[index];
    SequenceItem item;
    // A callback takes no time, so the duration stays as it is. An empty one is stored too and
    // passed over when due.
    item.beginSeconds = item.endSeconds = q.durationSeconds;
    item.index = static_cast<std::uint32_t>(q.callbacks.size());
    item.kind = ItemKind::Callback;
    q.callbacks.push_back(std::move(callback));
    q.items.push_back(item);
    ++q.openItems;
    q.joinAtSeconds = item.beginSeconds;
}

void Animator::sequenceSetDelay(std::uint32_t index, std::uint32_t generation, float delaySeconds) {
    // Replaces the former delay instead of adding to it. Elapsed time is kept, so a change during
    // play shifts the sequence's position.
    if (sequenceLive(index, generation)) sequences_[index].delaySeconds = nonNegative(delaySeconds);
}

void Animator::sequenceSetTarget(std::uint32_t index, std::uint32_t generation, Owner target) {
    if (!sequenceLive(index, generation)) return;
    SequenceSlot& q = sequences_[index];
    // The former owner's count is given back first, so a sequence is counted under one address at
    // most.
    if (!q.target.isNull()) dropTargetRef(q.target.address());
    q.target = target;
    if (!target.isNull()) addTargetRef(target.address());
}

void Animator::sequenceOnComplete(std::uint32_t index, std::uint32_t generation, std::function<void()> action) {
    if (sequenceLive(index, generation) && action) sequences_[index].actions.push_back(std::move(action));
}

void Animator::sequenceComplete(std::uint32_t index, std::uint32_t generation) {
    // Drives the remaining items to their end without waiting for the clock, callbacks included,
    // and then runs the sequence's own actions.
    if (!sequenceLive(index, generation)) return;
    // Events of the remaining items in time order; at one instant ends and callbacks come before
    // begins, so a tween starting where another ends captures that end.
    struct Event {
        float atSeconds;
        int phase;  // 0: end or callback, 1: begin
        std::uint32_t item;
        bool operator<(const Event& o) const {
            if (atSeconds != o.atSeconds) return atSeconds < o.atSeconds;
            if (phase != o.phase) return phase < o.phase;
            return item < o.item;
        }
    };
    // For a tween from 0 to 1 followed by one from 1 to 2, the sorted order is begin, end, begin,
    // end.
    std::vector<Event> events;
    // Loops again if actions place new items into this sequence while it completes.
    while (sequenceLive(index, generation) && sequences_[index].openItems > 0) {
        events.clear();
        const std::size_t count = sequences_[index].items.size();
        for (std::size_t k = 0; k < count; ++k) {
            const SequenceItem& item = sequences_[index].items[k];
            const auto id = static_cast<std::uint32_t>(k);
            if (item.done) continue;
            if (item.kind == ItemKind::Callback) {
                events.push_back(Event{item.beginSeconds, 0, id});
                continue;
            }
            if (!tweenLive(item.index, item.generation)) {
                // Closing it lets openItems reach 0; left open, it would keep the outer loop going
                // forever.
                endSequenceItem(index, id);
                continue;
            }
            const TweenSlot& s = tweens_[item.index];
            if (!s.begun) events.push_back(Event{item.beginSeconds, 1, id});
            events.push_back(Event{item.endSeconds, 0, id});
        }
        std::sort(events.begin(), events.end());
        for (const Event& ev : events) {
            // Copied, because an action run below may grow the item list and move its contents.
            const SequenceItem item = sequences_[index].items[ev.item];
            if (item.done) continue;
            // The end of a zero-length tween sorts before its own begin, so the end event has to
            // start it as well. Its begin event then finds the item done.
            if (item.kind == ItemKind::Tween && !tweens_[item.index].begun) beginTween(item.index);
            if (ev.phase == 1) continue;
            endSequenceItem(index, ev.item);
            if (item.kind == ItemKind::Callback) {
                std::function<void()> callback = std::move(sequences_[index].callbacks[item.index]);
                if (callback) callback();
            } else {
                applyEnd(item.index);
                finishTween(item.index);
            }
            if (!sequenceLive(index, generation)) return;
        }
    }
    if (sequenceLive(index, generation)) finishSequence(index);
}

void Animator::sequenceKill(std::uint32_t index, std::uint32_t generation) {
    if (sequenceLive(index, generation)) releaseSequence(index);
}

float Animator::sequenceDuration(std::uint32_t index, std::uint32_t generation) const {
    return sequenceLive(index, generation) ? sequences_[index].durationSeconds : 0.f;
}

// ---------------------------------------------------------------------------------------------------
// By target

std::vector<Animator::RunEntry> Animator::entriesFor(Owner target) const {
    // Returns a snapshot, so callers can run actions while the lists change. Nested tweens are not
    // listed: a sequence is found by its own target, not by the nodes its tweens move.
    std::vector<RunEntry> found;
    if (!hasTarget(target)) return found;
    for (const auto* list : {&running_, &pending_})
        for (const RunEntry& e : *list) {
            if (!entryLive(e)) continue;
            const Owner& key = e.isSequence ? sequences_[e.index].target : tweenExtras_[e.index].target;
            if (key.live() && key.matches(target)) found.push_back(e);
        }
    return found;
}

int Animator::completeAll(Owner target) {
    // Animations that the actions start on the same target are not in the snapshot, so they play
    // on and are not counted.
    int count = 0;
    for (const RunEntry& e : entriesFor(target)) {
        if (!entryLive(e)) continue;  // an earlier completion may have ended it
        ++count;
        if (e.isSequence)
            sequenceComplete(e.index, e.generation);
        else
            tweenComplete(e.index, e.generation);
    }
    return count;
}

int Animator::killAll(Owner target) {
    int count = 0;
    for (const RunEntry& e : entriesFor(target)) {
        if (!entryLive(e)) continue;
        ++count;
        if (e.isSequence)
            sequenceKill(e.index, e.generation);
        else
            tweenKill(e.index, e.generation);
    }
    return count;
}

bool Animator::isTweening(Owner target) const {
    // The same search as entriesFor, ending at the first match. A node moved only from inside a
    // sequence with another target gives false.
    if (!hasTarget(target)) return false;
    for (const auto* list : {&running_, &pending_})
        for (const RunEntry& e : *list) {
            if (!entryLive(e)) continue;
            const Owner& key = e.isSequence ? sequences_[e.index].target : tweenExtras_[e.index].target;
            if (key.live() && key.matches(target)) return true;
        }
    return false;
}

// Gives the lowest rank among an animation's own target and, for a sequence, the targets of its
// unfinished tweens. A sequence is thus reached through any node it still has to move, while
// finished tweens no longer count.
template <class RankOf>
std::uint32_t Animator::touchRank(const RunEntry& e, RankOf rankOf) const {
    if (!e.isSequence) return rankOf(tweenExtras_[e.index].target);
    const SequenceSlot& q = sequences_[e.index];
    std::uint32_t rank = rankOf(q.target);
    for (const SequenceItem& item : q.items)
        if (!item.done && item.kind == ItemKind::Tween && tweenLive(item.index, item.generation))
            rank = std::min(rank, rankOf(tweenExtras_[item.index].target));
    return rank;
}

int Animator::forget(Owner target) {
    // Wider than killAll: one unfinished tween on the target is enough to stop its whole sequence,
    // and the owner need not be live any more. No completion action runs.
    if (!hasTarget(target)) return 0;
    std::vector<RunEntry> doomed;
    const auto rankOf = [&target](const Owner& key) { return key.matches(target) ? 0u : kNoRank; };
    for (const auto* list : {&running_, &pending_})
        for (const RunEntry& e : *list)
            if (entryLive(e) && touchRank(e, rankOf) == 0) doomed.push_back(e);
    int count = 0;
    for (const RunEntry& e : doomed) count += releaseIfLive(e) ? 1 : 0;
    return count;
}

int Animator::forgetEach(std::span<const Owner> keys, const std::function<void(std::size_t)>& after) {
    // Each animation goes with the first key that touches it, which is where forget() one key after
    // another would stop it; the release order is the same too, so the pools hand out the same slots.
    std::unordered_map<const void*, std::uint32_t> rankByAddress;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A key that nothing animates stays out of the map but still gets its call of after below.
        if (!hasTarget(keys[i])) continue;
        const bool fresh = rankByAddress.try_emplace(keys[i].address(), static_cast<std::uint32_t>(i)).second;
        PEL_ASSERT(fresh, "forgetEach given one address twice");
    }
    struct Doomed {
        std::uint32_t rank;
        RunEntry entry;
    };
    std::vector<Doomed> doomed;
    if (!rankByAddress.empty()) {
        const auto rankOf = [&](const Owner& key) {
            const auto it = rankByAddress.find(key.address());
            return it != rankByAddress.end() && key.matches(keys[it->second]) ? it->second : kNoRank;
        };
        for (const auto* list : {&running_, &pending_})
            for (const RunEntry& e : *list) {
                if (!entryLive(e)) continue;
                // Example: a sequence owned by key 2 with an open tween on key 0 gets rank 0, so
                // it is released with key 0.
                const std::uint32_t rank = touchRank(e, rankOf);
                if (rank != kNoRank) doomed.push_back({rank, e});
            }
        // The sort is stable, so animations of one key keep their list order.
        std::stable_sort(doomed.begin(), doomed.end(),
                         [](const Doomed& a, const Doomed& b) { return a.rank < b.rank; });
    }
    int count = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // What was collected for key i is released before after(i) runs. An entry that an earlier
        // call of after has already ended is passed over and not counted.
        for (; next < doomed.size() && doomed[next].rank == i; ++next)
            count += releaseIfLive(doomed[next].entry) ? 1 : 0;
        if (after) after(i);
    }
    return count;
}

void Animator::forgetNodesDestroyedIn(Scene& scene) {
    // The listener holds the token weakly and reaches the animator only through it, so in a scene
    // that outlives the animator it finds the token expired and does nothing.
    std::weak_ptr<Animator*> self = self_;
    scene.addDestroyListener([self](SceneNode& node) {
        if (auto alive = self.lock()) (*alive)->forget(Owner(&node));
    });
}

}  // namespace pel
