/*
 * Runs one set of tests over several store implementations. A table pairs each kind's name with a
 * factory, the fixture builds a new store from it before each test, and the tests use only the
 * interface, so a new kind needs just a table row. The cases cover round trips, defaults, kind
 * changes, deletion, sorted listing and the tracking of uncommitted writes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#if !defined(__EMSCRIPTEN__)
#include "backend/store/SqlitePrefsStore.h"
#endif
#include "backend/FakeStoreSlot.h"
#include "backend/web/RecordSlotStore.h"
#include "platform/store/MemoryPrefsStore.h"
#include "TempDir.h"

// The behaviour every pel::PrefsStore shares, run against each implementation. The fixture carries
// the interface's name, so pel names are spelled out here.
namespace {

// The factory receives the fixture's temporary directory so that a kind backed by a file has
// somewhere to put it; the others ignore the argument.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<pel::PrefsStore>(const pel::test::TempDir&)> make;
};

}  // namespace

class PrefsStore : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store_ = GetParam().make(dir_); }

    // Declared before store_ because members are destroyed in reverse order: the store goes first,
    // while the directory object its file may depend on still exists.
    pel::test::TempDir dir_;
    std::unique_ptr<pel::PrefsStore> store_;
};

namespace {

const StoreKind kKinds[] = {
    {"Memory", [](const pel::test::TempDir&) { return std::make_unique<pel::MemoryPrefsStore>(); }},
#if !defined(__EMSCRIPTEN__)
    {"Sqlite", [](const pel::test::TempDir& dir) { return std::make_unique<pel::SqlitePrefsStore>(dir / "prefs.db"); }},
#endif
    // The browser's store, over a slot in memory.
    {"Slot",
     [](const pel::test::TempDir&) {
         return std::make_unique<pel::RecordSlotStore>(
             std::make_unique<pel::test::FakeStoreSlot>(std::make_shared<pel::test::SlotShared>()));
     }},
};

}  // namespace

TEST_P(PrefsStore, ReadsBackWhatWasWritten) {
    pel::PrefsStore& s = *store_;
    s.setInt("isMyPrefs", 1);
    s.setInt("min", INT_MIN);
    s.setInt("max", INT_MAX);
    s.setText("gameStr", "{\"version\":3}");
    s.setText("empty", "");
    s.setInt("isMyPrefs", 7);  // overwrite
    EXPECT_EQ(s.getInt("isMyPrefs"), 7);
    // The default of 5 differs from the stored value, so a lookup that missed the key could not
    // pass here.
    EXPECT_EQ(s.getInt("min", 5), INT_MIN);
    EXPECT_EQ(s.getInt("max"), INT_MAX);
    EXPECT_EQ(s.getText("gameStr"), "{\"version\":3}");
    EXPECT_EQ(s.getText("empty", "dflt"), "");  // an empty text is a value, not a missing key
    EXPECT_TRUE(s.hasKey("empty"));
}

TEST_P(PrefsStore, MissingKeysGiveTheDefault) {
    EXPECT_EQ(store_->getInt("lastPuzzle"), 0);
    EXPECT_EQ(store_->getInt("lastPuzzle", -3), -3);
    EXPECT_EQ(store_->getText("gameStr"), "");
    EXPECT_EQ(store_->getText("gameStr", "none"), "none");
    EXPECT_FALSE(store_->hasKey("lastPuzzle"));
}

TEST_P(PrefsStore, ReadingTheOtherKindGivesTheDefaultAndWritingItReplaces) {
    pel::PrefsStore& s = *store_;
    s.setInt("zb_rateus", 4);
    s.setText("gameStr", "x");
    EXPECT_EQ(s.getText("zb_rateus", "d"), "d");
    EXPECT_EQ(s.getInt("gameStr", 9), 9);

    // A key holds one value of one kind: writing text drops the integer 4, so getInt falls back to
    // -1 rather than returning the old number.
    s.setText("zb_rateus", "later");
    EXPECT_EQ(s.getInt("zb_rateus", -1), -1);
    EXPECT_EQ(s.getText("zb_rateus"), "later");
}

TEST_P(PrefsStore, DeleteKeyAndDeleteAllRemoveValues) {
    pel::PrefsStore& s = *store_;
    s.setInt("a", 1);
    s.setText("b", "two");
    s.deleteKey("a");
    // Deleting an absent key must be harmless and leave the other entries alone.
    s.deleteKey("never-there");
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_EQ(s.getText("b"), "two");

    s.deleteAll();
    EXPECT_FALSE(s.hasKey("b"));
    EXPECT_TRUE(s.entries().empty());
    s.setInt("c", 3);  // the store keeps working after a wipe
    EXPECT_EQ(s.getInt("c"), 3);
}

TEST_P(PrefsStore, EntriesListEveryKeySortedWithItsKind) {
    pel::PrefsStore& s = *store_;
    // Written out of order on purpose, so insertion order cannot pass for the sorted order checked
    // below.
    s.setText("zb_rateus", "no");
    s.setInt("gold", 120);
    s.setInt("alpha", -1);
    const auto entries = s.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "alpha");
    EXPECT_TRUE(entries[0].isInt);
    EXPECT_EQ(entries[0].intValue, -1);
    EXPECT_EQ(entries[1].key, "gold");
    EXPECT_EQ(entries[1].intValue, 120);
    EXPECT_EQ(entries[2].key, "zb_rateus");
    EXPECT_FALSE(entries[2].isInt);
    EXPECT_EQ(entries[2].textValue, "no");
}

TEST_P(PrefsStore, PendingWritesLastUntilCommitAndOnlyRealChangesCount) {
    pel::PrefsStore& s = *store_;
    EXPECT_FALSE(s.hasPendingWrites());
    s.setInt("gold", 5);
    s.setText("gameStr", "{}");
    EXPECT_TRUE(s.hasPendingWrites());
    s.commit();
    EXPECT_FALSE(s.hasPendingWrites());

    // Everything is committed at this point, so the flag can only rise if one of these three calls
    // counts as a change; none alters the stored contents.
    s.setInt("gold", 5);  // same value
    s.setText("gameStr", "{}");
    s.deleteKey("missing");
    EXPECT_FALSE(s.hasPendingWrites());

    s.deleteKey("gold");
    EXPECT_TRUE(s.hasPendingWrites());
    s.commit();
    EXPECT_FALSE(s.hasPendingWrites());
    EXPECT_FALSE(s.hasKey("gold"));
}

// The generator ends each test name with its kind, as in
// Impl/PrefsStore.MissingKeysGiveTheDefault/Memory, instead of an index. GoogleTest needs these
// suffixes to be unique and made of letters, digits or underscores, which limits what a name in
// kKinds may be.
INSTANTIATE_TEST_SUITE_P(Impl, PrefsStore, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<StoreKind>& p) { return std::string(p.param.name); });
