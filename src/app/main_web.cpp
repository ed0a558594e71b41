// The game in a browser tab: the page's canvas with WebGL 2, touches, mouse and keys through
// html5.h, the store in localStorage, the frame loop on requestAnimationFrame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AssetRoot.h"
#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/WindowOverlay.h"
#include "app/WebOptions.h"
#include "backend/web/BrowserStorageSlot.h"
#include "backend/web/FetchHttpClient.h"
#include "backend/web/RecordSlotStore.h"
#include "backend/web/WebAudioDevice.h"
#include "backend/web/WebCanvas.h"
#include "backend/web/WebLinkOpener.h"
#include "backend/web/WebVibrator.h"
#include "camera/ZBCamera.h"
#include "core/GameJson.h"
#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "level/JsonLevelPuzzleSave.h"
#include "level/LevelControl.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Camera.h"
#include "platform/store/JsonWriter.h"
#include "platform/store/RecordJson.h"
#include "services/ZbVibration.h"
#include "platform/ui/UiElement.h"
#include "puzzle/PuzzlePC.h"
#include "render/FontAtlas.h"
#include "render/GlRenderer.h"
#include "ui/PanelMain.h"

namespace pel {
namespace {

constexpr double kMaxFrameSeconds = 0.25;  // as on desktop: a long stall is not played as one frame

void printProblem(const LogLine& line) {
    if (line.level == LogLevel::Info) return;
    const std::string_view level = logLevelName(line.level);
    std::fprintf(stderr, "pelmora: %.*s: %s\n", static_cast<int>(level.size()), level.data(), line.text.c_str());
}

// --level: the settings record says that level, and no level is in progress, so start-up builds
// it fresh. A slot without a record gets a first one, as a first launch would write it.
void startAtLevel(GameSession& session, int level) {
    PrefsStore& prefs = session.engine().prefs();
    GameJson record;
    const bool have = prefs.getInt(ZbPrefs::kKeyIsMyPrefs) == 1 && prefs.hasKey(ZbPrefs::kKeyGameStr) &&
                      fromJson(prefs.getText(ZbPrefs::kKeyGameStr), record).ok;
    if (!have) {
        record = GameJson();
        record.firstSettings();
        Random random = Random::fromTime();
        record.userLocalID = ZbFunc::newUserLocalID(random);
        record.version = record.firstVersion = session.options().version;
    }
    record.level = level;
    prefs.setInt(ZbPrefs::kKeyIsMyPrefs, 1);
    prefs.setText(ZbPrefs::kKeyGameStr, toJson(record));
    JsonLevelPuzzleSave::clearJSON(prefs);
}

EM_JS(void, pel_listen_page_hide, (), {
    if (typeof window === 'undefined') return;
    // pagehide is the last event a closing or reloading tab is sure to deliver.
    window.addEventListener('pagehide', function() { Module._pelmora_page_shown(0); });
    window.addEventListener('pageshow', function(e) { if (e.persisted) Module._pelmora_page_shown(1); });
});

class WebGame {
public:
    WebGame(const WebOptions& web, std::unique_ptr<WebCanvas> canvas) : web_(web), canvas_(std::move(canvas)) {
        GameOptions options;
        options.seed = web.seed;
        // Placing pieces at start goes through the developer's placing keys.
        options.developerMode = web.developerMode || web.fill.has_value();
        options.internetSend = web.internetSend;
        options.serverURL = web.serverURL;
        options.interstitialCard = true;
        options.logSink = printProblem;
        if (web.internetSend) options.makeHttpClient = [] { return std::make_unique<FetchHttpClient>(); };
        options.makeAudioDevice = [](Log& log) { return std::make_unique<WebAudioDevice>(std::vector{assetRoot()}, log); };
        const std::string key = "pelmora." + web.store + ".v1";
        options.makePrefsStore = [key](const GameOptions::StoreWarning& warn) {
            return std::make_unique<RecordSlotStore>(openBrowserStorageSlot(key), warn);
        };
        session_ = std::make_unique<GameSession>(options);
        session_->engine().setLinkOpener(std::make_unique<WebLinkOpener>());
        if (web.level) startAtLevel(*session_, *web.level);
        session_->setScreenSize(canvas_->drawableSize());
        canvas_->setShownListener([this](bool shown) { setShown(shown); });
        const std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (!font_.load(fontFile)) std::fprintf(stderr, "pelmora: warning: the font is missing; texts are not drawn\n");
        std::string error;
        if (!renderer_.init(font_, &error)) {
            std::fprintf(stderr, "pelmora: the renderer cannot start on %s: %s\n", canvas_->glDescription().c_str(),
                         error.c_str());
            failed_ = true;
            return;
        }
        // Software WebGL draws instanced cards very slowly; the plain batch is the same picture.
        renderer_.setInstancing(false);
        overlay_ = std::make_unique<WindowOverlay>(
            [this](std::string_view text, float pixels) { return font_.lineWidth(text, pixels); });
        if (web.autoplay) bot_ = std::make_unique<Autoplay>(*session_);
        // The game's buzzes (level complete, a tap without gold) reach the phone while the player's
        // vibration switch is on; the service itself checks the switch.
        if (ZbVibration* vibration = session_->mainControl().zbVibration) vibration->device = vibrateWebDevice;
        session_->startScene();
        std::printf("pelmora: playing in the browser (%s)\n", canvas_->glDescription().c_str());
        last_ = emscripten_get_now();
    }

