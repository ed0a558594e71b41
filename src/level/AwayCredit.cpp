/*
 * Turns a stored pause time and the current clock into the seconds to be played unattended, keeps
 * that pause time in the store as decimal text, and words a span for display. The reader returns
 * nothing for absent or malformed text, and the ruling takes that as "no stamp", so one result can
 * be passed straight to the other.
 */
#include "level/AwayCredit.h"

#include <charconv>

#include "platform/store/PrefsStore.h"

namespace pel {

AwayCredit AwayCredit::of(std::optional<std::int64_t> pausedAt, std::int64_t now, bool isAwayPays) {
    AwayCredit c;
    if (!pausedAt || *pausedAt <= 0 || now <= 0) return c;
    c.awaySeconds = now - *pausedAt;
    // Tested before the span, so with the switch off even a clock set back gives Off, with
    // awaySeconds filled in and playSeconds 0.
    if (!isAwayPays) {
        c.kind = Kind::Off;
    } else if (c.awaySeconds < -kMinSeconds) {
        c.kind = Kind::ClockBack;
    } else if (c.awaySeconds <= kMinSeconds) {
        c.kind = Kind::None;
    } else if (c.awaySeconds > kCapSeconds) {
        // 28800 s is still paid in full; 28801 s lands here and pays 28800.
        c.kind = Kind::Capped;
        c.playSeconds = kCapSeconds;
    } else {
        c.kind = Kind::Paid;
        c.playSeconds = c.awaySeconds;
    }
    return c;
}

void AwayStamp::write(PrefsStore& store, std::int64_t epochSeconds) {
    if (epochSeconds <= 0 || epochSeconds > kLargest) return;  // a clock this game cannot read back
    store.setText(kKey, std::to_string(epochSeconds));
}

std::optional<std::int64_t> AwayStamp::read(const PrefsStore& store, std::string* error) {
    if (!store.hasKey(kKey)) return std::nullopt;
    const std::string text = store.getText(kKey);
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first non-digit without an error, so "120x" would read as 120 but
    // for the stop != end test.
    if (text.empty() || text.front() == '-' || text.front() == '+' || ec != std::errc() || stop != end ||
        value < 1 || value > kLargest) {
        if (error) *error = "\"awayPausedAt\" is not a time this game writes";
        return std::nullopt;
    }
    return value;
}

std::string awaySpanText(std::int64_t seconds) {
    if (seconds < 0) seconds = -seconds;
    const std::int64_t minutes = seconds / 60;
    const std::int64_t hours = minutes / 60;
    const std::int64_t days = hours / 24;
    // Remainders are dropped, not rounded: 93600 s is 26 hours and reads "1 d 2 h".
    if (days > 0) return std::to_string(days) + " d " + std::to_string(hours % 24) + " h";
    if (hours > 0) return minutes % 60 ? std::to_string(hours) + " h " + std::to_string(minutes % 60) + " min"
                                       : std::to_string(hours) + " h";
    if (minutes > 0) return std::to_string(minutes) + " min";
    return std::to_string(seconds) + " s";
}

}  // namespace pel
