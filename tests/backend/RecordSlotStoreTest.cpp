/*
 * These tests drive RecordSlotStore through an in-memory slot and check what survives a page
 * reload, a damaged record, refused storage and a second page of the same save. A reload is a
 * second store opened over the same SlotShared, so a value can only come back through the text
 * that a commit put there. Failures are switched on by setting the slot's error strings, and the
 * tests then look at the store's status, the log lines and the slot's write count. Hand-made
 * records get a valid check sum first, so that the reader has to notice the fault behind it.
 */
#include "backend/web/RecordSlotStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "backend/FakeStoreSlot.h"

namespace pel {
namespace {

using test::FakeStoreSlot;
using test::SlotShared;

struct Opened {
    std::shared_ptr<SlotShared> slot;
    std::vector<std::string> log;
    std::unique_ptr<RecordSlotStore> store;
};

// A store over `slot`, as a new page load opens it.
std::unique_ptr<RecordSlotStore> reopen(const std::shared_ptr<SlotShared>& slot, std::vector<std::string>* log = nullptr) {
    // Each call wraps the shared slot in a new FakeStoreSlot with its own claim, which is how two
    // stores over one slot act as two tabs. The callback keeps the bare `log` pointer, so the
    // vector has to outlive the store; with null the lines are dropped.
    return std::make_unique<RecordSlotStore>(std::make_unique<FakeStoreSlot>(slot), [log](std::string_view line) {
        if (log) log->emplace_back(line);
    });
}

// Appends the closing line a record needs: the 64-bit FNV-1a hash of everything before it, the
// last newline included, as 16 hex digits.
std::string withSum(const std::string& body) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : body) {
        // Without the cast a byte of 0x80 or more would be sign-extended where char is signed, and
        // flip the upper bits of the hash as well.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // The line takes 4 + 16 + 1 characters and the terminating zero, 22 bytes of the 32.
    char sum[32];
    std::snprintf(sum, sizeof sum, "end %016llx\n", static_cast<unsigned long long>(h));
    return body + sum;
}

TEST(RecordSlotStore, EveryValueComesBackAfterAReload) {
    auto slot = std::make_shared<SlotShared>();
    // Bytes a record must carry whatever they are: separators, the escape itself, UTF-8, controls.
    const std::string odd = std::string("a b\nc%d\t\xc5\x9f\xc4\xb1 \x01\x7f") + std::string(1, '\0') + "end";
    {
        // This store is gone at the end of the block, before the next one opens, so nothing can be
        // carried over in memory.
        auto store = reopen(slot);
        store->setInt("level", 7);
        store->setInt("low", INT_MIN);
        store->setInt("high", INT_MAX);
        store->setText("gameStr", "{\"level\":7,\"name\":\"Ağaç\"}");
        // The zero byte in `odd` is appended as a string of its own, because building from a
        // literal would stop there; the "end" behind it shows that the value is not cut at the
        // zero.
        store->setText("odd", odd);
        store->setText("empty", "");
        store->setText("key with space%", "v");
        store->commit();
    }
    auto again = reopen(slot);
    EXPECT_EQ(again->getInt("level"), 7);
    EXPECT_EQ(again->getInt("low"), INT_MIN);
    EXPECT_EQ(again->getInt("high"), INT_MAX);
    EXPECT_EQ(again->getText("gameStr"), "{\"level\":7,\"name\":\"Ağaç\"}");
    EXPECT_EQ(again->getText("odd"), odd);
    EXPECT_TRUE(again->hasKey("empty"));
    EXPECT_EQ(again->getText("key with space%"), "v");
    EXPECT_EQ(again->status().durability, PrefsStore::Durability::Saved);
    // Printable ASCII only: the record survives any string storage unchanged.
    for (const char c : *slot->text) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << int(c);
}

TEST(RecordSlotStore, ACommitIsOneWriteSoAClosedTabKeepsTheLastWholeFrame) {
    auto slot = std::make_shared<SlotShared>();
    auto store = reopen(slot);
    store->setInt("gold", 10);
    store->setInt("workers", 1);
    store->commit();
    EXPECT_EQ(slot->writes, 1);
    store->commit();  // nothing changed: nothing written
    // Setting the value a key already has does not count as a change, so the write count stays at
    // 1.
    store->setInt("gold", 10);
    store->commit();
    EXPECT_EQ(slot->writes, 1);
    // The next frame changes both keys, and the tab dies before its commit.
    store->setInt("gold", 30);
    store->setInt("workers", 2);
    EXPECT_TRUE(store->hasPendingWrites());
    // What a new page finds in the slot as the tab died (a copy: the old store goes on below).
    auto afterCrash = reopen(std::make_shared<SlotShared>(*slot));
    EXPECT_EQ(afterCrash->getInt("gold"), 10);
    EXPECT_EQ(afterCrash->getInt("workers"), 1);
    store->commit();
    EXPECT_EQ(slot->writes, 2);
    // Copied again: opening on `slot` itself would raise its owner number and take the claim from
    // `store`, which still has to commit the deletion below.
    auto afterCommit = reopen(std::make_shared<SlotShared>(*slot));
    EXPECT_EQ(afterCommit->getInt("gold"), 30);
    EXPECT_EQ(afterCommit->getInt("workers"), 2);
    store->deleteAll();
    store->commit();
    EXPECT_TRUE(reopen(slot)->entries().empty());
}

TEST(RecordSlotStore, ARecordItCannotReadIsKeptAsideAndProgressStartsOver) {
    auto good = std::make_shared<SlotShared>();
    {
        auto store = reopen(good);
        store->setInt("level", 3);
        store->setText("gameStr", "x");
        store->commit();
    }
    const std::string record = *good->text;
    std::string flipped = record;
    // Turns "level" into "lEvel". Length and line layout stay as they were, so it is the check sum
    // that gives the change away.
    flipped[flipped.find("level") + 1] = 'E';
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not ours", "{\"gameStr\":\"...\"}"},
        {"cut short", record.substr(0, record.size() / 2)},
        {"one byte changed", flipped},
        {"no check sum line", record.substr(0, record.rfind("end "))},
        {"count too large to be ours", withSum("pelmora-store 1\n99999999999\n")},
        {"fewer entries than counted", withSum("pelmora-store 1\n2\ni a 1\n")},
        {"more entries than counted", withSum("pelmora-store 1\n1\ni a 1\ni b 2\n")},
        {"keys out of order", withSum("pelmora-store 1\n2\ni b 1\ni a 2\n")},
        {"a key twice", withSum("pelmora-store 1\n2\ni a 1\ni a 2\n")},
        {"an int that is none", withSum("pelmora-store 1\n1\ni a 12x\n")},
        {"an int beyond int", withSum("pelmora-store 1\n1\ni a 4294967296\n")},
        {"a broken escape", withSum("pelmora-store 1\n1\nt a %4\n")},
        {"an unknown kind", withSum("pelmora-store 1\n1\nf a 1\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto slot = std::make_shared<SlotShared>();
        // The text goes in before the store exists, since the record is read and judged while the
        // store opens.
        slot->text = c.text;
        std::vector<std::string> log;
        auto store = reopen(slot, &log);
        EXPECT_TRUE(store->entries().empty());
        ASSERT_EQ(slot->aside.size(), 1u);
        EXPECT_EQ(slot->aside[0], c.text);
        EXPECT_EQ(store->status().movedAsidePath, "slot.damaged");
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("unreadable"), std::string::npos) << log[0];
        // The fresh store takes the slot at its first commit.
        store->setInt("level", 0);
        store->commit();
        // The fallback is -1, so a 0 proves that the value was read from the slot.
        EXPECT_EQ(reopen(slot)->getInt("level", -1), 0);
    }
    // The good record itself reads, and is the only text this game writes.
    EXPECT_EQ(reopen(good)->getInt("level"), 3);
}

// With no copy kept, the damaged text is the only one there is. The store therefore stays in
// memory for good: the commit leaves both the text and the write count alone.
TEST(RecordSlotStore, ARecordThatCannotBeKeptAsideIsNeverWrittenOver) {
    auto slot = std::make_shared<SlotShared>();
    slot->text = "damaged";
    slot->asideError = "QuotaExceededError";
    std::vector<std::string> log;
    auto store = reopen(slot, &log);
    EXPECT_EQ(store->status().durability, PrefsStore::Durability::MemoryOnly);
    store->setInt("level", 1);
    store->commit();
    EXPECT_EQ(store->getInt("level"), 1);
    EXPECT_EQ(slot->text, "damaged");
    EXPECT_EQ(slot->writes, 0);
    ASSERT_EQ(log.size(), 1u);
}

TEST(RecordSlotStore, RefusedStoragePlaysFromMemoryAndSaysSoOnce) {
    {
        // Private mode or storage switched off: even reading is refused.
        auto slot = std::make_shared<SlotShared>();
        slot->readError = "SecurityError: access denied";
        std::vector<std::string> log;
        auto store = reopen(slot, &log);
        EXPECT_EQ(store->status().durability, PrefsStore::Durability::MemoryOnly);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("SecurityError"), std::string::npos);
        store->setInt("gold", 5);
        store->commit();
        EXPECT_EQ(store->getInt("gold"), 5);
        // A commit in memory-only mode still settles the pending changes, though nothing reaches
        // the slot.
        EXPECT_FALSE(store->hasPendingWrites());
        EXPECT_EQ(slot->writes, 0);
    }
    {
        // Quota exceeded at a commit: the last good record stays, the game goes on in memory.
        auto slot = std::make_shared<SlotShared>();
        std::vector<std::string> log;
        auto store = reopen(slot, &log);
        store->setInt("gold", 5);
        store->commit();
        // Set only after the first commit, so the slot already holds gold 5 when writing starts to
        // fail.
        slot->writeError = "QuotaExceededError: the quota has been exceeded";
        store->setInt("gold", 6);
        store->commit();
        EXPECT_EQ(store->status().durability, PrefsStore::Durability::MemoryOnly);
        EXPECT_EQ(store->status().commitError, slot->writeError);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("QuotaExceededError"), std::string::npos);
        store->setInt("gold", 7);
        store->commit();
        EXPECT_EQ(log.size(), 1u);
        EXPECT_EQ(store->getInt("gold"), 7);
        slot->writeError.clear();
        // Neither 6 nor 7 got into the slot: the failed write left the record whole, and later
        // commits log nothing more.
        EXPECT_EQ(reopen(slot)->getInt("gold"), 5);
    }
}

TEST(RecordSlotStore, ANewerPageOfTheSameSaveTakesItOverAndTheOlderStopsWriting) {
    auto slot = std::make_shared<SlotShared>();
    std::vector<std::string> log;
    auto older = reopen(slot, &log);
    older->setInt("gold", 1);
    older->commit();
    // Opening the newer store makes its claim 2 the slot's owner. The older one still holds claim
    // 1, so its next commit finds the slot taken.
    auto newer = reopen(slot);
    EXPECT_EQ(newer->getInt("gold"), 1);
    older->setInt("gold", 2);
    older->commit();
    EXPECT_EQ(older->status().durability, PrefsStore::Durability::MemoryOnly);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("another tab"), std::string::npos);
    EXPECT_EQ(older->getInt("gold"), 2);  // it plays on from memory
    newer->setInt("gold", 5);
    newer->commit();
    EXPECT_EQ(reopen(slot)->getInt("gold"), 5);
    // Gold 1 from the older page and gold 5 from the newer; the older page's 2 was never written.
    EXPECT_EQ(slot->writes, 2);
}

}  // namespace
}  // namespace pel