    bool failed() const { return failed_; }

    void frame() {
        const double t0 = emscripten_get_now();
        PageEvents events;
        canvas_->pollEvents(session_->engine().input(),
                            [this](Vec2 pixels) { return session_->tapInterface(pixels).taken(); }, events);
        if (events.gesture) WebAudioDevice::unlock();
        if (events.resized) session_->setScreenSize(canvas_->drawableSize());
        const double dt = std::clamp((t0 - last_) / 1000.0, 0.0, kMaxFrameSeconds);
        last_ = t0;
        const std::optional<Key> placing = placingKey();
        if (placing) session_->engine().input().pressKey(*placing);
        session_->step(static_cast<float>(dt));
        if (placing) session_->engine().input().releaseKey(*placing);
        if (bot_ && session_->startupFinished()) bot_->afterFrame();
        saveProgressOfFrame();
        updateNotice();
        overlay_->advance(static_cast<float>(dt));
        draw();
        placeButtons();
        ++frames_;
        cpuFrameMs_ = emscripten_get_now() - t0;
    }

    // Leaving the tab pauses and commits at once: a hidden tab gets no more frames, and a closed
    // one none at all.
    void setShown(bool shown) {
        if (!shown && !paused_) {
            paused_ = true;
            session_->pause();
            session_->engine().prefs().commit();
        } else if (shown && paused_) {
            paused_ = false;
            session_->resume();
            last_ = emscripten_get_now();  // the time away is no frame of play
        }
    }

    bool commitNow() {
        PrefsStore& prefs = session_->engine().prefs();
        prefs.commit();
        return prefs.status().durability == PrefsStore::Durability::Saved && !prefs.hasPendingWrites();
    }

