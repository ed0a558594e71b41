/*
 * Keeps deferred calls sorted by due time so that runDue() can fire them as a prefix of calls_.
 * During a run it holds references into that vector, so additions go to incoming_ and cancelling
 * only clears alive. When the run ends, settle() erases what is finished and merges the additions.
 */
#include "platform/loop/Scheduler.h"

#include <algorithm>

namespace pel {

void Scheduler::add(Owner owner, std::string name, double dueTimeSeconds, std::function<void()> fn) {
    Entry e{dueTimeSeconds, nextSeq_++, owner, std::move(name), std::move(fn), true};
    if (running_) {
        incoming_.push_back(std::move(e));
    } else {
        insertSorted(std::move(e));
    }
}

// With calls due at 1, 2 and 2, a new one due at 2 goes last and one due at 1.5 goes second.
void Scheduler::insertSorted(Entry e) {
    // Seqs only grow, so placing after equal due times keeps ties in call order.
    auto at = std::upper_bound(calls_.begin(), calls_.end(), e.dueTimeSeconds,
                               [](double due, const Entry& x) { return due < x.dueTimeSeconds; });
    calls_.insert(at, std::move(e));
}

template <class Pred>
std::size_t Scheduler::removeIf(Pred pred) {
    std::size_t removed = 0;
    for (auto* list : {&calls_, &incoming_}) {
        for (Entry& e : *list) {
            // A call is marked dead before it fires, so one that cancels itself by name is not
            // counted.
            if (e.alive && pred(e)) {
                e.alive = false;
                ++removed;
            }
        }
    }
    if (removed > 0) {
        // A running call's function must outlive its own cancel; sweep after the run.
        if (running_) {
            dirty_ = true;
        } else {
            std::erase_if(calls_, [](const Entry& e) { return !e.alive; });
        }
    }
    return removed;
}

std::size_t Scheduler::cancel(Owner owner, std::string_view name) {
    return removeIf([&](const Entry& e) { return e.owner.matches(owner) && e.name == name; });
}

std::size_t Scheduler::cancelOwner(Owner owner) {
    // A null owner matches the calls that were made without one.
    return removeIf([&](const Entry& e) { return e.owner.matches(owner); });
}

bool Scheduler::isPending(Owner owner, std::string_view name) const {
    const auto match = [&](const Entry& e) {
        return e.alive && e.owner.live() && e.owner.matches(owner) && e.name == name;
    };
    return std::any_of(calls_.begin(), calls_.end(), match) || std::any_of(incoming_.begin(), incoming_.end(), match);
}

std::vector<Scheduler::PendingInvoke> Scheduler::pending() const {
    std::vector<const Entry*> live;
    for (const auto* list : {&calls_, &incoming_}) {
        for (const Entry& e : *list) {
            if (e.alive && e.owner.live()) live.push_back(&e);
        }
    }
    // Entries of incoming_ were collected after those of calls_ whatever their due time, so both
    // lists need sorting together.
    std::stable_sort(live.begin(), live.end(), [](const Entry* a, const Entry* b) {
        return a->dueTimeSeconds != b->dueTimeSeconds ? a->dueTimeSeconds < b->dueTimeSeconds : a->seq < b->seq;
    });
    std::vector<PendingInvoke> out;
    out.reserve(live.size());
    for (const Entry* e : live) out.push_back({e->owner.address(), e->name, e->dueTimeSeconds});
    return out;
}

// The fired prefix must go before incoming_ is merged: an added call with an early due time would
// land inside it, and the count in ran would then erase the wrong entries.
void Scheduler::settle(std::size_t ran) {
    running_ = false;
    // Everything in the first `ran` slots has fired or was cancelled.
    calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(ran));
    if (dirty_) {
        std::erase_if(calls_, [](const Entry& e) { return !e.alive; });
        dirty_ = false;
    }
    if (incoming_.empty()) return;
    for (Entry& e : incoming_) {
        // A call both added and cancelled during the run is dropped here without entering calls_.
        if (e.alive) insertSorted(std::move(e));
    }
    incoming_.clear();
}

}  // namespace pel
