#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "app/GameSession.h"
#include "platform/input/Key.h"
#include "platform/scene/FrameStats.h"

namespace pel {

class Autoplay;

// What a renderer reports of the last frame it drew of a session.
struct DrawFigures {
    FrameStats stats;
    double drawMs = 0.0;
};

// Plays one GameSession from JSON lines: one command object in, one answer object out.
//
// Commands ("cmd"):
//   start    run (true)                 scene start through the first level; run false only
//                                       starts the scene, and the steps that follow run start-up
//   step     seconds (one frame), dt (1/60)   frames of dt covering `seconds`, the last shorter
//   key      key, mode press|hold|release
//   touches  points [[x,y],...]         the fingers now down, kept until the next touches
//   stick    x, y                       an injected stick direction; 0,0 clears it
//   click    handler "<Class>.<method>", index (0)
//   tap      x, y                       a tap at a screen point (pixels from the bottom left): the
//                                       interface's topmost shown element there takes it, else the
//                                       game gets a one-frame press there
//   screen   width, height              the window's size in pixels (1080 x 1920 until told);
//                                       refused while a frame drawer is set (its window's size)
//   ads      initialize, load, show (true|false, each optional), message: how the scripted ad
//            service answers the requests that follow ("ok":false when the service is not scripted)
//   pause | resume | quit               quit answers and finishes the game: every later line is
//                                       refused ("the game has quit")
//   prefs    op setInt|setText|delete|clear, key, value; committed at once ("saved":false and
//            "why" when the store could not write it)
//   state    "gameJson" and "lastPuzzle" (the stored records parsed, or null), "prefs" (every
//            key), "levelControl", "levelProperties" (null before there is one), "mainControl",
//            "ui" (every interface element), "camera" (field of view, background colour, the level
//            pivot's rotation, the camera's world pose), "palette", "wallPanels" (name and texture
//            of each, empty outside rooms), "goldScreen" (the gold piece's screen point and whether
//            it shows), "rateUs" (the dialog, its filled stars, counters and thresholds), "admin"
//            (open, the two info texts), "links" (every link the game asked the platform to open),
//            "offers" (each offer slot's catalogue entry and state), "ads" (initialised, the script, and
//            every request and callback: op, adUnit, detail), "sounds" (every clip asked for, with
//            its source) and "log" (the lines since the
//            previous state); with "full":true also "dispatchQueue" (every index, front first) and
//            "pieces" (each game piece in index order: cell, edge codes left, right, up, down,
//            status, flat view, parent name, local position); "renderer" holds the figures of the
//            last drawn frame when a frame drawer is set (null otherwise)
//   quit answers with "log": the lines written while quitting
//
// Answers: {"ok":true,...} on success; {"ok":false,"error":...} when a well-formed command cannot
// be carried out (a value out of range, an unknown key name, a button that is hidden); and
// {"error":...} without "ok" for a line that is not a command at all (not JSON, not an object, no
// or unknown "cmd", a field missing or of the wrong JSON type, an unknown mode or op). Input quoted
// in an error keeps every byte it had up to its cut (a NUL included, escaped as JSON escapes it).
//
// A "press" key goes down now and is released after the first frame of the next step, so the game
// sees it down for exactly one frame.
class HeadlessDriver {
public:
    // A step runs at most this many frames (a day of game time at 120 frames a second), so a tiny
    // dt cannot hang the driver.
    static constexpr std::int64_t kMaxFramesPerStep = 86400 * 120;
    static constexpr double kMaxStepSeconds = 86400.0;
    static constexpr double kMinFrameSeconds = 1e-6;
    static constexpr double kMaxFrameSeconds = 1.0;
    // Input quoted back in an error is cut after this many characters, so a huge line does not
    // come back as a huge answer.
    static constexpr std::size_t kMaxEchoCharacters = 200;

    explicit HeadlessDriver(const GameOptions& options);
    ~HeadlessDriver();

    // The one answer line (no newline) to one command line. Never throws.
    std::string handle(std::string_view line);
    // Reads lines until end of input, answering every non-blank line on `out` and flushing after
    // each (after quit with a refusal); blank lines are skipped without an answer.
    void run(std::istream& in, std::ostream& out);
    bool finished() const { return finished_; }

    GameSession& session() { return session_; }

    // Draws the session once after each start and step (the frame the game is left at), for a
    // driver run with a renderer; its figures then appear in the state answer.
    using FrameDrawer = std::function<DrawFigures(GameSession&)>;
    void setFrameDrawer(FrameDrawer drawer) { frameDrawer_ = std::move(drawer); }

    // Frames covering `seconds` in steps of `dt`: the count of whole frames, and the length of one
    // shorter last frame (0 when seconds is a multiple of dt, within rounding). A count beyond
    // int64 reads as INT64_MAX whole frames and no last one.
    static std::pair<std::int64_t, double> splitFrames(double seconds, double dt);

private:
    using Json = nlohmann::ordered_json;

    Json dispatch(const Json& command);
    Json cmdStart(const Json& command);
    Json cmdTap(const Json& command);
    Json cmdScreen(const Json& command);
    Json cmdStep(const Json& command);
    Json cmdKey(const Json& command);
    Json cmdTouches(const Json& command);
    Json cmdStick(const Json& command);
    Json cmdClick(const Json& command);
    Json cmdLoop(std::string_view name);
    Json cmdPrefs(const Json& command);
    Json cmdState();
    Json cmdTapGold();
    Json cmdAutoplay(const Json& command);
    Json cmdAds(const Json& command);

    // One function per section of the state answer.
    Json stateStoredRecord(std::string_view key);
    Json stateRenderer() const;
    void drawIfAsked();
    Json statePrefs();
    Json stateLevelControl();
    Json stateLevelProperties();
    Json stateLog();
    Json statePuzzle();
    Json stateLevel();
    Json stateMachines();
    Json stateWorkers();
    Json stateGold();
    Json stateMainControl();
    Json stateReports();
    Json stateUi();
    Json stateCamera();
    // The sections only {"cmd":"state","full":true} adds to `answer`: large on big boards.
    Json withFullState(const Json& command, Json answer);
    Json stateDispatchQueue();
    Json statePieces();
    // The current picture's colours ("#RRGGBBAA"), the texture on each wall panel of a room level,
    // and where the gold piece is on screen.
    Json statePalette();
    Json stateWallPanels();
    Json stateGoldScreen();
    Json stateRateUs();
    Json stateAdmin();
    Json stateLinks();
    Json stateAds();
    Json stateSounds();
    Json stateOffers();

    void frame(float dtSeconds);

    GameSession session_;
    std::set<Key> releaseAfterFrame_;        // keys given with mode "press"
    bool releasePointerAfterFrame_ = false;  // a tap given by tapGold
    std::unique_ptr<Autoplay> autoplay_;
    FrameDrawer frameDrawer_;
    std::optional<DrawFigures> figures_;
    bool finished_ = false;
};

}  // namespace pel
