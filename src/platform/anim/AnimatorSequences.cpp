// Sequences: their pool, their handle's operations and how an update drives the tweens in them.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <utility>

#include "platform/base/Checks.h"

namespace pel {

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
    // Only the plain fields need a reset: releaseSequence has already emptied the lists, and the
    // generation must carry on so that old handles stay stale.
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

void Animator::advanceSequence(std::uint32_t index, std::uint32_t generation, float dtSeconds) {
    float now;
    std::size_t count;
    {
        SequenceSlot& q = sequences_[index];
        if (!q.live || q.generation != generation) return;
        if (!q.target.live()) {
            releaseSequence(index);
            return;
        }
        q.elapsedSeconds += dtSeconds;
        // Position on the sequence's own timeline, negative during the delay. It is computed once,
        // so an action that changes the delay has no effect on the rest of this pass.
        now = q.elapsedSeconds - q.delaySeconds;
        if (now < 0.f) return;
        count = q.items.size();  // items placed by actions during this pass wait for the next update
    }
    for (std::size_t k = 0; k < count; ++k) {
        // Re-read every time: an action may have grown the pools or reused this sequence.
        SequenceItem& item = sequences_[index].items[k];
        // Items are visited in the order they were placed. One long frame can both begin and end
        // an item, and can pass through several of them.
        if (item.done || now < item.beginSeconds) continue;
        const std::uint32_t target = item.index;
        if (item.kind == ItemKind::Callback) {
            // Closed before it runs, so a callback that completes this same sequence does not run
            // itself again. The function is moved out because the callback may grow or clear the
            // list that held it.
            endSequenceItem(index, static_cast<std::uint32_t>(k));
            std::function<void()> callback = std::move(sequences_[index].callbacks[target]);
            if (callback) callback();
            if (!sequenceLive(index, generation)) return;
            continue;
        }
        TweenSlot& s = tweens_[target];
        // The tween was released elsewhere. Its item must still be closed, or openItems would
        // never reach 0 and the sequence would never finish.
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
            // A frame that jumps over the whole item arrives here with the tween not begun, so the
            // start is captured before the end is applied.
            if (!s.begun) beginTween(target);
            applyEnd(target);
            ended = true;
        } else {
            // The tween gets time relative to its item: with a begin of 1 and a duration of 2, now
            // = 1.5 gives 0.5, a quarter of the way.
            ended = stepTween(target, s, now - item.beginSeconds);
        }
        if (ended) {
            // The item is closed before the tween's actions run, so the count is already right if
            // they add to, complete or kill this sequence. The item reference must not be used
            // after those actions.
            endSequenceItem(index, static_cast<std::uint32_t>(k));
            finishTween(target);
            if (!sequenceLive(index, generation)) return;
        }
    }
    const SequenceSlot& q = sequences_[index];
    // Both tests are needed: a trailing interval keeps the sequence running after its last item
    // closes, and an item added by an action during this pass keeps it open. A sequence with no
    // content finishes as soon as its delay is over.
    if (now >= q.durationSeconds && q.openItems == 0) finishSequence(index);
}

void Animator::endSequenceItem(std::uint32_t sequence, std::uint32_t item) {
    SequenceSlot& q = sequences_[sequence];
    q.items[item].done = true;
    --q.openItems;
}

void Animator::releaseSequence(std::uint32_t index) {
    SequenceSlot& q = sequences_[index];
    PEL_ASSERT(q.live, "a sequence slot released twice");
    // Unfinished tweens go with the sequence and run no actions. Finished ones are skipped, as
    // their slots may already belong to other tweens.
    for (const SequenceItem& item : q.items)
        if (!item.done && item.kind == ItemKind::Tween && tweenLive(item.index, item.generation))
            releaseTween(item.index);
    // Only a key that is not null was counted by sequenceSetTarget, so only such a key is dropped.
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
    // Taken out before the release, which clears the list; the actions may then reuse the slot
    // freely.
    std::vector<std::function<void()>> actions = std::move(sequences_[index].actions);
    releaseSequence(index);
    for (auto& action : actions)
        if (action) action();
}

