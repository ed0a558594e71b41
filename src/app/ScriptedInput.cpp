#include "app/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pel {

namespace {

// The whole text must be one finite number; from_chars also reads "nan" and "inf", which would
// pass any range check written as comparisons.
bool parseNumber(std::string_view text, double& value) {
    // The three checks on the result work together: ec catches text that is no number or is out of
    // range, stop == end refuses leftovers as in "1.5s", and isfinite refuses "inf" and "nan".
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && stop == end && std::isfinite(value);
}

// A negative `to` means the text gave no end. The two cannot be confused, since parseWhen refuses
// a negative end.
struct When {
    double from = 0.0;
    double to = -1.0;  // none given
};

// Reads "FROM" or, with allowEnd, "FROM-TO". On failure `when` may already be partly filled, so
// callers must drop it.
bool parseWhen(std::string_view text, When& when, bool allowEnd, std::string* error) {
    const auto bad = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    const std::string range = "seconds from 0 to " + std::to_string(static_cast<int>(ScriptedInput::kMaxSeconds));
    // A dash after the first character separates FROM and TO; a leading one is a sign.
    const std::size_t dash = allowEnd && text.size() > 1 ? text.find('-', 1) : std::string_view::npos;
    // Without a dash this takes the whole text, as substr stops at the end. So "-5" is read as a
    // negative number and refused by the range check, and "1-2" with allowEnd off fails as a
    // number with leftovers.
    const std::string_view fromText = text.substr(0, dash);
    if (!parseNumber(fromText, when.from) || when.from < 0.0 || when.from > ScriptedInput::kMaxSeconds)
        return bad("the time must be " + range + ", got \"" + std::string(fromText) + "\"");
    if (dash == std::string_view::npos) return true;
    const std::string_view toText = text.substr(dash + 1);
    if (!parseNumber(toText, when.to) || when.to < 0.0 || when.to > ScriptedInput::kMaxSeconds)
        return bad("the end time must be " + range + ", got \"" + std::string(toText) + "\"");
    // Compared as frames, not seconds: "1-1.005" rounds to frame 60 at both ends and is refused,
    // because down and up would fall into the same frame.
    if (ScriptedInput::frameAt(when.to) <= ScriptedInput::frameAt(when.from))
        return bad("the end time must come at least a frame after the start, got \"" + std::string(text) + "\"");
    return true;
}

// Leaves `point` untouched unless both numbers are good.
bool parsePoint(std::string_view text, Vec2 window, Vec2& point, std::string* error) {
    const std::size_t comma = text.find(',');
    double x = 0.0, y = 0.0;
    const bool numbers = comma != std::string_view::npos && parseNumber(text.substr(0, comma), x) &&
                         parseNumber(text.substr(comma + 1), y);
    // The far edges are outside: in a window 800 wide, X may be 799.5 but not 800.
    if (!numbers || x < 0.0 || y < 0.0 || x >= window.x || y >= window.y) {
        if (error)
            *error = "the point must be X,Y with 0 <= X < " + std::to_string(static_cast<int>(window.x)) +
                     " and 0 <= Y < " + std::to_string(static_cast<int>(window.y)) + ", got \"" + std::string(text) +
                     "\"";
        return false;
    }
    point = Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

// Splits "WHAT@WHEN" at its last '@'.
bool splitAt(std::string_view text, std::string_view& what, std::string_view& when, std::string* error) {
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos) {
        if (error) *error = "expected WHAT@SECONDS, got \"" + std::string(text) + "\"";
        return false;
    }
    what = text.substr(0, at);
    when = text.substr(at + 1);
    return true;
}

}  // namespace

// Rounds to the nearest frame: 0.5 s gives 30, 0.51 s (30.6) gives 31. The parsed times stop at
// kMaxSeconds, which is frame 5184000.
std::int64_t ScriptedInput::frameAt(double seconds) { return std::llround(seconds / kFrameSeconds); }

bool ScriptedInput::addPress(std::string_view text, std::string* error) {
    std::string_view name, whenText;
    When when;
    // Every check comes before the first add(), so a bad text never leaves a press without its
    // release.
    if (!splitAt(text, name, whenText, error) || !parseWhen(whenText, when, true, error)) return false;
    const std::optional<Key> key = keyFromName(name);
    if (!key) {
        if (error) *error = "unknown key \"" + std::string(name) + "\" (A-Z, 0-9, UpArrow, Space, Enter, ...)";
        return false;
    }
    const std::int64_t down = frameAt(when.from);
    add({ScriptedEvent::Kind::KeyDown, down, *key, Vec2(0.f)});
    add({ScriptedEvent::Kind::KeyUp, when.to < 0.0 ? down + 1 : frameAt(when.to), *key, Vec2(0.f)});
    return true;
}

bool ScriptedInput::addTap(std::string_view text, Vec2 window, std::string* error) {
    return addHeld(text, window, ScriptedEvent::Kind::ButtonDown, ScriptedEvent::Kind::ButtonUp, 0, error);
}

bool ScriptedInput::addTouch(std::string_view text, Vec2 window, std::string* error) {
    if (!addHeld(text, window, ScriptedEvent::Kind::FingerDown, ScriptedEvent::Kind::FingerUp, fingers_ + 1, error))
        return false;
    // Counted after success, so a refused text uses up no number. The first finger is 1; addTap
    // passes 0.
    ++fingers_;
    return true;
}

// Shared by taps and touches, which differ in the event kinds and the finger number.
bool ScriptedInput::addHeld(std::string_view text, Vec2 window, ScriptedEvent::Kind downKind,
                            ScriptedEvent::Kind upKind, int finger, std::string* error) {
    std::string_view where, whenText;
    When when;
    Vec2 point;
    if (!splitAt(text, where, whenText, error) || !parseWhen(whenText, when, true, error) ||
        !parsePoint(where, window, point, error))
        return false;
    const std::int64_t down = frameAt(when.from);
    // Key::A merely fills the field; these kinds carry no key.
    add({downKind, down, Key::A, point, finger});
    add({upKind, when.to < 0.0 ? down + 1 : frameAt(when.to), Key::A, point, finger});
    return true;
}

bool ScriptedInput::addMove(std::string_view text, Vec2 window, std::string* error) {
    std::string_view where, whenText;
    When when;
    Vec2 point;
    if (!splitAt(text, where, whenText, error) || !parseWhen(whenText, when, false, error) ||
        !parsePoint(where, window, point, error))
        return false;
    add({ScriptedEvent::Kind::Move, frameAt(when.from), Key::A, point});
    return true;
}

void ScriptedInput::add(ScriptedEvent event) {
    // upper_bound finds the place after the events of the same frame, so equal frames keep the
    // order in which they were added.
    const auto later = std::upper_bound(events_.begin(), events_.end(), event.frame,
                                        [](std::int64_t f, const ScriptedEvent& e) { return f < e.frame; });
    events_.insert(later, event);
}

// Also returns events of earlier frames not yet taken, so a skipped frame delays its events
// instead of losing them. Taken events leave the queue.
std::vector<ScriptedEvent> ScriptedInput::take(std::int64_t frame) {
    const auto due =
        std::find_if(events_.begin(), events_.end(), [&](const ScriptedEvent& e) { return e.frame > frame; });
    std::vector<ScriptedEvent> out(events_.begin(), due);
    events_.erase(events_.begin(), due);
    return out;
}

}  // namespace pel
