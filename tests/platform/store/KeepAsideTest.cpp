/*
 * Exercises keepAside against an in-memory store, going from a missing key through text and
 * integer values to a second label. Each step builds on the entries left by the one before, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include "platform/store/KeepAside.h"
#include "platform/store/MemoryPrefsStore.h"

namespace pel {
namespace {

TEST(KeepAside, CopiesTheValueAsItsKindUnderTheFirstFreeNumber) {
    MemoryPrefsStore store;
    EXPECT_EQ(keepAside(store, "gameStr", "unreadable"), "");
    EXPECT_TRUE(store.entries().empty());

    store.setText("gameStr", "{broken");
    store.setText("gameStr.unreadable-1", "older");
    // Number 1 is taken by the older copy, so the search moves on to 2 and leaves that copy alone.
    EXPECT_EQ(keepAside(store, "gameStr", "unreadable"), "gameStr.unreadable-2");
    EXPECT_EQ(store.getText("gameStr.unreadable-2"), "{broken");
    EXPECT_EQ(store.getText("gameStr.unreadable-1"), "older");
    EXPECT_EQ(store.getText("gameStr"), "{broken");  // the caller replaces it

    store.setInt("gameStr", 0);
    EXPECT_EQ(keepAside(store, "gameStr", "unreadable"), "gameStr.unreadable-3");
    EXPECT_TRUE(store.hasKey("gameStr.unreadable-3"));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.getInt("gameStr.unreadable-3", -1), 0);
    EXPECT_EQ(store.getText("gameStr.unreadable-3", "not text"), "not text");

    store.setText("gameStr", "");
    EXPECT_EQ(keepAside(store, "gameStr", "before-upgrade"), "gameStr.before-upgrade-1");
    EXPECT_EQ(store.getText("gameStr.before-upgrade-1", "not text"), "");
}

}  // namespace
}  // namespace pel
