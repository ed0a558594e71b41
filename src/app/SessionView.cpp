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

DrawFigures SessionView::draw(GameSession& session) {
    const auto t0 = std::chrono::steady_clock::now();
    session.setScreenSize(window_->drawableSize());
    const Vec2 size = window_->drawableSize();
    const MainControl& mc = session.mainControl();
    const Camera* camera = mc.zBCamera ? mc.zBCamera->cam : nullptr;
    renderer_.beginFrame(static_cast<int>(size.x), static_cast<int>(size.y),
                         camera ? camera->backgroundColor : Color::rgba(0.f, 0.f, 0.f));
    if (camera) renderer_.drawScene(session.engine().scene().root(), *camera);
    renderer_.drawInterface(session.canvas().drawList());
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
