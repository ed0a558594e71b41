#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "platform/input/Key.h"
#include "platform/math/Math.h"

namespace pel {

class Autoplay;
class GameSession;

// Frames covering `seconds` in steps of `dt`: the count of whole frames, and the length of one
// shorter last frame (0 when seconds is a multiple of dt, within rounding). A count beyond int64
// reads as INT64_MAX whole frames and no last one.
std::pair<std::int64_t, double> splitFrames(double seconds, double dt);

// Runs a session's frames with what follows each one: the bot's turn and the end of presses meant to
// last one frame. Every loop that plays a session (the window, the headless play, the driver) steps
// through one of these, so the chores after a frame are written once.
class SessionRunner {
public:
    // With `botWaitsForStartup` the bot sits out the frames before start-up has finished (a window
    // runs start-up in its own frames, under the loading cover).
    explicit SessionRunner(GameSession& session, bool botWaitsForStartup = false);
    ~SessionRunner();
    SessionRunner(const SessionRunner&) = delete;
    SessionRunner& operator=(const SessionRunner&) = delete;

    // One frame of dtSeconds, then its chores.
    void frame(float dtSeconds);

    // The bot plays after every frame while it is on; switching it on again keeps the same bot.
    void setBot(bool on);
    const Autoplay* bot() const { return bot_.get(); }

    // The key goes down now and up after the next frame, so the game sees it down for exactly one
    // frame. A key already held for good stays held.
    void pressKeyForOneFrame(Key key);
    // The key stays as the caller leaves it: no release after the next frame.
    void keepKey(Key key) { releaseAfterFrame_.erase(key); }
    // The pointer goes down at `at` now and up after the next frame: a quick tap.
    void tapPointerForOneFrame(Vec2 at);

private:
    GameSession& session_;
    bool botWaitsForStartup_;
    std::unique_ptr<Autoplay> bot_;
    std::set<Key> releaseAfterFrame_;
    bool releasePointerAfterFrame_ = false;
};

}  // namespace pel
