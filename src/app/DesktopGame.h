#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "app/ScriptedInput.h"

namespace pel {

struct DesktopOptions {
    std::optional<double> seconds;     // quit after this much play; none: until the window closes
    bool autoplay = false;             // the bot buys and moves on, as in the headless play
    std::filesystem::path screenshot;  // with it: play `screenshotAfter` seconds in fixed frames, save, quit
    double screenshotAfter = 0.0;
    ScriptedInput script;              // what the screenshot run's hands do, through the window's event queue
    std::filesystem::path dataFolder;  // where F12 puts its pictures; empty: the working folder
    std::string picture;               // the next fresh level's picture, as --picture
    // Asked with no display at all: SDL's offscreen driver (Mesa's EGL) still gives a context.
    bool allowOffscreen = false;
    int windowWidth = 540;  // points
    int windowHeight = 960;
    // The time away the start pays for, in place of the stored stamp's (--dev --away). Time away
    // pays in a window played by hand; a screenshot run pays it only when given this.
    std::optional<std::int64_t> awaySeconds;
};

// The exit status of playInWindow when no window could be opened; the caller plays headless.
inline constexpr int kNoWindow = -1;

// The game in an SDL window: the loop, the renderer, input, pause while minimised or out of focus,
// pause and quit on close. Returns the process exit status, or kNoWindow with the reason in `noWindow`.
int playInWindow(const GameOptions& options, const DesktopOptions& desktop, std::string* noWindow);

}  // namespace pel