void Animator::sequencePlace(std::uint32_t index, std::uint32_t generation, const Tween& tween, Placement placement,
                             float atSeconds) {
    if (tween.animator_ != this || !tweenLive(tween.index_, tween.generation_)) return;
    TweenSlot& s = tweens_[tween.index_];
    // A tween belongs to one sequence at most, so a second placement is ignored.
    if (s.nested) return;
    if (!sequenceLive(index, generation)) {
        // Without this, a tween meant for a finished or killed sequence would go on to play by
        // itself.
        releaseTween(tween.index_);
        return;
    }
    SequenceSlot& q = sequences_[index];
    float start = q.durationSeconds;
    if (placement == Placement::Join) start = q.joinAtSeconds;
    if (placement == Placement::Insert) start = nonNegativeSeconds(atSeconds);
    // From here on the sequence's clock drives it, from its slot's start.
    s.nested = true;
    s.clockSeconds = 0.f;
    // A tween that had already begun alone captures its start afresh when its item begins.
    s.begun = false;
    SequenceItem item;
    // The tween's delay moves into the item, but not into joinAtSeconds. Appending a 1 second
    // tween with a 0.5 delay to a sequence of length 2 gives begin 2.5 and end 3.5, and a
    // following join starts at 2.
    item.beginSeconds = start + tweenExtras_[tween.index_].delaySeconds;
    item.endSeconds = item.beginSeconds + s.durationSeconds;
    item.index = tween.index_;
    item.generation = tween.generation_;
    item.kind = ItemKind::Tween;
    q.items.push_back(item);
    ++q.openItems;
    // A joined or inserted tween may end before the current end, and must not shorten the
    // sequence.
    q.durationSeconds = std::max(q.durationSeconds, item.endSeconds);
    if (placement != Placement::Insert) q.joinAtSeconds = start;
}

void Animator::sequenceAppendInterval(std::uint32_t index, std::uint32_t generation, float seconds) {
    if (!sequenceLive(index, generation)) return;
    SequenceSlot& q = sequences_[index];
    // A join after an interval starts together with it: at length 2, an interval of 0.5 sets the
    // join point to 2 and the length to 2.5.
    q.joinAtSeconds = q.durationSeconds;
    q.durationSeconds += nonNegativeSeconds(seconds);
}

void Animator::sequenceAppendCallback(std::uint32_t index, std::uint32_t generation, std::function<void()> callback) {
    if (!sequenceLive(index, generation)) return;
    SequenceSlot& q = sequences_[index];
    SequenceItem item;
    // A callback has no length, so it sits at the current end and leaves the duration as it was.
    item.beginSeconds = item.endSeconds = q.durationSeconds;
    item.index = static_cast<std::uint32_t>(q.callbacks.size());
    item.kind = ItemKind::Callback;
    q.callbacks.push_back(std::move(callback));
    q.items.push_back(item);
    ++q.openItems;
    q.joinAtSeconds = item.beginSeconds;
}

void Animator::sequenceSetDelay(std::uint32_t index, std::uint32_t generation, float delaySeconds) {
    // Elapsed time is kept and the delay is subtracted at each update, so a change in mid-play
    // shifts the position on the timeline.
    if (sequenceLive(index, generation)) sequences_[index].delaySeconds = nonNegativeSeconds(delaySeconds);
}

void Animator::sequenceSetTarget(std::uint32_t index, std::uint32_t generation, Owner target) {
    if (!sequenceLive(index, generation)) return;
    SequenceSlot& q = sequences_[index];
    // The old key's count is dropped before the new one is added, so the sequence is counted under
    // one key at most.
    if (!q.target.isNull()) dropTargetRef(q.target.address());
    q.target = target;
    if (!target.isNull()) addTargetRef(target.address());
}

void Animator::sequenceOnComplete(std::uint32_t index, std::uint32_t generation, std::function<void()> action) {
    if (sequenceLive(index, generation) && action) sequences_[index].actions.push_back(std::move(action));
}

// Plays out everything left at once, without regard to the clock, the delay or trailing intervals.
// With tween A over 0 to 1 and B over 1 to 3, the order is A begins, A ends, B begins, B ends.
void Animator::sequenceComplete(std::uint32_t index, std::uint32_t generation) {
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
                // Lowers openItems for a tween that is gone; without it the outer loop would not
                // end.
                endSequenceItem(index, id);
                continue;
            }
            const TweenSlot& s = tweens_[item.index];
            if (!s.begun) events.push_back(Event{item.beginSeconds, 1, id});
            events.push_back(Event{item.endSeconds, 0, id});
        }
        std::sort(events.begin(), events.end());
        for (const Event& ev : events) {
            // Copied, because the actions below may add items and move the list.
            const SequenceItem item = sequences_[index].items[ev.item];
            // An earlier event or an action may have closed this item since the events were
            // collected.
            if (item.done) continue;
            // Also serves a tween of zero length: its end sorts before its begin at the same
            // instant, so it begins here and its later begin event finds the item done.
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
    // Neither the sequence's actions nor those of its tweens run.
    if (sequenceLive(index, generation)) releaseSequence(index);
}

float Animator::sequenceDuration(std::uint32_t index, std::uint32_t generation) const {
    // Covers the delays of placed tweens but not the sequence's own delay.
    return sequenceLive(index, generation) ? sequences_[index].durationSeconds : 0.f;
}

}  // namespace pel
