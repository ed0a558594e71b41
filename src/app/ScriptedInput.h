#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.h"
#include "platform/math/Math.h"

namespace pel {

// Input a screenshot run plays into the window at set moments, as a player's hands would: keys,
// presses of the left button, moves of the mouse and fingers on a touch screen. The window gets them through its own
// event queue, so they meet the same translation and hit-testing as real ones.
struct ScriptedEvent {
    enum class Kind { KeyDown, KeyUp, ButtonDown, ButtonUp, Move, FingerDown, FingerUp };
    Kind kind = Kind::KeyDown;
    std::int64_t frame = 0;  // the fixed frame whose events include it
    Key key = Key::A;        // keys only
    Vec2 point{0.f};         // window points from the top left, as a player clicks
    int finger = 0;          // fingers only: one number per --touch
};

class ScriptedInput {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kMaxSeconds = 86400.0;

    // The frame of the fixed 1/60 s clock that sees something sent at `seconds`: frame f runs
    // from f/60 s, so the nearest start.
    static std::int64_t frameAt(double seconds);

    // "KEY@SECONDS" or "KEY@FROM-TO": the key goes down then, and up one frame later or at TO.
    // Key names as keyFromName spells them. False, with the reason, for text that is not one.
    bool addPress(std::string_view text, std::string* why);
    // "X,Y@SECONDS" or "X,Y@FROM-TO": the left button goes down at X,Y (window points from the top
    // left, inside `window`) and up one frame later or at TO.
    bool addTap(std::string_view text, Vec2 window, std::string* why);
    // "X,Y@SECONDS": the mouse moves there; with the button held this drags.
    bool addMove(std::string_view text, Vec2 window, std::string* why);
    // As addTap, with a finger of its own: fingers held at once make a multi-finger touch.
    bool addTouch(std::string_view text, Vec2 window, std::string* why);

    // The events of `frame`, in the order they were given; each is handed out once.
    std::vector<ScriptedEvent> take(std::int64_t frame);
    bool empty() const { return events_.empty(); }

private:
    void add(ScriptedEvent event);
    bool addHeld(std::string_view text, Vec2 window, ScriptedEvent::Kind down, ScriptedEvent::Kind up, int finger,
                 std::string* why);
    std::vector<ScriptedEvent> events_;  // sorted by frame, stable
    int fingers_ = 0;
};

}  // namespace pel
