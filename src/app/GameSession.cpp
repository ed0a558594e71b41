/*
 * Builds one playable game from its options and carries it from scene start to quit. The
 * constructor works in a fixed order: settings, store, engine, scene, then the parts that need the
 * scene. Afterwards start or startScene begins the scene once and step advances it, while pause,
 * resume and quit wrap the engine's loop so that the away-time object, when there is one, is told
 * at the right side of each change. Taps and button searches go through the interface canvas found
 * during construction.
 */
#include "app/GameSession.h"

#include <chrono>

#include "app/AssetRoot.h"
#include "app/AwayTime.h"
#include "backend/device/HostDeviceInfo.h"
#include "app/ServiceSettingsFile.h"
#include "services/ZBInternetSend.h"
#include "content/GameScene.h"
#include "content/ui/InterstitialCard.h"
#include "camera/ZBCamera.h"
#include "core/GameJson.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "level/LevelControl.h"
#include "services/ZBAds.h"
#if !defined(__EMSCRIPTEN__)
#include "backend/store/SqlitePrefsStore.h"
#endif
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/ui/UiElement.h"
#include "ui/PanelMain.h"

namespace pel {

namespace {

constexpr float kStartFrameSeconds = 1.f / 60.f;
// Bounds the start-up loop: 3600 frames of 1/60 s, so 60 seconds of game time at most.
constexpr int kMaxStartFrames = 60 * 60;
#if defined(__EMSCRIPTEN__)
constexpr bool kSqliteStore = false;  // the browser build keeps its store through makePrefsStore
#else
constexpr bool kSqliteStore = true;
#endif

std::int64_t epochSecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Depth first, a node before its children, so the first match in tree order wins when two elements
// share a handler and index. Visibility is not looked at here.
UiElement* findButtonUnder(SceneNode& node, std::string_view handler, int index) {
    if (auto* e = node.getComponent<UiElement>())
        if (e->clickHandler == handler && e->clickIndex == index) return e;
    for (SceneNode* c : node.children())
        if (UiElement* found = findButtonUnder(*c, handler, index)) return found;
    return nullptr;
}

}  // namespace

namespace {

// The saved values at `path` in a memory store; the file is left as it is (and not made when
// missing). Opened as the game would open it, so a damaged file reads as the game would read it.
std::unique_ptr<MemoryPrefsStore> copyOfSavedProgress(const std::filesystem::path& path) {
    auto copy = std::make_unique<MemoryPrefsStore>();
    std::error_code ec;
#if !defined(__EMSCRIPTEN__)  // the browser build has no SQLite file to copy
    // The error_code form does not throw: a path that cannot be examined counts as no file, and
    // the copy starts empty.
    if (std::filesystem::is_regular_file(path, ec)) {
        // What the store says through this callback is dropped, so it reaches neither
        // storeWarnings_ nor the log.
        SqlitePrefsStore saved(path, [](std::string_view) {});
        for (const PrefsStore::Entry& e : saved.entries()) {
            if (e.isInt)
                copy->setInt(e.key, e.intValue);
            else
                copy->setText(e.key, e.textValue);
        }
    }
#endif
    copy->commit();
    copy->setVolatileReason("this run plays a copy of " + path.string() + " and writes nothing to it");
    return copy;
}

}  // namespace

GameSession::GameSession(const GameOptions& options) : options_(options) {
    // Read before anything is logged, so the markers are masked from the log's very first line.
    ServiceSettingsRead settings;
    if (!options_.settingsPath.empty()) settings = readServiceSettings(options_.settingsPath);
    std::unique_ptr<PrefsStore> store;
    const auto warn = [this](std::string_view line) {
        // Kept for a notice to the player; the store may speak while it opens, before the
        // engine and its log exist, and those lines are replayed into the log below.
        storeWarnings_.emplace_back(line);
        if (engine_) engine_->log().warn(line);
    };
    // The first match decides: the shell's own factory, then plain memory, then the in-memory
    // copy, then the SQLite file. So prefsCopyOnly with an empty prefsPath gives an empty memory
    // store, and with a factory it has no effect here.
    if (options_.makePrefsStore) {
        store = options_.makePrefsStore(warn);
    } else if (options_.prefsPath.empty() || !kSqliteStore) {
        store = std::make_unique<MemoryPrefsStore>();
    } else if (options_.prefsCopyOnly) {
        store = copyOfSavedProgress(options_.prefsPath);
    } else {
#if !defined(__EMSCRIPTEN__)
        auto sqlite = std::make_unique<SqlitePrefsStore>(options_.prefsPath, warn);
        // When this game's progress meets another's in the file, the higher level is kept.
        sqlite->setLevelReader([](const PrefsStore& values) -> std::optional<int> {
            GameJson record;
            // A missing or unparsable record has no level to compare, which is told apart from a
            // level of 0.
            if (!values.hasKey(ZbPrefs::kKeyGameStr) || !fromJson(values.getText(ZbPrefs::kKeyGameStr), record).ok)
                return std::nullopt;
            return record.level;
        });
        store = std::move(sqlite);
#endif
    }
    // Without a given seed, this generator exists only to yield the number it was seeded with, so
    // the engine gets an explicit seed either way.
    Random seedSource = options_.seed ? Random(*options_.seed) : Random::fromTime();
    const std::uint64_t seed = options_.seed ? *options_.seed : seedSource.seedUsed();
    engine_ = std::make_unique<Engine>(std::move(store), seed);
    engine_->log().addSecret(settings.settings.markerValue1);
    engine_->log().addSecret(settings.settings.markerValue2);
    engine_->resources().addRoot(assetRoot());
    for (const auto& root : options_.extraAssetRoots) engine_->resources().addPlayerRoot(root);
    // The sink goes in after the secrets and before the replay below, so it receives the store's
    // opening lines with the markers already known to the log.
    if (options_.logSink) engine_->log().setSink(options_.logSink);
    for (const std::string& line : storeWarnings_) engine_->log().warn(line);
    // Sound, device information and the HTTP client are put on the engine before the scene is
    // built on it.
    if (options_.makeAudioDevice) engine_->setAudioDevice(options_.makeAudioDevice(engine_->log()));
    engine_->setDeviceInfo(std::make_unique<HostDeviceInfo>());
    if (options_.makeHttpClient) engine_->setHttpClient(options_.makeHttpClient());
    mainControl_ = &buildGameScene(*engine_, epochSecondsNow);
    // Set before applyServiceSettings, which replaces these identifiers from the file only when
    // the options carry no game id.
    if (ZBAds* ads = mainControl_->node().getComponent<ZBAds>()) ads->account = options_.adAccount;
    mainControl_->version = options_.version;
    mainControl_->developerMode = options_.developerMode;
    applyServiceSettings(settings);
    canvas_ = UiCanvas::of(mainControl_->pm->node());
    if (options_.interstitialCard)
        engine_->setAdService(std::make_unique<InterstitialCard>(*engine_, mainControl_->pm->node()));
    // Comes last because it is handed this session, whose engine, scene and canvas exist by now.
    if (options_.awayPays) away_ = std::make_unique<AwayTime>(*this, wallClock());
}

std::function<std::int64_t()> GameSession::wallClock() const {
    return options_.wallClock ? options_.wallClock : std::function<std::int64_t()>(epochSecondsNow);
}

// Reuses the object made by the constructor, or makes one when awayPays was off. It must precede
// start, which gives that object its first afterFrame as soon as start-up is over.
void GameSession::payAwayAtStart(std::int64_t seconds) {
    if (!away_) away_ = std::make_unique<AwayTime>(*this, wallClock());
    away_->setAwayAtStart(seconds);
}

GameSession::~GameSession() = default;

// Moves the settings out of `read`, so its settings are spent afterwards. The scene must already
// be built, since the values land on its controllers.
void GameSession::applyServiceSettings(ServiceSettingsRead& read) {
    Log& log = engine_->log();
    if (read.missing)
        log.info("settings: no file at " + options_.settingsPath.string() + "; server and ad settings left empty");
    for (const std::string& line : read.warnings) log.warn(line);
    ServiceSettings settings = std::move(read.settings);
    if (!options_.serverURL.empty()) {
        if (isReportBaseAddress(options_.serverURL))
            settings.sendSiteURL = options_.serverURL;
        else
            log.warn("--server must be an http:// or https:// address ending in /; the settings' address stays");
    }
    // The ad account comes from the same file unless the shell handed one in.
    ZBAds* ads = mainControl_->node().getComponent<ZBAds>();
    // One game id in the options keeps their whole account: with only androidGameId given, the iOS
    // id stays empty even if the file has one. The two sources are not mixed.
    if (ads && options_.adAccount.androidGameId.empty() && options_.adAccount.iOSGameId.empty()) {
        ads->account.androidGameId = settings.androidGameId;
        ads->account.iOSGameId = settings.iOSGameId;
        ads->account.androidAdUnitId = settings.androidAdUnitId;
        ads->account.iOsAdUnitId = settings.iOsAdUnitId;
    }
    mainControl_->serviceSettings = std::move(settings);
    mainControl_->internetSendForRun = options_.internetSend;
    if (options_.internetSend && !options_.developerMode)
        log.warn("server reports can only be switched on in developer mode; they stay off");
}

void GameSession::startScene() {
    if (started_) return;
    // Set before the call, so a nested start or startScene returns at once.
    started_ = true;
    mainControl_->onSceneStart();
}

// Also does nothing after startScene, whose caller steps the frames itself. If the frame limit
// runs out, the error is logged and the session still counts as started, so a second call does not
// try again.
void GameSession::start() {
    if (started_) return;
    startScene();
    for (int i = 0; i < kMaxStartFrames; ++i) {
        // Steps the engine directly rather than through step(), so afterFrame runs once, on the
        // frame that finishes start-up, and not during the loading frames.
        engine_->step(kStartFrameSeconds);
        if (startupFinished()) {
            if (away_) away_->afterFrame();
            return;
        }
    }
    engine_->log().error("start-up did not finish");
}

bool GameSession::startupFinished() const {
    // A missing panel or missing cover counts as gone, so a scene without one can still finish
    // starting.
    const bool coverGone =
        !mainControl_->pm || !mainControl_->pm->loadingUI || !mainControl_->pm->loadingUI->activeSelf();
    return mainControl_->isStartedUp() && coverGone;
}

void GameSession::step(float dtSeconds) {
    engine_->step(dtSeconds);
    if (away_) away_->afterFrame();
}
void GameSession::pause() {
    // Only a running game is stamped: a second pause must not move the stamp forward and shorten
    // the time away.
    if (away_ && !engine_->loop().isPaused()) away_->beforePause();  // committed with the pause
    engine_->loop().pause();
}
void GameSession::resume() {
    // Read before resume() clears it. A loop that is quitting does not count as a return, so no
    // time away is handled for it.
    const bool wasPaused = engine_->loop().isPaused() && !engine_->loop().isQuitting();
    engine_->loop().resume();
    if (away_ && wasPaused) away_->afterResume();
}
void GameSession::quit() {
    // A game paused at second 100 and quit at 160 keeps the stamp from 100, so the minute spent
    // paused still counts as time away.
    if (away_ && !engine_->loop().isPaused()) away_->beforePause();
    engine_->loop().quit();
    engine_->prefs().finalCommit();  // the quit's own commit does not wait for a lock
}

// The canvas is the judge of a valid size, and its refusal shows as an unchanged size. At 540 by
// 960, asking for 0 by 960 leaves it as it was and gives false, while asking for 540 by 960 again
// gives true. The engine is told only after acceptance, so interface and cameras stay in
// agreement.
bool GameSession::setScreenSize(Vec2 pixels) {
    const Vec2 before = canvas_->screenSize();
    canvas_->setScreenSize(pixels);
    if (canvas_->screenSize() == before && pixels != before) return false;
    engine_->setScreenSize(pixels);  // cameras read it from there
    return true;
}

UiHit GameSession::tapInterface(Vec2 pixels) { return canvas_->tap(pixels); }

std::string GameSession::saveSummary() {
    const PrefsStore& store = engine_->prefs();
    const PrefsStore::Status status = store.status();
    switch (status.durability) {
    case PrefsStore::Durability::Saved:
        // Comes before the moved-aside cases: uncommitted changes outrank the story of a damaged
        // store. The fallback text covers a status without an error message.
        if (store.hasPendingWrites())
            return "the latest progress could not be saved: " +
                   (status.commitError.empty() ? std::string("the last changes were not committed")
                                               : status.commitError);
        if (!status.movedAsidePath.empty() && status.recoveredValues > 0)
            return "the level is saved (the damaged store was moved to " + status.movedAsidePath.string() + "; " +
                   std::to_string(status.recoveredValues) + " saved values were read back from it)";
        if (!status.movedAsidePath.empty())
            return "the level is saved (the damaged store was moved to " + status.movedAsidePath.string() +
                   " and progress started over)";
        return "the level is saved";
    case PrefsStore::Durability::ReadOnly: return "nothing new could be saved: " + status.reason;
    // Both leave the switch for the shared last line, which gives the store's own reason.
    case PrefsStore::Durability::MemoryOnly:
    case PrefsStore::Durability::Volatile: break;
    }
    return "nothing could be saved: " + status.reason;
}

bool GameSession::choosePicture(const std::string& picture, std::string* why) {
    // Falls back to the component on the same node when the controller's field is not set.
    LevelControl* lc =
        mainControl_->levelControl ? mainControl_->levelControl : mainControl_->node().getComponent<LevelControl>();
    std::string error = "no level controller";
    if (lc && lc->choosePicture(picture, &error)) return true;
    // The text is built only for a failure. With one extra root r it ends "(looked among the
    // built-in pictures, r/puzzle_img)".
    if (why) {
        *why = error + " (looked among the built-in pictures";
        for (const auto& root : options_.extraAssetRoots) *why += ", " + (root / "puzzle_img").string();
        *why += ")";
    }
    return false;
}

UiElement* GameSession::findButton(std::string_view handler, int index) {
    // Every button lies under the interface's canvas, a few hundred nodes beside the scene's tens of
    // thousands.
    return findButtonUnder(canvas_->node(), handler, index);
}

// findButton also returns hidden elements, so the tap itself decides whether the button can fire.
// That keeps the two reasons apart; on success `why` is left untouched.
bool GameSession::click(std::string_view handler, int index, std::string* why) {
    UiElement* button = findButton(handler, index);
    if (!button) {
        if (why) *why = "no button is bound to " + std::string(handler) + " with index " + std::to_string(index);
        return false;
    }
    if (!button->tap()) {
        if (why) *why = "the button is hidden or disabled";
        return false;
    }
    return true;
}

}  // namespace pel
