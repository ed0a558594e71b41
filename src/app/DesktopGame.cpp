#include "app/DesktopGame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "app/AssetRoot.h"
#include "app/ConsoleOut.h"
#include "app/PictureOption.h"
#include "app/QuitSignals.h"
#include "app/SessionRunner.h"
#include "app/SessionView.h"
#include "app/WindowOverlay.h"
#include "app/WindowPresence.h"
#include "backend/audio/SdlAudioDevice.h"
#include "backend/window/SdlWindow.h"
#include "core/MainControl.h"
#include "level/LevelControl.h"
#include "platform/input/Input.h"
#include "platform/engine/Engine.h"
#include "platform/resource/ImageCodec.h"
#include "render/GlRenderer.h"

namespace pel {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFixedFrameSeconds = 1.0 / 60.0;
constexpr double kTargetFrameSeconds = 1.0 / 60.0;
// Some drivers accept a swap interval and still return at once (Xvfb, offscreen): measured
// frames this short mean vsync is not really there, and the limiter takes over.
constexpr double kNoVsyncFrameSeconds = 0.004;
// Averaging thirty frames keeps one quick frame from deciding: the limiter comes on when they take
// less than 0.12 s together.
constexpr int kVsyncProbeFrames = 30;

void drawFrame(GameSession& session, SessionView& view, WindowOverlay& overlay) {
    const Vec2 size = view.window().drawableSize();
    const LevelControl* lc = session.mainControl().levelControl;
    const float speedUp = lc && lc->globalSpeedOrijinal > 0.f ? lc->globalSpeed / lc->globalSpeedOrijinal : 1.f;
    view.draw(session, [&](std::vector<UiDrawItem>& items) {
        overlay.appendStick(session.engine().input(), speedUp, items);
        overlay.appendBanner(size, items);
    });
}

// What the store could not do reaches the player once, in a banner and the title, as well as on
// stderr where the log already put it. Later warnings (a failed commit) get their own banner.
class StoreNotice {
public:
    // Readable from outside because the loop puts it back when the statistics leave the title bar.
    std::string title = "Pelmora";

    // shown_ counts the warnings already announced, so a call with nothing new returns at once,
    // and past that test lines has at least one entry for front(). With three warnings and shown_
    // at 1, the banner gets entries 1 and 2 and the title takes entry 1.
    void update(const GameSession& session, SdlWindow& window, WindowOverlay& overlay) {
        const std::vector<std::string>& all = session.storeWarnings();
        if (all.size() <= shown_) return;
        std::vector<std::string> lines;
        for (std::size_t i = shown_; i < all.size(); ++i) {
            std::string_view line = all[i];
            if (line.starts_with("prefs: ")) line.remove_prefix(7);  // the log's tag, no news to a player
            lines.push_back("Progress store: " + std::string(line));
        }
        shown_ = all.size();
        overlay.showBanner(lines, window.drawableSize().x);
        title = "Pelmora - " + lines.front();
        window.setTitle(title);
    }

private:
    std::size_t shown_ = 0;
};

// The events are only queued here; they reach the game's input at the next pollEvents, as a
// player's own would.
void pushScripted(SdlWindow& window, const std::vector<ScriptedEvent>& events) {
    for (const ScriptedEvent& e : events) {
        switch (e.kind) {
        case ScriptedEvent::Kind::KeyDown: window.pushKey(e.key, true); break;
        case ScriptedEvent::Kind::KeyUp: window.pushKey(e.key, false); break;
        case ScriptedEvent::Kind::ButtonDown: window.pushButton(e.point, true); break;
        case ScriptedEvent::Kind::ButtonUp: window.pushButton(e.point, false); break;
        case ScriptedEvent::Kind::Move: window.pushMove(e.point); break;
        case ScriptedEvent::Kind::FingerDown: window.pushFinger(e.finger, e.point, true); break;
        case ScriptedEvent::Kind::FingerUp: window.pushFinger(e.finger, e.point, false); break;
        }
    }
}

bool saveScreenshot(const GlRenderer& renderer, const std::filesystem::path& file, std::string* error) {
    return writePngFile(file, renderer.readPixels(), error);
}

// The name carries local time to the second. A second picture within that second gets the suffix
// -2, the next -3, and the search ends at -999. If the local time cannot be had, the stamp stays
// "screenshot".
std::filesystem::path screenshotName(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "screenshot";
    if (const std::tm* tm = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "pelmora-%Y%m%d-%H%M%S", tm);
    std::filesystem::path file = folder / (std::string(stamp) + ".png");
    for (int i = 2; std::filesystem::exists(file) && i < 1000; ++i)
        file = folder / (std::string(stamp) + "-" + std::to_string(i) + ".png");
    return file;
}

}  // namespace

