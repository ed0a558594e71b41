// Commands that run the game: start, frames, the window's size, the platform's notifications, the bot.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/AwayTime.h"
#include "app/HeadlessDriver.h"
#include "app/driver/DriverCommands.h"
#include "app/driver/DriverContext.h"
#include "core/MainControl.h"
#include "platform/engine/Engine.h"
#include "platform/loop/LoopClock.h"

namespace pel::driver {

namespace {
// The length of a frame when cmdStep is given no "dt".
constexpr double kDefaultFrameSeconds = 1.0 / 60.0;
}  // namespace

// A session starts once: a second start answers ok with a note and does nothing more, so its
// "away" is not even looked at. A first start hands over the away time, starts, draws if asked and
// then reports what the absence brought.
Json cmdStart(DriverContext& context, const Json& command) {
    const bool run = optionalBoolField(command, "run").value_or(true);
    GameSession& session = context.session;
    if (session.started()) return Json{{"ok", true}, {"note", "already started"}};
    // Time away is off in the driver unless a start asks for it: the seconds the player was away.
    if (const Json* f = findField(command, "away")) {
        const double away = asNumber(*f, "\"away\"");
        constexpr double kMaxAwaySeconds = 10.0 * 365 * 86400;  // ten years, either way
        // Written as a negated comparison so that NaN fails it too. Together with the whole-number
        // test it makes the cast to a 64-bit integer exact: 3600 and -3600 pass, 1.5 does not.
        if (!(std::abs(away) <= kMaxAwaySeconds) || away != std::floor(away))
            throw Malformed("\"away\" must be whole seconds from -315360000 to 315360000");
        // Must come before the start below, because the time away is paid as part of starting.
        session.payAwayAtStart(static_cast<std::int64_t>(away));
    }
    if (run)
        session.start();
    else
        session.startScene();
    context.drawIfAsked();
    // Checked only for a full start, as startScene alone is not expected to complete start-up. The
    // drawing above has already happened by then, so a refused start may still have drawn a frame.
    if (run && !session.mainControl().isStartedUp()) return refused("start-up did not finish");
    if (const AwayTime* away = session.away(); away && away->lastReport()) {
        const AwayReport& r = *away->lastReport();
        Json answer = done();
        answer["away"] = Json{{"playedSeconds", r.playedSeconds}, {"piecesPlaced", r.piecesPlaced},
                              {"goldEarned", r.goldEarned},       {"gemsEarned", r.gemsEarned},
                              {"levelFinished", r.levelFinished}};
        return answer;
    }
    return done();
}

Json cmdScreen(DriverContext& context, const Json& command) {
    const double w = asNumber(requireField(command, "width"), "\"width\"");
    const double h = asNumber(requireField(command, "height"), "\"height\"");
    constexpr double kMaxSide = 16384.0;
    // The negation also refuses NaN, for which each comparison is false. Fractions within the
    // range are accepted.
    if (!(w >= 1.0 && h >= 1.0 && w <= kMaxSide && h <= kMaxSide))
        return refused("\"width\" and \"height\" must be from 1 to 16384 pixels");
    // Each drawn frame sizes the session to the drawer's window, which keeps the size it opened
    // with: a new size would be undone by the next frame.
    if (context.frameDrawer)
        return refused("the screen is the size of the window frames are drawn in (--render); it cannot be changed");
    context.session.setScreenSize(Vec2(static_cast<float>(w), static_cast<float>(h)));
    return done();
}

// Splits the requested time into frames and runs them at once. The limits are all checked before
// the first frame, so a refused step leaves the game where it was.
Json cmdStep(DriverContext& context, const Json& command) {
    const double dt = numberField(command, "dt", kDefaultFrameSeconds);
    const double seconds = numberField(command, "seconds", dt);  // without it: one frame
    // The dt check comes first, since a missing "seconds" is the dt.
    if (!(dt >= HeadlessDriver::kMinFrameSeconds && dt <= HeadlessDriver::kMaxFrameSeconds))
        return refused("\"dt\" must be from 0.000001 to 1");
    if (!(seconds >= 0.0 && seconds <= HeadlessDriver::kMaxStepSeconds))
        return refused("\"seconds\" must be from 0 to " +
                       std::to_string(static_cast<int>(HeadlessDriver::kMaxStepSeconds)));
    // The time becomes whole frames of dt plus a shorter last one for the rest. For 0.25 s at a dt
    // of 0.1 that is two whole frames and one of 0.05, so "frames" is 3.
    const auto [whole, last] = splitFrames(seconds, dt);
    constexpr std::int64_t kMaxFrames = HeadlessDriver::kMaxFramesPerStep;
    // The remainder counts as a frame, so with one present the whole frames may reach only one
    // less than the limit.
    if (whole > kMaxFrames - (last > 0.0 ? 1 : 0))
        return refused("a step runs at most " + std::to_string(kMaxFrames) +
                       " frames (a day of game time at 1/120 s a frame); use a longer dt or several steps");
    const std::int64_t frames = whole + (last > 0.0 ? 1 : 0);

    Engine& engine = context.session.engine();
    // Read before the frames run, so the note below describes the state in which the step began.
    const bool paused = engine.loop().isPaused();
    for (std::int64_t i = 0; i < whole; ++i) context.runner.frame(static_cast<float>(dt));
    if (last > 0.0) context.runner.frame(static_cast<float>(last));
    context.drawIfAsked();

    // "time" is the loop's clock, not the sum of the lengths asked for. The two part when the game
    // is paused or dt is above the clock's limit, which is what the notes explain; a paused game
    // gets only the first note.
    Json answer{{"ok", true}, {"frames", frames}, {"time", engine.loop().time()}};
    if (paused)
        answer["note"] = "the game is paused: the frames did nothing";
    else if (dt > LoopClock::kMaxDeltaSeconds)
        answer["note"] = "the game clock cuts frames longer than 1/3 s";
    return answer;
}

Json cmdPause(DriverContext& context, const Json&) {
    context.session.pause();
    return done();
}

Json cmdResume(DriverContext& context, const Json&) {
    context.session.resume();
    return done();
}

Json cmdQuit(DriverContext& context, const Json&) {
    // Only the lines quitting wrote: those before it are the state answers' to give.
    const Log& log = context.session.engine().log();
    // The log drops old lines, so its size alone cannot show how much was added. Dropped plus held
    // is the total ever written: going from 10 + 90 to 15 + 90 means 5 new lines, at positions 85
    // to 89.
    const std::uint64_t before = log.droppedCount() + log.lines().size();
    context.session.quit();
    context.finished = true;
    const std::uint64_t written = log.droppedCount() + log.lines().size() - before;
    // If quitting wrote more lines than the log still holds, only the held ones can be given. The
    // minimum also keeps the loop's unsigned starting index from wrapping below zero.
    const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(written, log.lines().size()));
    Json lines = Json::array();
    for (std::size_t i = log.lines().size() - kept; i < log.lines().size(); ++i) lines.push_back(log.lines()[i].text);
    return Json{{"ok", true}, {"log", lines}};
}

// "on" is required and must be a real JSON boolean; 1 or "true" in quotes is malformed. The flag
// goes to the same runner that cmdStep runs its frames with.
Json cmdAutoplay(DriverContext& context, const Json& command) {
    const auto on = command.find("on");
    if (on == command.end() || !on->is_boolean()) throw Malformed("\"on\" must be true or false");
    context.runner.setBot(on->get<bool>());
    return done();
}

}  // namespace pel::driver
