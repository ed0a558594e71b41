#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/HeadlessDriver.h"
#include "backend/SdlWindow.h"
#include "render/FontAtlas.h"
#include "render/GlRenderer.h"

namespace pel {

// A window and its renderer showing one session: the scene through the game's camera, then the
// interface. The driver's `--render` uses it offscreen, so scripted runs measure real frames.
class SessionView {
public:
    // Opens the window (SDL's offscreen driver unless SDL_VIDEODRIVER names another) with the
    // game's font; nothing, with the reason, when no GL context can be had.
    static std::unique_ptr<SessionView> openOffscreen(const SdlWindow::Options& options, std::string* why);

    // One frame drawn and finished, left unpresented so it can still be read back.
    DrawFigures draw(GameSession& session);

    SdlWindow& window() { return *window_; }
    GlRenderer& renderer() { return renderer_; }

private:
    SessionView() = default;
    std::unique_ptr<SdlWindow> window_;
    FontAtlas font_;
    GlRenderer renderer_;
};

// The game's font from beside the executable or the system; false when there is none.
bool loadGameFont(FontAtlas& font);

// Clears to the camera's background colour and draws the session's scene and interface at the
// drawable's size; `decorate` may add items over the interface first.
void drawSession(GameSession& session, GlRenderer& renderer, Vec2 drawable,
                 const std::function<void(std::vector<UiDrawItem>&)>& decorate = {});

}  // namespace pel
