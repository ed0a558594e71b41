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

bool loadGameFont(FontAtlas& font) {
    std::error_code ec;
    for (const auto& candidate : defaultFontCandidates(executableDir()))
        if (std::filesystem::exists(candidate, ec) && font.load(candidate)) return true;
    return false;
}

std::unique_ptr<SessionView> SessionView::openOffscreen(const SdlWindow::Options& options, std::string* why) {
    if (!std::getenv("SDL_VIDEODRIVER")) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<SessionView> view(new SessionView());
    view->window_ = SdlWindow::open(options, why);
    if (!view->window_) return nullptr;
    loadGameFont(view->font_);
    if (!view->renderer_.init(view->font_, why)) return nullptr;
    return view;
}

void drawSession(GameSession& session, GlRenderer& renderer, Vec2 drawable,
                 const std::function<void(std::vector<UiDrawItem>&)>& decorate) {
    const MainControl& mc = session.mainControl();
    const Camera* camera = mc.zBCamera ? mc.zBCamera->cam : nullptr;
    renderer.beginFrame(static_cast<int>(drawable.x), static_cast<int>(drawable.y),
                        camera ? camera->backgroundColor : Color::rgba(0.f, 0.f, 0.f));
    if (camera) renderer.drawScene(session.engine().scene().root(), *camera);
    if (!decorate) {
        renderer.drawInterface(session.canvas().drawList());
        return;
    }
    std::vector<UiDrawItem> items = session.canvas().drawList();
    decorate(items);
    renderer.drawInterface(items);
}

DrawFigures SessionView::draw(GameSession& session) {
    const auto t0 = std::chrono::steady_clock::now();
    session.setScreenSize(window_->drawableSize());
    drawSession(session, renderer_, window_->drawableSize());
    renderer_.finish();
    const FrameStats& s = renderer_.stats();
    DrawFigures f;
    f.drawCalls = s.drawCalls;
    f.triangles = s.triangles;
    f.sceneDrawCalls = s.sceneDrawCalls;
    f.interfaceDrawCalls = s.interfaceDrawCalls;
    f.cards = s.cards;
    f.drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return f;
}

}  // namespace pel
