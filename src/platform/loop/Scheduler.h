#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/loop/LoopClock.h"
#include "platform/loop/Owner.h"

namespace pel {

// Deferred calls, each due at an absolute clock time. The name is for cancelling and logs. A call
// whose owner was freed is skipped.
class Scheduler {
public:
    struct PendingInvoke {
        const void* owner;
        std::string name;
        double dueTimeSeconds;
    };

    void add(Owner owner, std::string name, double dueTimeSeconds, std::function<void()> fn);

    // Every pending call of owner with this name; returns how many were dropped.
    std::size_t cancel(Owner owner, std::string_view name);
    std::size_t cancelOwner(Owner owner);
    bool isPending(Owner owner, std::string_view name) const;
    bool empty() const { return calls_.empty() && incoming_.empty(); }

    // Soonest first; for logs and debugging, allocates.
    std::vector<PendingInvoke> pending() const;

    // call(name, fn) for every call due at nowSeconds, soonest first, ties in the order they
    // were added. Calls added meanwhile wait for the next run even when already due, so a call
    // that re-arms itself with no delay cannot spin here.
    template <class Call>
    void runDue(double nowSeconds, Call&& call) {
        if (calls_.empty()) return;
        RunScope scope(*this);
        // Sorted by due time, so the due calls are a prefix; adds go to incoming_ meanwhile.
        for (; scope.ran < calls_.size(); ++scope.ran) {
            Entry& e = calls_[scope.ran];
            if (!LoopClock::reached(nowSeconds, e.dueTimeSeconds)) break;
            if (!e.alive) continue;
            e.alive = false;  // fired: no longer pending, even from inside its own call
            if (!e.owner.live()) continue;
            call(static_cast<const std::string&>(e.name), e.fn);
        }
    }

private:
    struct Entry {
        double dueTimeSeconds;
        std::uint64_t seq;
        Owner owner;
        std::string name;
        std::function<void()> fn;
        bool alive;
    };

    struct RunScope {
        explicit RunScope(Scheduler& s) : scheduler(s) { scheduler.running_ = true; }
        ~RunScope() { scheduler.settle(ran); }
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;
        Scheduler& scheduler;
        std::size_t ran = 0;
    };

    void insertSorted(Entry e);
    template <class Pred>
    std::size_t removeIf(Pred pred);
    void settle(std::size_t ran);

    std::vector<Entry> calls_;     // sorted by (due time, seq)
    std::vector<Entry> incoming_;  // added during runDue
    std::uint64_t nextSeq_ = 0;
    bool running_ = false;
    bool dirty_ = false;
};

}  // namespace pel