int playInWindow(const GameOptions& options, const DesktopOptions& desktop, std::string* noWindow) {
    const bool screenshotRun = !desktop.screenshot.empty();
    SdlWindow::Options windowOptions;
    windowOptions.width = desktop.windowWidth;
    windowOptions.height = desktop.windowHeight;
    // A screenshot run steps fixed frames as fast as it can; waiting for the display would only
    // slow it down.
    windowOptions.vsync = !screenshotRun;
    std::string why;
    // SDL would try every driver it has, some of which draw nowhere; a window needs a display
    // the player can see, or a driver asked for by name.
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    const bool display = set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
    if (!display && desktop.allowOffscreen) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!display && !desktop.allowOffscreen) {
        if (noWindow) *noWindow = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return kNoWindow;
    }
    std::unique_ptr<SdlWindow> opened = SdlWindow::open(windowOptions, &why);
    if (!opened && desktop.allowOffscreen && display) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string again;
        opened = SdlWindow::open(windowOptions, &again);
        if (!opened) why += "; offscreen: " + again;
    }
    if (!opened) {
        if (noWindow) *noWindow = why;
        return kNoWindow;
    }
    std::unique_ptr<SessionView> view = SessionView::inWindow(std::move(opened), &why);
    if (!view) {
        std::fprintf(stderr, "pelmora: %s\n", why.c_str());
        return 1;
    }
    if (!view->hasFont()) std::fprintf(stderr, "pelmora: warning: DejaVu Sans not found; texts are not drawn\n");
    SdlWindow* const window = &view->window();  // the view owns it now
    GlRenderer& renderer = view->renderer();
    const FontAtlas& font = view->font();

    // In a window the interstitials are a card over the game, as a phone's ad service shows them.
    GameOptions windowGame = options;
    windowGame.interstitialCard = true;
    // Sound only with a window; without a sound device the log says so once and the game is silent.
    windowGame.makeAudioDevice = [](Log& log) { return openAudioOrSilent({assetRoot()}, log); };
    windowGame.awayPays = !screenshotRun;
    GameSession session(windowGame);
    if (!chooseCommandLinePicture(session, desktop.picture)) return 2;
    if (desktop.awaySeconds) session.payAwayAtStart(*desktop.awaySeconds);
    session.setScreenSize(window->drawableSize());
    // The window runs start-up in its own frames, and the bot waits for it; the screenshot run has
    // started up before its first frame.
    SessionRunner runner(session, !screenshotRun);
    runner.setBot(desktop.autoplay);
    const auto tapOffer = [&session](Vec2 pixels) { return session.tapInterface(pixels).taken(); };
    WindowOverlay overlay([&font](std::string_view text, float pixels) { return font.lineWidth(text, pixels); });
    StoreNotice notice;
    notice.update(session, *window, overlay);

    if (screenshotRun) {
        session.start();
        const auto frames = static_cast<std::int64_t>(std::llround(desktop.screenshotAfter / kFixedFrameSeconds));
        ScriptedInput script = desktop.script;
        for (std::int64_t f = 0; f < frames && quitSignal() == 0; ++f) {
            pushScripted(*window, script.take(f));
            WindowEvents events;
            window->pollEvents(session.engine().input(), tapOffer, events);
            runner.frame(static_cast<float>(kFixedFrameSeconds));
            notice.update(session, *window, overlay);
            overlay.advance(static_cast<float>(kFixedFrameSeconds));
        }
        if (quitSignal() != 0) {  // no picture of a run cut short; the level is saved all the same
            session.pause();
            session.quit();
            printOut("pelmora: paused and quit; %s\n", session.saveSummary().c_str());
            return leaveOnQuitSignal();
        }
        drawFrame(session, *view, overlay);
        const FrameStats stats = renderer.stats();
        std::string error;
        const bool saved = saveScreenshot(renderer, desktop.screenshot, &error);
        window->present();
        session.pause();
        session.quit();
        if (!saved) {
            std::fprintf(stderr, "pelmora: cannot write the screenshot %s: %s\n", desktop.screenshot.string().c_str(),
                         error.c_str());
            return 1;
        }
        const Vec2 size = window->drawableSize();
        printOut("pelmora: screenshot %s (%d x %d, %s) after %.2f s; %d draw calls, %lld triangles; %s\n",
                 desktop.screenshot.string().c_str(), static_cast<int>(size.x), static_cast<int>(size.y),
                 window->videoDriver().c_str(), static_cast<double>(frames) * kFixedFrameSeconds, stats.drawCalls,
                 static_cast<long long>(stats.triangles), session.saveSummary().c_str());
        return 0;
    }

    // The loading cover shows from the first frame: start-up runs in the loop's own frames.
    session.startScene();
    printOut("pelmora: playing in a window (%s); close it to save and quit\n", window->glDescription().c_str());
    std::fflush(stdout);
    bool limiter = !window->vsync();
    bool showStats = false;
    WindowPresence presence;
    double played = 0.0;
    double probeSeconds = 0.0;
    int probeFrames = 0;
    auto last = Clock::now();
    for (;;) {
        WindowEvents events;
        window->pollEvents(session.engine().input(), tapOffer, events);
        if (events.closeRequested || quitSignal() != 0) break;
        switch (presence.update(events)) {
        case WindowPresence::Change::Pause: session.pause(); break;
        case WindowPresence::Change::Resume: session.resume(); break;
        case WindowPresence::Change::None: break;
        }
        const bool minimised = presence.minimised();
        if (events.resized) session.setScreenSize(window->drawableSize());
        if (events.statsKey) showStats = !showStats;

        const auto now = Clock::now();
        const double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.25);
        last = now;
        runner.frame(static_cast<float>(dt));
        notice.update(session, *window, overlay);
        if (!minimised) {
            played += dt;
            overlay.advance(static_cast<float>(dt));  // a banner's seconds count only while it can be seen
        }
        if (desktop.seconds && played >= *desktop.seconds) break;
        if (minimised) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }

        drawFrame(session, *view, overlay);
        if (events.screenshotKey) {
            std::error_code ec;  // the game's own data folder, made when first needed
            if (!desktop.dataFolder.empty()) std::filesystem::create_directories(desktop.dataFolder, ec);
            const std::filesystem::path file = screenshotName(desktop.dataFolder);
            std::string error;
            if (saveScreenshot(renderer, file, &error))
                printOut("pelmora: screenshot %s\n", file.string().c_str());
            else
                std::fprintf(stderr, "pelmora: cannot write the screenshot %s: %s\n", file.string().c_str(),
                             error.c_str());
            std::fflush(stdout);
        }
        if (showStats) {
            char title[160];
            std::snprintf(title, sizeof title, "Pelmora - %d draw calls, %lld triangles, %.1f ms",
                          renderer.stats().drawCalls, static_cast<long long>(renderer.stats().triangles), dt * 1000.0);
            window->setTitle(title);
        } else if (events.statsKey) {
            window->setTitle(notice.title);
        }
        window->present();

        if (!limiter && probeFrames < kVsyncProbeFrames) {
            probeSeconds += std::chrono::duration<double>(Clock::now() - now).count();
            if (++probeFrames == kVsyncProbeFrames && probeSeconds / kVsyncProbeFrames < kNoVsyncFrameSeconds)
                limiter = true;
        }
        if (limiter) {
            const auto due =
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kTargetFrameSeconds));
            std::this_thread::sleep_until(due);
        }
    }
    // Closing is leaving: pause first, so the level in progress is saved as a phone saves it.
    if (!presence.paused()) session.pause();
    session.quit();
    printOut("pelmora: paused and quit; %s\n", session.saveSummary().c_str());
    return leaveOnQuitSignal();
}

}  // namespace pel
