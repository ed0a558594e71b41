/*
 * Checks the order in which CallbackList runs its entries and what happens when the list is
 * changed, re-entered or left by an exception during a run. Recorder wraps one list, hands out the
 * ids and collects names as callbacks fire, so a test compares whole runs as lists of names.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/loop/CallbackList.h"

using namespace pel;

namespace {

struct Recorder {
    CallbackList<int> list;
    std::vector<std::string> calls;
    CallbackId nextId = 1;

    CallbackId add(int order, const void* owner, std::string name) {
        return addFn(order, owner, [this, name](int) { calls.push_back(name); });
    }
    // The list takes its ids from the caller. Counting starts at 1, so a CallbackId variable still
    // at 0 matches no entry.
    CallbackId addFn(int order, const void* owner, std::function<void(int)> fn) {
        const CallbackId id = nextId++;
        list.add(id, order, owner, std::move(fn));
        return id;
    }
    std::vector<std::string> run() {
        calls.clear();
        list.forEach([](auto& fn) { fn(0); });
        return calls;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST(CallbackList, RunsLowerOrderFirstThenRegistrationOrder) {
    Recorder r;
    r.add(2, nullptr, "late1");
    r.add(0, nullptr, "mid");
    r.add(2, nullptr, "late2");
    r.add(-5, nullptr, "early");
    EXPECT_EQ(r.run(), (Names{"early", "mid", "late1", "late2"}));
}

TEST(CallbackList, AddsWaitForTheNextRunWhileRemovalsTakeEffectAtOnce) {
    Recorder r;
    int ownerA = 0, ownerB = 0;
    CallbackId later = 0;
    CallbackId addedThenRemoved = 0;
    bool firstRun = true;
    // Changes the list only in the first run. The second run then shows the settled result:
    // "added" comes before "driver" by its order of -1, and with "self" and the removed entries
    // gone, two remain.
    r.addFn(0, nullptr, [&](int) {
        r.calls.push_back("driver");
        if (!firstRun) return;
        firstRun = false;
        r.add(-1, nullptr, "added");  // lower order, still waits for the next run
        addedThenRemoved = r.add(5, nullptr, "addedThenRemoved");
        r.list.remove(addedThenRemoved);
        r.list.remove(later);
        r.list.removeOwner(&ownerB);
    });
    // Removes itself and then reads its own captures: must still be alive.
    CallbackId self = 0;
    const std::string selfName = "self";
    self = r.addFn(1, &ownerA, [&r, &self, selfName](int) {
        r.list.remove(self);
        r.calls.push_back(selfName);
    });
    later = r.add(2, nullptr, "later");
    r.add(3, &ownerB, "ownedByB");

    EXPECT_EQ(r.run(), (Names{"driver", "self"}));
    EXPECT_EQ(r.run(), (Names{"added", "driver"}));
    EXPECT_EQ(r.list.size(), 2u);
}

TEST(CallbackList, NestedRunSeesSameEntriesAndDefersAddsToTheEnd) {
    Recorder r;
    int depth = 0;
    r.addFn(0, nullptr, [&](int) {
        r.calls.push_back("outer" + std::to_string(depth));
        // Only the first call nests, as depth is 0 just once. The outer run logs outer0, the inner
        // one logs outer1 and tail, then the outer run goes on to its own tail. "fromNested"
        // appears in neither, because adds wait until the outermost run is over.
        if (depth++ == 0) {
            r.add(9, nullptr, "fromNested");
            r.list.forEach([](auto& fn) { fn(0); });
        }
    });
    r.add(1, nullptr, "tail");
    EXPECT_EQ(r.run(), (Names{"outer0", "outer1", "tail", "tail"}));
    depth = 5;
    EXPECT_EQ(r.run(), (Names{"outer5", "tail", "fromNested"}));
}

TEST(CallbackList, ThrowingCallbackLeavesListConsistent) {
    Recorder r;
    bool thrown = false;
    r.addFn(0, nullptr, [&](int) {
        if (thrown) return;
        thrown = true;
        r.add(1, nullptr, "addedBeforeThrow");
        throw std::runtime_error("boom");
    });
    const CallbackId doomed = r.add(2, nullptr, "doomed");
    EXPECT_THROW(r.list.forEach([](auto& fn) { fn(0); }), std::runtime_error);
    // The exception left the run before "doomed" was reached, so it must still be registered and
    // removable. The next run shows that the entry added before the throw was not lost either.
    EXPECT_TRUE(r.list.remove(doomed));
    EXPECT_EQ(r.run(), (Names{"addedBeforeThrow"}));
}
