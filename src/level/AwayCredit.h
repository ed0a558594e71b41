#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pel {

class PrefsStore;

// What the crew may do while the player is away, and for how long.
//
// The game keeps the host's wall clock (seconds since 1970) under "awayPausedAt" at every pause, at
// quit and every half minute of play. The next start, or a return from a pause, measures the time
// away against it: a minute or less pays nothing, up to eight hours is played out unattended, and
// longer, or a clock that jumped forwards past that, pays the eight hours and says so. A clock set
// back by more than a minute pays nothing and says so. The player's switch isAwayPays (on by
// default) turns it all off.
//
// Unattended, the crew works by the level's own rules with what the player left them: nothing is
// bought, the gold piece is not tapped, nobody holds the screen, and a level that ends waits at its
// level-end panel for the player.
struct AwayCredit {
    enum class Kind {
        None,       // nothing to pay: no stamp, no clock, or a minute or less away
        Off,        // the player turned time away off
        Paid,       // `playSeconds` of the time away are played
        Capped,     // away longer than the cap (or the clock jumped forwards): the cap is played
        ClockBack,  // the clock now reads earlier than at the pause: nothing is played
    };
    static constexpr std::int64_t kCapSeconds = 8 * 3600;
    static constexpr std::int64_t kMinSeconds = 60;  // a pause this short is no time away

    Kind kind = Kind::None;
    std::int64_t awaySeconds = 0;  // what the clock says (negative: set back)
    std::int64_t playSeconds = 0;  // game time the crew works unattended, 0 to kCapSeconds

    // A stamp `pausedAt` and the clock `now`, both seconds since 1970 (none or 0: unknown).
    static AwayCredit of(std::optional<std::int64_t> pausedAt, std::int64_t now, bool isAwayPays);
    bool shows() const { return kind == Kind::Paid || kind == Kind::Capped || kind == Kind::ClockBack; }
};

// The stamp in the store. Read back only as this game writes it: whole seconds from 1 to the year
// 9999; anything else is no stamp (with the reason, for the log).
struct AwayStamp {
    static constexpr std::string_view kKey = "awayPausedAt";
    static constexpr std::int64_t kLargest = 253402300799;  // 9999-12-31 23:59:59 UTC

    static void write(PrefsStore& store, std::int64_t epochSeconds);
    static std::optional<std::int64_t> read(const PrefsStore& store, std::string* error = nullptr);
};

// "2 h 15 min", "45 min", "3 d 4 h": a span of time away for a player to read.
std::string awaySpanText(std::int64_t seconds);

}  // namespace pel
