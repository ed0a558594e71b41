#pragma once
#include "backend/window/SdlWindow.h"

namespace pel {

// Whether the player is with the game: a minimised window or one in the background is away, as
// a phone's game is when it leaves the screen. The game pauses once on leaving, however many
// ways it is left, and resumes only when the window is both shown and focused again.
class WindowPresence {
public:
    enum class Change { None, Pause, Resume };

    Change update(const WindowEvents& events) {
        if (events.minimised) minimised_ = true;
        if (events.restored) minimised_ = false;
        if (events.focused) focused_ = *events.focused;
        const bool away = minimised_ || !focused_;
        const Change change = away == paused_ ? Change::None : away ? Change::Pause : Change::Resume;
        paused_ = away;
        return change;
    }
    bool paused() const { return paused_; }
    bool minimised() const { return minimised_; }

private:
    bool minimised_ = false;
    bool focused_ = true;  // until the window says otherwise: some displays never report focus
    bool paused_ = false;
};

}  // namespace pel
