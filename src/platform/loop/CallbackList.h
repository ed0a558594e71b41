#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/loop/Owner.h"
#include "platform/loop/Registration.h"

namespace pel {

// Callbacks run lower order first, equal orders in registration order. Callbacks may change the
// list while it runs: an entry added then waits for the next run, an entry removed stops at once.
// A removed function is destroyed only once the run is over, since it may be the one executing.
// An entry whose owner was freed never runs again and is dropped at the end of the run.
template <class... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    void add(CallbackId id, int order, Owner owner, Fn fn) {
        Entry e{order, id, owner, std::move(fn), true};
        if (depth_ > 0) {
            incoming_.push_back(std::move(e));
        } else {
            insertSorted(std::move(e));
        }
    }

    bool remove(CallbackId id) {
        return removeIf([id](const Entry& e) { return e.id == id; }) > 0;
    }
    std::size_t removeOwner(Owner owner) {
        return removeIf([owner](const Entry& e) { return e.owner.matches(owner); });
    }

    std::size_t size() const {
        const auto live = [](const Entry& e) { return e.alive; };
        return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), live) +
                                        std::count_if(incoming_.begin(), incoming_.end(), live));
    }
    bool empty() const { return size() == 0; }

    // call(fn) for every live entry. Re-entrant: a nested run sees the same entries.
    template <class Call>
    void forEach(Call&& call) {
        RunScope scope(*this);
        // Adds go to incoming_ while running, so entries_ neither grows nor moves here.
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            if (!e.alive) continue;
            if (!e.owner.live()) {
                e.alive = false;
                dirty_ = true;
                continue;
            }
            call(e.fn);
        }
    }

private:
    struct Entry {
        int order;
        CallbackId id;
        Owner owner;
        Fn fn;
        bool alive;
    };

    // Settles deferred changes when the outermost run ends, also when a callback throws.
    struct RunScope {
        explicit RunScope(CallbackList& l) : list(l) { ++list.depth_; }
        ~RunScope() {
            if (--list.depth_ == 0) list.settle();
        }
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;
        CallbackList& list;
    };

    static bool before(const Entry& a, const Entry& b) { return a.order != b.order ? a.order < b.order : a.id < b.id; }

    void insertSorted(Entry e) {
        auto at = std::upper_bound(entries_.begin(), entries_.end(), e, before);
        entries_.insert(at, std::move(e));
    }

    template <class Pred>
    std::size_t removeIf(Pred pred) {
        std::size_t removed = 0;
        const auto mark = [&](std::vector<Entry>& list) {
            for (Entry& e : list) {
                if (e.alive && pred(e)) {
                    e.alive = false;
                    ++removed;
                }
            }
        };
        mark(entries_);
        mark(incoming_);
        if (removed > 0) {
            if (depth_ > 0) {
                dirty_ = true;
            } else {
                std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
            }
        }
        return removed;
    }

    void settle() {
        if (dirty_) {
            std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
            dirty_ = false;
        }
        if (incoming_.empty()) return;
        for (Entry& e : incoming_) {
            if (e.alive) insertSorted(std::move(e));
        }
        incoming_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> incoming_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace pel