    std::string state() {
        MainControl& mc = session_->mainControl();
        const LevelControl* lc = mc.levelControl;
        const PuzzlePC* puzzle = lc ? lc->currentPuzzle : nullptr;
        UiElement* next = session_->findButton("PanelGame.buttonClickedIndex", 5);
        const bool ended = next && next->isShown();
        std::string phase = !session_->startupFinished() ? "loading" : paused_ ? "paused" : ended ? "end" : "playing";
        const PrefsStore::Durability durability = session_->engine().prefs().status().durability;
        const char* store = durability == PrefsStore::Durability::Saved      ? "saved"
                            : durability == PrefsStore::Durability::ReadOnly ? "readonly"
                                                                            : "memory";
        const FrameStats& stats = renderer_.stats();
        std::string out = "{\"phase\":\"" + phase + "\"";
        const auto number = [&out](const char* name, long long value) {
            out += ",\"" + std::string(name) + "\":" + std::to_string(value);
        };
        number("frame", static_cast<long long>(frames_));
        number("level", mc.zbPrefs ? mc.zbPrefs->gameJson.level : 0);
        number("gold", mc.zbPrefs ? mc.zbPrefs->gameJson.goldChain : 0);
        number("gems", mc.zbPrefs ? mc.zbPrefs->gameJson.gemCount : 0);
        number("workers", lc && lc->currentLevel ? static_cast<long long>(lc->currentLevel->currentWorkers.size()) : 0);
        number("placed", puzzle ? puzzle->completedPiciesCount : 0);
        number("pieces", puzzle ? static_cast<long long>(puzzle->piciesGameList.size()) : 0);
        number("drawCalls", stats.drawCalls);
        number("triangles", static_cast<long long>(stats.triangles));
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.3f", cpuFrameMs_);
        out += ",\"cpuFrameMs\":" + std::string(ms);
        out += ",\"store\":\"" + std::string(store) + "\",\"buttons\":{";
        bool first = true;
        const Vec2 drawable = canvas_->drawableSize(), css = canvas_->cssSize();
        const float s = drawable.x > 0.f ? css.x / drawable.x : 1.f;
        for (const ButtonPlace& b : buttons_) {
            if (!b.steady) continue;
            const UiRect& r = b.rect;
            char text[160];
            std::snprintf(text, sizeof text, "%s\"%s\":[%.1f,%.1f,%.1f,%.1f]", first ? "" : ",", b.name, r.min.x * s,
                          (drawable.y - r.min.y - r.size.y) * s, r.size.x * s, r.size.y * s);
            out += text;
            first = false;
        }
        out += "}}";
        return out;
    }

private:
    // A tab can die with no event at all (a crashed renderer, a phone reclaiming memory), so the
    // level in play is saved as leaving would save it at the end of every frame that moved the
    // player's progress, not only at pause: through the game's own pause path, which knows
    // when a level may be saved. The store commits it with the frame.
    void saveProgressOfFrame() {
        if (paused_ || !session_->startupFinished()) return;
        MainControl& mc = session_->mainControl();
        const LevelControl* lc = mc.levelControl;
        const PuzzlePC* puzzle = lc ? lc->currentPuzzle : nullptr;
        const std::array<long long, 6> progress{
            mc.zbPrefs ? mc.zbPrefs->gameJson.level : 0,
            mc.zbPrefs ? mc.zbPrefs->gameJson.goldChain : 0,
            mc.zbPrefs ? mc.zbPrefs->gameJson.gemCount : 0,
            puzzle ? puzzle->completedPiciesCount : 0,
            lc && lc->currentLevel ? static_cast<long long>(lc->currentLevel->currentWorkers.size()) : 0,
            lc && lc->currentLevel ? static_cast<long long>(lc->currentLevel->currentMachines.size()) : 0};
        if (progress == lastProgress_) return;
        lastProgress_ = progress;
        // The loop's own pause, not the session's: nobody is away, so no time away is stamped.
        FrameLoop& loop = session_->engine().loop();
        loop.pause();
        loop.resume();
    }

    struct ButtonPlace {
        const char* name;
        const char* handler;
        int index;
        UiRect rect;
        bool steady = false;  // shown, wholly on the canvas, and where it was the frame before
    };

    // The buttons a test taps, after each frame: one still sliding in or out is left out.
    void placeButtons() {
        const Vec2 drawable = canvas_->drawableSize();
        for (ButtonPlace& b : buttons_) {
            UiElement* e = session_->findButton(b.handler, b.index);
            const bool shown = e && e->isShown();
            const UiRect r = shown ? e->screenRect() : UiRect{};
            const bool inside = shown && r.min.x >= 0.f && r.min.y >= 0.f && r.max().x <= drawable.x &&
                                r.max().y <= drawable.y;
            b.steady = inside && r.min == b.rect.min && r.size == b.rect.size;
            b.rect = r;
        }
    }

    // --fill: once start-up is done, the developer's placing keys (a hundred, ten or one piece a
    // frame) until that fraction of the level's pieces is placed.
    std::optional<Key> placingKey() {
        if (!web_.fill || fillDone_ || !session_->startupFinished()) return std::nullopt;
        const LevelControl* lc = session_->mainControl().levelControl;
        const PuzzlePC* puzzle = lc ? lc->currentPuzzle : nullptr;
        if (!puzzle) return std::nullopt;
        if (fillLeft_ < 0)
            fillLeft_ = static_cast<int>(std::lround(*web_.fill * static_cast<float>(puzzle->piciesGameList.size())));
        const int step = fillLeft_ >= 100 ? 100 : fillLeft_ >= 10 ? 10 : fillLeft_ >= 1 ? 1 : 0;
        if (step == 0) {
            fillDone_ = true;
            return std::nullopt;
        }
        fillLeft_ -= step;
        return step == 100 ? Key::Digit6 : step == 10 ? Key::Digit7 : Key::Digit8;
    }

