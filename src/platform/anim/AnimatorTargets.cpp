// Finding animations by their target key: the count of live animations per key, the lookups and the
// forgetting of keys about to be freed.
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/base/Checks.h"
#include "platform/scene/Scene.h"

namespace pel {

// The first reference to a key creates its count at zero before the increment; each call here
// needs one dropTargetRef() to balance it.
void Animator::addTargetRef(const void* target) {
    targetFilter_.add(target);
    ++targetRefs_[target];
}

// Undoes one addTargetRef(); an unknown key is ignored. From a count of 2, the first call leaves 1
// and returns, the second reaches 0 and erases the key.
void Animator::dropTargetRef(const void* target) {
    auto it = targetRefs_.find(target);
    if (it == targetRefs_.end() || --it->second > 0) return;
    targetRefs_.erase(it);
    // Comes after the erase, so that a refill takes in only the keys still counted.
    targetFilter_.noteErased(targetRefs_.size(), [this](PointerFilter& f) {
        for (const auto& [t, count] : targetRefs_) f.add(t);
    });
}

bool Animator::hasTarget(Owner target) const {
    const void* a = target.address();
    // The filter can only rule a key out; a hit may stem from another key, so the map decides.
    return targetFilter_.mayContain(a) && targetRefs_.contains(a);
}

// Returns copies, so callers can end animations without walking running_ or pending_ meanwhile. A
// sequence is matched by its own key alone, not by the targets of its tweens.
std::vector<Animator::RunEntry> Animator::entriesFor(Owner target) const {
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
    int count = 0;
    // The list is taken once, so an animation that a completion action starts on the same target
    // is not completed here.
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
    if (!hasTarget(target)) return false;
    for (const auto* list : {&running_, &pending_})
        for (const RunEntry& e : *list) {
            if (!entryLive(e)) continue;
            const Owner& key = e.isSequence ? sequences_[e.index].target : tweenExtras_[e.index].target;
            if (key.live() && key.matches(target)) return true;
        }
    return false;
}

// Gives the lowest rank among the animation's own key and, for a sequence, its unfinished live
// tweens. kNoRank has to compare above every real rank for std::min to work: a sequence key at
// kNoRank with tweens at ranks 2 and 1 yields 1.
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

// Reaches further than killAll(): one unfinished tween on the target takes its whole sequence
// along, and key.live() is not asked.
int Animator::forget(Owner target) {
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
        // A key without animations gets no rank, yet after() still runs for it below.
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
                const std::uint32_t rank = touchRank(e, rankOf);
                if (rank != kNoRank) doomed.push_back({rank, e});
            }
        // Stable, so entries of equal rank keep the order forget() would release them in, running_
        // before pending_.
        std::stable_sort(doomed.begin(), doomed.end(),
                         [](const Doomed& a, const Doomed& b) { return a.rank < b.rank; });
    }
    int count = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Ranks ascend and stay below keys.size(), so one forward pass reaches every entry. With
        // keys A, B, C, a sequence touching C and B has rank 1 and is released just before
        // after(1).
        for (; next < doomed.size() && doomed[next].rank == i; ++next)
            count += releaseIfLive(doomed[next].entry) ? 1 : 0;
        if (after) after(i);
    }
    return count;
}

void Animator::forgetNodesDestroyedIn(Scene& scene) {
    // The listener holds only a weak pointer, so it does nothing when the scene outlives the
    // Animator.
    std::weak_ptr<Animator*> self = self_;
    scene.addDestroyListener([self](SceneNode& node) {
        if (auto alive = self.lock()) (*alive)->forget(Owner(&node));
    });
}

}  // namespace pel
