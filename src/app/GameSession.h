#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/base/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/store/PrefsStore.h"
#include "platform/math/Math.h"
#include "platform/ui/UiCanvas.h"
#include "services/ZBAds.h"

namespace pel {

class AwayTime;
class Engine;
class MainControl;
struct ServiceSettingsRead;

struct GameOptions {
    std::filesystem::path prefsPath;      // empty: a store in memory only
    // Plays a copy of the progress saved at prefsPath, kept in memory: the file is read (when it
    // exists) and never written or created. For runs that only look, such as a screenshot.
    bool prefsCopyOnly = false;
    std::optional<std::uint64_t> seed;    // none: seeded from the clock
    bool developerMode = false;           // the shortcuts that change the game
    int version = PELMORA_BUILD_VERSION;  // the build's version, at least 1
    // The player's own pictures (<root>/puzzle_img/*.png): searched before the build's assets, so a
    // player's picture replaces a built-in one of the same name; scaled down when very large.
    std::vector<std::filesystem::path> extraAssetRoots;
    // Server reports for this run (honoured in developer mode only), the settings file with the
    // server address, marker values and ad account (empty: none), and an address that replaces
    // the file's.
    bool internetSend = false;
    std::filesystem::path settingsPath;
    std::string serverURL;
    // Makes the HTTP client; none: posts are recorded and nothing is sent.
    std::function<std::unique_ptr<HttpClient>()> makeHttpClient;
    // Set on the engine's log before its first line, so it also sees what the store said while
    // it opened.
    Log::Sink logSink;
    // Interstitials as a card over the game (the desktop); otherwise the scripted service.
    bool interstitialCard = false;
    // The ad service account, from the settings file; empty identifiers without one.
    AdAccount adAccount;
    // The shell's sound output; none plays silently (headless, tests, no sound device).
    std::function<std::unique_ptr<AudioDevice>(Log&)> makeAudioDevice;
    // Time away pays (the window game): the wall clock is stamped at pauses, and the start and a
    // return from a pause let the crew play the time away. Off for the driver and the tests unless
    // asked. The clock is seconds since 1970; none: the host's.
    bool awayPays = false;
    std::function<std::int64_t()> wallClock;
    // Makes the store where the shell keeps it (the browser's storage) in place of the SQLite file
    // at prefsPath; the store tells its warnings to `warn`.
    using StoreWarning = std::function<void(std::string_view)>;
    std::function<std::unique_ptr<PrefsStore>(const StoreWarning& warn)> makePrefsStore;
};

// One running game: the engine, the authored scene and its controllers. The desktop shell, the
// headless driver and the tests all play through it.
class GameSession {
public:
    explicit GameSession(const GameOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Engine& engine() { return *engine_; }
    MainControl& mainControl() { return *mainControl_; }
    const GameOptions& options() const { return options_; }

    // Scene start, then frames of 1/60 s until start-up has built the first level and the loading
    // cover is gone. Does nothing the second time.
    void start();
    // Only the scene start: no frame runs, so the caller steps through start-up itself (the
    // cover is up until then). Does nothing the second time.
    void startScene();
    bool started() const { return started_; }
    // Start-up has built the first level and the loading cover is gone.
    bool startupFinished() const;
    // One frame of dtSeconds.
    void step(float dtSeconds);
    void pause();
    void resume();
    void quit();

    // Pays `seconds` of time away once start-up is over, in place of what the stored stamp says
    // (switching time away on for this session). Call before start.
    void payAwayAtStart(std::int64_t seconds);
    // Null while time away is off for this session.
    const AwayTime* away() const { return away_.get(); }

    // Taps the button bound to "<Class>.<method>" with `index`, as a finger would: a hidden or
    // disabled button does nothing. False, with the reason, when nothing was tapped.
    bool click(std::string_view handler, int index, std::string* why = nullptr);
    // The interface element bound to "<Class>.<method>" with `index`, or null; shown or not.
    UiElement* findButton(std::string_view handler, int index);
    // The picture of the next fresh level, checked before it is kept. False, with the reason and
    // the folders that were searched, when it cannot be played.
    bool choosePicture(const std::string& picture, std::string* why);

    // The interface root; its screen size follows setScreenSize.
    UiCanvas& canvas() { return *canvas_; }
    // The window's size in pixels, for the interface and the camera alike. Sizes that are not
    // positive and finite are ignored (false).
    bool setScreenSize(Vec2 pixels);
    Vec2 screenSize() const { return canvas_->screenSize(); }
    // A tap at a screen point (pixels from the bottom left) offered to the interface: the topmost
    // shown element under it takes it, and fires when it is a shown, enabled button. When nothing
    // takes it (taken() false) the tap belongs to the game below, which the caller then gives it.
    UiHit tapInterface(Vec2 pixels);

    // Every line the store has logged, oldest first: what a window tells the player once.
    const std::vector<std::string>& storeWarnings() const { return storeWarnings_; }
    // Where the progress went, for the line the game leaves with: "the level is saved", or what
    // could not be saved and why. Meant for after quit(), which commits.
    std::string saveSummary();

private:
    std::function<std::int64_t()> wallClock() const;
    // The settings file's values and warnings; its markers are already the log's secrets.
    void applyServiceSettings(ServiceSettingsRead& read);

    GameOptions options_;
    // Before the engine: the store still speaks while the engine tears it down.
    std::vector<std::string> storeWarnings_;
    std::unique_ptr<Engine> engine_;
    MainControl* mainControl_ = nullptr;
    UiCanvas* canvas_ = nullptr;
    std::unique_ptr<AwayTime> away_;
    bool started_ = false;
};

}  // namespace pel
