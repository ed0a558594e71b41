/*
 * Joins a window, a font and a renderer, and draws a session with them. The factories return a
 * view only once its renderer has started, so the drawing methods need not check for that. Each
 * draw begins the frame, draws the scene if the game has a camera, and puts the interface on top.
 */
#include "app/SessionView.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/AssetRoot.h"
#include "camera/ZBCamera.h"
#include "core/MainControl.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"

namespace pel {

namespace {

// Tries the candidates in order and stops at the first that exists and loads; a damaged file just
// moves on to the next.
bool loadGameFont(FontAtlas& font) {
    std::error_code ec;
    for (const auto& candidate : defaultFontCandidates(executableDir()))
        if (std::filesystem::exists(candidate, ec) && font.load(candidate)) return true;
    return false;
}

}  // namespace

// Takes the window over even when it fails: it is then destroyed together with the half-built
// view.
std::unique_ptr<SessionView> SessionView::inWindow(std::unique_ptr<SdlWindow> window, std::string* why) {
    std::unique_ptr<SessionView> view(new SessionView());
    view->window_ = std::move(window);
    // The result is ignored on purpose, as a view without a font still works; hasFont() tells.
    // This comes before init(), which is given the font.
    loadGameFont(view->font_);
    std::string error;
    if (!view->renderer_.init(view->font_, &error)) {
        if (why) *why = "the renderer cannot start on " + view->window_->glDescription() + ": " + error;
        return nullptr;
    }
    return view;
}

std::unique_ptr<SessionView> SessionView::openOffscreen(const SdlWindow::Options& options, std::string* why) {
    // Has to happen before the window opens, since SDL reads the variable when its video part
    // starts.
    if (!std::getenv("SDL_VIDEODRIVER")) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<SdlWindow> window = SdlWindow::open(options, why);
    return window ? inWindow(std::move(window), why) : nullptr;
}

void SessionView::draw(GameSession& session, const Decorate& decorate) {
    const Vec2 drawable = window_->drawableSize();
    const MainControl& mc = session.mainControl();
    const Camera* camera = mc.zBCamera ? mc.zBCamera->cam : nullptr;
    renderer_.beginFrame(static_cast<int>(drawable.x), static_cast<int>(drawable.y),
                         camera ? camera->backgroundColor : Color::rgba(0.f, 0.f, 0.f));
    if (camera) renderer_.drawScene(session.engine().scene().root(), *camera);
    if (!decorate) {
        renderer_.drawInterface(session.canvas().drawList());
        return;
    }
    // `decorate` gets a list of its own, so what it adds stays out of the session's interface.
    std::vector<UiDrawItem> items = session.canvas().drawList();
    decorate(items);
    renderer_.drawInterface(items);
}

DrawFigures SessionView::drawMeasured(GameSession& session) {
    const auto t0 = std::chrono::steady_clock::now();
    session.setScreenSize(window_->drawableSize());
    draw(session);
    // Waits for the drawing before the clock is read again; otherwise the time would cover little
    // more than issuing the commands.
    renderer_.finish();
    return DrawFigures{renderer_.stats(),
                       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count()};
}

}  // namespace pel
