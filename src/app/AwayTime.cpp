/*
 * Pays for time spent away by running it as ordinary engine frames. A wall-clock stamp in the
 * prefs store marks when the game was last alive: afterFrame() renews it during play and
 * beforePause() writes it at a pause. The first frame after start-up and each afterResume() pass
 * that stamp and the present time to pay(), which works out the credit, stamps anew and lets
 * play() run the frames. Gains are the difference between the counters before and after.
 */
#include "app/AwayTime.h"

#include <algorithm>
#include <string>

#include "app/GameSession.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "puzzle/PuzzlePC.h"
#include "services/ZbSound.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel {

namespace {

bool levelEndShown(MainControl& mc) { return mc.pm && mc.pm->panelGame && mc.pm->panelGame->isLevelEndShown(); }

std::string describe(const AwayCredit& c) {
    switch (c.kind) {
    case AwayCredit::Kind::None: return {};
    case AwayCredit::Kind::Off: return "away: " + std::to_string(c.awaySeconds) + " s away; time away is switched off";
    case AwayCredit::Kind::Paid: return "away: " + std::to_string(c.awaySeconds) + " s away, the crew plays them";
    case AwayCredit::Kind::Capped:
        return "away: " + std::to_string(c.awaySeconds) + " s away, more than the " +
               std::to_string(AwayCredit::kCapSeconds) + " s that count; the crew plays " +
               std::to_string(c.playSeconds) + " s";
    case AwayCredit::Kind::ClockBack:
        // awaySeconds is negative in this case, so the sign is turned for the message: -30 reads
        // as "30 s earlier".
        return "away: the clock reads " + std::to_string(-c.awaySeconds) +
               " s earlier than at the pause; no time away counts";
    }
    return {};
}

}  // namespace

AwayTime::AwayTime(GameSession& session, WallClock wallClock)
    : session_(session), wallClock_(std::move(wallClock)) {}

AwayReport AwayTime::play(GameSession& session, const AwayCredit& credit) {
    AwayReport report;
    report.credit = credit;
    MainControl& mc = session.mainControl();
    LevelControl* lc = mc.levelControl;
    // With nothing to play, no running level, or a level already at its end, the report goes back
    // holding only the credit.
    if (credit.playSeconds <= 0 || !lc || !lc->currentPuzzle || !lc->isPlay || levelEndShown(mc)) return report;
    Engine& engine = session.engine();
    const PuzzlePC* puzzle = lc->currentPuzzle;
    const int placedBefore = puzzle->completedPiciesCount;
    const int goldBefore = mc.zbPrefs->gameJson.goldChain;
    const int gemsBefore = mc.zbPrefs->gameJson.gemCount;
    const bool soundWas = mc.zbSound && mc.zbSound->isSound;
    // The catch-up frames run back to back, so sound is muted for them and the earlier setting put
    // back afterwards.
    if (mc.zbSound) mc.zbSound->setSound(false);
    mc.isAwayPlaying = true;

    // Whole frames, as the window would have run them; a level that ends stops the clock.
    const double start = engine.loop().time();
    // The cast drops a last partial frame, so the time played never exceeds the credit.
    const auto frames = static_cast<std::int64_t>(static_cast<double>(credit.playSeconds) / kFrameSeconds);
    for (std::int64_t f = 0; f < frames; ++f) {
        engine.step(kFrameSeconds);
        if (levelEndShown(mc)) {
            report.levelFinished = true;
            // Leaves the loop rather than the function, so the away flag and the sound are still
            // restored below.
            break;
        }
    }

    mc.isAwayPlaying = false;
    if (mc.zbSound) mc.zbSound->setSound(soundWas);
    // Adding 0.5 before the cast rounds to the nearest second: 59.98 becomes 60, not 59.
    report.playedSeconds = static_cast<std::int64_t>(engine.loop().time() - start + 0.5);
    // Nothing is bought while away, so the counters only rise; the level's puzzle is the same one.
    if (lc->currentPuzzle == puzzle) report.piecesPlaced = std::max(0, puzzle->completedPiciesCount - placedBefore);
    report.goldEarned = std::max(0, mc.zbPrefs->gameJson.goldChain - goldBefore);
    report.gemsEarned = std::max(0, mc.zbPrefs->gameJson.gemCount - gemsBefore);
    return report;
}

void AwayTime::pay(std::optional<std::int64_t> pausedAt, std::int64_t now) {
    MainControl& mc = session_.mainControl();
    const AwayCredit credit = AwayCredit::of(pausedAt, now, mc.zbPrefs->gameJson.isAwayPays);
    if (const std::string line = describe(credit); !line.empty()) session_.engine().log().info(line);
    // Stamped first: the time away is paid once, also when the game dies while it plays.
    stamp(now);
    if (credit.kind == AwayCredit::Kind::None || credit.kind == AwayCredit::Kind::Off) return;
    AwayReport report = play(session_, credit);
    session_.engine().log().info("away: " + std::to_string(report.playedSeconds) + " s played, " +
                                 std::to_string(report.piecesPlaced) + " pieces placed, " +
                                 std::to_string(report.goldEarned) + " gold, " + std::to_string(report.gemsEarned) +
                                 " gems" + (report.levelFinished ? ", the level finished" : ""));
    // A clock set back is always told; time away only when the crew did something with it (not on
    // a fresh level with no worker yet, nor on a level already waiting at its end).
    const bool worked = report.piecesPlaced > 0 || report.goldEarned > 0 || report.levelFinished;
    if (mc.panelAway && (credit.kind == AwayCredit::Kind::ClockBack || worked)) mc.panelAway->show(report);
    lastReport_ = report;
}

void AwayTime::stamp(std::int64_t now) {
    // A time of zero or less means no usable clock, and writing it would destroy the stamp already
    // stored.
    if (now <= 0) return;
    AwayStamp::write(session_.engine().prefs(), now);
    lastStamp_ = now;
}

void AwayTime::afterFrame() {
    if (!startPaid_) {
        // No stamp is written before start-up finishes, so the one left by the previous run is
        // still there to be read.
        if (!session_.startupFinished()) return;
        startPaid_ = true;
        const std::int64_t now = wallClock_ ? wallClock_() : 0;
        std::string why;
        std::optional<std::int64_t> pausedAt = AwayStamp::read(session_.engine().prefs(), &why);
        if (!why.empty()) session_.engine().log().warn("away: " + why + "; no time away is paid");
        // A set startAway_ overrides the stored stamp: with a value of 600, the pause is taken to
        // be 600 seconds before now.
        if (startAway_) pausedAt = now - *startAway_;
        pay(pausedAt, now);
        return;
    }
    // Renewing the stamp during a pause would move the pause time forward and shrink the time
    // afterResume() pays for.
    if (session_.engine().loop().isPaused()) return;
    const std::int64_t now = wallClock_ ? wallClock_() : 0;
    // The second test covers a clock set back: with lastStamp_ 1000 and now 400 the difference is
    // -600, and without it no stamp would be written until the clock caught up.
    if (now > 0 && (now - lastStamp_ >= kRestampSeconds || now < lastStamp_)) stamp(now);
}

void AwayTime::beforePause() {
    // A pause before the start has been paid leaves the stamp alone, since overwriting it would
    // lose the time away since the previous run.
    if (startPaid_ && wallClock_) stamp(wallClock_());
}

void AwayTime::afterResume() {
    if (!startPaid_ || !wallClock_) return;
    pay(AwayStamp::read(session_.engine().prefs()), wallClock_());
}

}  // namespace pel
