/*
 * Checks the credit for time spent away, the stored stamp it is computed from and the text that
 * names a span. AwayStamp keeps the pause time as text in a prefs store, AwayCredit::of turns that
 * time, the current clock and a switch into a kind and a number of seconds to play, and
 * awaySpanText words a span for the player.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "level/AwayCredit.h"
#include "platform/store/MemoryPrefsStore.h"

namespace pel {
namespace {

// The cases are offsets from this fixed time, so no result depends on the real clock.
constexpr std::int64_t kNoon = 1798977600;

TEST(AwayCredit, TheClockDecidesWhatIsPlayed) {
    using K = AwayCredit::Kind;
    struct Case {
        std::optional<std::int64_t> pausedAt;
        std::int64_t now;
        bool on;
        K kind;
        std::int64_t play;
    };
    // Rows sit on both sides of the limits: 60 s away earns nothing and 61 s is paid in full;
    // 28800 s is paid and 28801 s is capped to 28800. A stamp in the future counts as ClockBack
    // only beyond 60 s.
    const Case cases[] = {
        {std::nullopt, kNoon, true, K::None, 0},          // never stamped
        {kNoon, 0, true, K::None, 0},                     // no clock
        {kNoon - 60, kNoon, true, K::None, 0},            // a minute is no time away
        {kNoon - 61, kNoon, true, K::Paid, 61},
        {kNoon - 8 * 3600, kNoon, true, K::Paid, 8 * 3600},
        {kNoon - 8 * 3600 - 1, kNoon, true, K::Capped, 8 * 3600},
        {0, kNoon, true, K::None, 0},                     // a stamp of 1970 is no stamp
        {kNoon + 60, kNoon, true, K::None, 0},            // a clock corrected by a minute says nothing
        {kNoon + 61, kNoon, true, K::ClockBack, 0},
        {kNoon - 2 * 3600, kNoon, false, K::Off, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "away " << (c.pausedAt ? kNoon - *c.pausedAt : -1) << " on " << c.on);
        const AwayCredit credit = AwayCredit::of(c.pausedAt, c.now, c.on);
        EXPECT_EQ(credit.kind, c.kind);
        EXPECT_EQ(credit.playSeconds, c.play);
    }
}

TEST(AwayStamp, ReadsBackOnlyWhatThisGameWrites) {
    MemoryPrefsStore store;
    EXPECT_FALSE(AwayStamp::read(store));
    AwayStamp::write(store, kNoon);
    EXPECT_EQ(AwayStamp::read(store), kNoon);
    // Rejects signs, spaces, fractions, zero, a number too big for 64 bits and one that fits but
    // is out of range. A reason must come with the refusal.
    for (const char* text : {"", "abc", "-1", "+5", "0", "1.5", " 12", "99999999999999999999", "253402300800"}) {
        SCOPED_TRACE(text);
        store.setText(AwayStamp::kKey, text);
        std::string why;
        EXPECT_FALSE(AwayStamp::read(store, &why));
        EXPECT_FALSE(why.empty());
    }
    store.setText(AwayStamp::kKey, "keep");
    AwayStamp::write(store, -3);  // a clock before 1970 is not kept
    EXPECT_EQ(store.getText(AwayStamp::kKey), "keep");
}

// Shows at most two units and drops the rest, so 61 s reads "1 min"; a zero second unit is left
// out, and the sign is ignored.
TEST(AwayCredit, SpansReadAsAPlayerSaysThem) {
    EXPECT_EQ(awaySpanText(45), "45 s");
    EXPECT_EQ(awaySpanText(61), "1 min");
    EXPECT_EQ(awaySpanText(2 * 3600), "2 h");
    EXPECT_EQ(awaySpanText(2 * 3600 + 15 * 60), "2 h 15 min");
    EXPECT_EQ(awaySpanText(-(3 * 86400 + 4 * 3600)), "3 d 4 h");
}

}  // namespace
}  // namespace pel
