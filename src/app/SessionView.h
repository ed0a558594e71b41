#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "backend/window/SdlWindow.h"
#include "render/FrameStats.h"
#include "render/FontAtlas.h"
#include "render/GlRenderer.h"

namespace pel {

// A window and its renderer showing one session: the scene through the game's camera, then the
// interface. The window game, the driver's `--render` and the frame benchmarks draw through it.
class SessionView {
public:
    // The renderer, with the game's font, on a window already open; nothing, with the reason, when
    // its shaders do not build there.
    static std::unique_ptr<SessionView> inWindow(std::unique_ptr<SdlWindow> window, std::string* why);
    // Opens the window first (SDL's offscreen driver unless SDL_VIDEODRIVER names another).
    static std::unique_ptr<SessionView> openOffscreen(const SdlWindow::Options& options, std::string* why);

    // False when neither the executable's folders nor the system have DejaVu Sans: no texts.
    bool hasFont() const { return font_.loaded(); }
    const FontAtlas& font() const { return font_; }

    // Clears to the camera's background colour and draws the scene and the interface at the
    // drawable's size; `decorate` may add items over the interface first.
    using Decorate = std::function<void(std::vector<UiDrawItem>&)>;
    void draw(GameSession& session, const Decorate& decorate = {});
    // Sizes the session to the window, draws and waits for the drawing: its figures. Left
    // unpresented, so it can still be read back.
    DrawFigures drawMeasured(GameSession& session);

    SdlWindow& window() { return *window_; }
    GlRenderer& renderer() { return renderer_; }

private:
    SessionView() = default;
    std::unique_ptr<SdlWindow> window_;
    FontAtlas font_;
    GlRenderer renderer_;
};

}  // namespace pel