    void updateNotice() {
        const std::vector<std::string>& all = session_->storeWarnings();
        if (all.size() <= noticeShown_) return;
        std::vector<std::string> lines;
        for (std::size_t i = noticeShown_; i < all.size(); ++i) {
            std::string_view line = all[i];
            if (line.starts_with("prefs: ")) line.remove_prefix(7);
            lines.push_back("Progress store: " + std::string(line));
        }
        noticeShown_ = all.size();
        overlay_->showBanner(lines, canvas_->drawableSize().x);
    }

    void draw() {
        const Vec2 size = canvas_->drawableSize();
        const MainControl& mc = session_->mainControl();
        const Camera* camera = mc.zBCamera ? mc.zBCamera->cam : nullptr;
        renderer_.beginFrame(static_cast<int>(size.x), static_cast<int>(size.y),
                             camera ? camera->backgroundColor : Color::rgba(0.f, 0.f, 0.f));
        if (camera) renderer_.drawScene(session_->engine().scene().root(), *camera);
        std::vector<UiDrawItem> items = session_->canvas().drawList();
        const LevelControl* lc = mc.levelControl;
        const float speedUp = lc && lc->globalSpeedOrijinal > 0.f ? lc->globalSpeed / lc->globalSpeedOrijinal : 1.f;
        overlay_->appendStick(session_->engine().input(), speedUp, items);
        overlay_->appendBanner(size, items);
        renderer_.drawInterface(items);
    }

    WebOptions web_;
    std::unique_ptr<WebCanvas> canvas_;
    std::unique_ptr<GameSession> session_;
    FontAtlas font_;
    GlRenderer renderer_;
    std::unique_ptr<WindowOverlay> overlay_;
    std::unique_ptr<Autoplay> bot_;
    std::size_t noticeShown_ = 0;
    double last_ = 0.0;
    double cpuFrameMs_ = 0.0;
    std::uint64_t frames_ = 0;
    bool paused_ = false;
    bool failed_ = false;
    int fillLeft_ = -1;
    std::array<long long, 6> lastProgress_{};
    std::vector<ButtonPlace> buttons_{{"worker", "PanelGame.buttonPropertis_ClickedIndex", 0, {}},
                                      {"capacity", "PanelGame.buttonPropertis_ClickedIndex", 1, {}},
                                      {"speed", "PanelGame.buttonPropertis_ClickedIndex", 2, {}},
                                      {"machine", "PanelGame.buttonPropertis_ClickedIndex", 3, {}},
                                      {"next", "PanelGame.buttonClickedIndex", 5, {}}};
    bool fillDone_ = false;
};

WebGame* game = nullptr;

void runFrame() {
    if (game) game->frame();
}

}  // namespace
}  // namespace pel

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* pelmora_state() {
    static std::string text;
    text = pel::game ? pel::game->state() : std::string("{\"phase\":\"loading\",\"frame\":0}");
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int pelmora_commit() { return pel::game && pel::game->commitNow() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void pelmora_page_shown(int shown) {
    if (pel::game) pel::game->setShown(shown != 0);
}

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string why;
    const std::optional<pel::WebOptions> options = pel::parseWebOptions(args, &why);
    pel::WebOptions web;
    if (options)
        web = *options;
    else
        std::fprintf(stderr, "pelmora: %s; starting without the page's options\n", why.c_str());
    std::unique_ptr<pel::WebCanvas> canvas = pel::WebCanvas::open("#canvas", &why);
    if (!canvas) {
        std::fprintf(stderr, "pelmora: %s\n", why.c_str());
        return 1;
    }
    static std::unique_ptr<pel::WebGame> owner = std::make_unique<pel::WebGame>(web, std::move(canvas));
    if (owner->failed()) return 1;
    pel::game = owner.get();
    pel::pel_listen_page_hide();
    // requestAnimationFrame: the browser's own frame rate, stepped by measured time as on desktop.
    emscripten_set_main_loop(pel::runFrame, 0, true);
    return 0;
}
