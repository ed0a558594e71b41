#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "level/AwayCredit.h"
#include "ui/PanelAway.h"

namespace pel {

class GameSession;

// Pays the player's time away (the rules are AwayCredit's). Keeps the wall clock's stamp at every
// pause and now and then during play; when start-up is over, and when the game comes back from a
// pause, lets the crew play the time away by the game's own rules, frame after frame as fast as the
// machine runs, and shows what they did on the "While you were away" panel.
class AwayTime {
public:
    using WallClock = std::function<std::int64_t()>;  // seconds since 1970, UTC; 0 or less: unknown
    static constexpr float kFrameSeconds = 1.f / 60.f;  // the frames of a game in a window
    static constexpr std::int64_t kRestampSeconds = 30;

    AwayTime(GameSession& session, WallClock wallClock);

    // The time away the start pays for, in place of what the stored stamp says (negative: a clock
    // set back). Only before start-up is over.
    void setAwayAtStart(std::int64_t seconds) { startAway_ = seconds; }

    // After every frame: pays the start once start-up is over, and keeps the stamp fresh.
    void afterFrame();
    void beforePause();
    void afterResume();

    // What the last payment did; none before one was made.
    const std::optional<AwayReport>& lastReport() const { return lastReport_; }

    // The crew alone for `credit.playSeconds` of game time, or until the level ends and its
    // level-end panel shows: no purchases, no taps, no finger held, no ads, no sounds.
    static AwayReport play(GameSession& session, const AwayCredit& credit);

private:
    void pay(std::optional<std::int64_t> pausedAt, std::int64_t now);
    void stamp(std::int64_t now);

    GameSession& session_;
    WallClock wallClock_;
    std::optional<std::int64_t> startAway_;
    std::optional<AwayReport> lastReport_;
    bool startPaid_ = false;
    std::int64_t lastStamp_ = 0;
};

}  // namespace pel
