/*
 * Feeds rounds of window events to WindowPresence and checks the change reported for each. The
 * object remembers earlier rounds, so the same event can give Pause, Resume or None depending on
 * what came before it.
 */
#include "app/WindowPresence.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using pel::WindowEvents;
using pel::WindowPresence;
using Change = WindowPresence::Change;

WindowEvents minimised() {
    WindowEvents e;
    e.minimised = true;
    return e;
}
WindowEvents restored() {
    WindowEvents e;
    e.restored = true;
    return e;
}
// Leaving focused unset differs from setting it to false: an empty round reports None, while a
// lost focus pauses.
WindowEvents focus(bool on) {
    WindowEvents e;
    e.focused = on;
    return e;
}

TEST(WindowPresence, LeavingAnyWayPausesOnceAndOnlyAFullReturnResumes) {
    struct Case {
        const char* name;
        std::vector<WindowEvents> rounds;
        std::vector<Change> want;
    };
    const Case cases[] = {
        {"focus lost and back", {focus(false), focus(true)}, {Change::Pause, Change::Resume}},
        {"minimised and restored", {minimised(), restored()}, {Change::Pause, Change::Resume}},
        // A minimise takes the focus too; a restore alone is not back until the focus is.
        {"minimised with focus",
         {minimised(), focus(false), restored(), focus(true)},
         {Change::Pause, Change::None, Change::None, Change::Resume}},
        // Focus back while still minimised: still away.
        {"focused while minimised",
         {focus(false), minimised(), focus(true), restored()},
         {Change::Pause, Change::None, Change::None, Change::Resume}},
        {"a round with nothing", {WindowEvents{}}, {Change::None}},
        {"a second loss", {focus(false), focus(false)}, {Change::Pause, Change::None}},
        {"focus without a loss", {focus(true)}, {Change::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // State must not leak between cases. "a second loss" ends while away, so with a shared
        // object the following focus(true) would report Resume instead of None.
        WindowPresence presence;
        // Guards the indexing of want below, as both lists are walked with one index.
        ASSERT_EQ(c.rounds.size(), c.want.size());
        for (std::size_t i = 0; i < c.rounds.size(); ++i) EXPECT_EQ(presence.update(c.rounds[i]), c.want[i]) << i;
    }
}

}  // namespace
