#include "app/HeadlessDriver.h"

#include "app/AwayTime.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "core/MainControl.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/PicieGold.h"
#include "factory/WorkerPC.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderer.h"
#include "platform/resource/Texture.h"
#include "platform/base/Color.h"
#include "platform/ui/UiCanvas.h"
#include "puzzle/PuzzlePicture.h"
#include "ui/PanelMain.h"
#include "camera/ZBCamera.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "core/ZbPrefs.h"
#include "ui/ExtraWorkerProperty.h"
#include "ui/PanelAdmin.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "ui/ZBRateUs.h"
#include "platform/ui/UiElement.h"
#include "level/JsonLevelPuzzleSave.h"
#include "level/LevelControl.h"
#include "level/LevelProperties.h"
#include "platform/engine/Engine.h"
#include "platform/loop/LoopClock.h"
#include "platform/store/JsonDepth.h"
#include "platform/store/JsonWholeNumber.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

namespace pel {

namespace {

using Json = nlohmann::ordered_json;

constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

// A line that is not a command: answered with {"error":...} and no "ok". The text is kept whole
// instead of being read back through what(), which would stop at a NUL in a quoted name.
class Malformed : public std::runtime_error {
public:
    explicit Malformed(std::string why) : std::runtime_error("malformed command"), why_(std::move(why)) {}
    const std::string& why() const { return why_; }

private:
    std::string why_;
};

// `text` as an error quotes it: whole up to kMaxEchoCharacters UTF-8 characters, else cut there with
// a marker giving its full size. The cut never splits a character; stray continuation bytes count
// as characters of their own beyond the three a character may have, so no byte run escapes the cut.
std::string echoed(std::string_view text) {
    std::size_t characters = 0;
    int continuation = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool follows = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (follows && continuation < 3) {
            ++continuation;
            continue;
        }
        continuation = 0;
        if (characters == HeadlessDriver::kMaxEchoCharacters)
            return std::string(text.substr(0, i)) + "...[cut, " + std::to_string(text.size()) + " bytes in all]";
        ++characters;
    }
    return std::string(text);
}

// The parser quotes all it read of the bad token, which may be the whole line.
std::string parseErrorText(std::string_view what) {
    constexpr std::string_view kLastRead = "last read: ";
    const std::size_t at = what.find(kLastRead);
    if (at == std::string_view::npos) return echoed(what);
    const std::size_t from = at + kLastRead.size();
    return std::string(what.substr(0, from)) + echoed(what.substr(from));
}

Json refused(std::string why) { return Json{{"ok", false}, {"error", std::move(why)}}; }
Json done() { return Json{{"ok", true}}; }

std::string dumpLine(const Json& answer) {
    // Text from the store or the log may hold bytes that are not UTF-8; they become U+FFFD rather
    // than making the answer unwritable.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json* findField(const Json& command, const char* name) {
    const auto it = command.find(name);
    return it == command.end() ? nullptr : &*it;
}

const Json& requireField(const Json& command, const char* name) {
    if (const Json* f = findField(command, name)) return *f;
    throw Malformed(std::string("missing field \"") + name + "\"");
}

double asNumber(const Json& value, const std::string& what) {
    if (!value.is_number()) throw Malformed(what + " must be a number");
    return value.get<double>();
}

double numberField(const Json& command, const char* name, double fallback) {
    const Json* f = findField(command, name);
    return f ? asNumber(*f, std::string("\"") + name + "\"") : fallback;
}

std::string stringField(const Json& command, const char* name) {
    const Json& f = requireField(command, name);
    if (!f.is_string()) throw Malformed(std::string("\"") + name + "\" must be a string");
    return f.get<std::string>();
}

std::optional<std::string> optionalStringField(const Json& command, const char* name) {
    if (!findField(command, name)) return std::nullopt;
    return stringField(command, name);
}

// nullopt when the value is a whole number that does not fit an int; a fraction or a non-number
// is a malformed command.
std::optional<int> intField(const Json& command, const char* name) {
    int64_t value = 0;
    switch (readWholeNumber(requireField(command, name), value)) {
    case WholeNumber::Fits:
        if (!std::in_range<int>(value)) return std::nullopt;
        return static_cast<int>(value);
    case WholeNumber::OutOfRange: return std::nullopt;
    case WholeNumber::NotWhole: break;
    }
    throw Malformed(std::string("\"") + name + "\" must be an integer");
}

// The stored text parsed, or null when the key is missing or its text is not a JSON object.
Json parsedObjectOrNull(const PrefsStore& store, std::string_view key) {
    if (!store.hasKey(key)) return nullptr;
    bool tooDeep = false;
    Json parsed = parseJsonWithinDepth<Json>(store.getText(key), tooDeep);
    if (tooDeep || parsed.is_discarded() || !parsed.is_object()) return nullptr;
    return parsed;
}

}  // namespace

HeadlessDriver::HeadlessDriver(const GameOptions& options) : session_(options) {}

HeadlessDriver::~HeadlessDriver() = default;

std::pair<std::int64_t, double> HeadlessDriver::splitFrames(double seconds, double dt) {
    if (!(seconds > 0.0) || !(dt > 0.0)) return {0, 0.0};
    // Quotients a hair off a whole number (1.0 / (1/60.0)) count as that whole number, so a step
    // of exactly n frames never grows a sliver of a frame.
    constexpr double kRoundingFraction = 1e-6;
    const double quotient = seconds / dt;
    constexpr double kTwoToThe63 = 9223372036854775808.0;
    if (!(quotient < kTwoToThe63)) return {std::numeric_limits<std::int64_t>::max(), 0.0};
    auto whole = static_cast<std::int64_t>(std::floor(quotient));
    double rest = quotient - static_cast<double>(whole);
    if (rest > 1.0 - kRoundingFraction) {
        ++whole;
        rest = 0.0;
    } else if (rest < kRoundingFraction) {
        rest = 0.0;
    }
    return {whole, rest * dt};
}

std::string HeadlessDriver::handle(std::string_view line) {
    if (finished_) return dumpLine(refused("the game has quit"));
    Json command;
    try {
        bool tooDeep = false;
        command = parseJsonWithinDepth<Json>(line, tooDeep, true);
        if (tooDeep) return dumpLine(Json{{"error", jsonTooDeepError()}});
    } catch (const Json::exception& e) {
        return dumpLine(Json{{"error", "not JSON: " + parseErrorText(e.what())}});
    }
    try {
        return dumpLine(dispatch(command));
    } catch (const Malformed& e) {
        return dumpLine(Json{{"error", e.why()}});
    } catch (const std::exception& e) {
        return dumpLine(refused("failed: " + echoed(e.what())));
    }
}

void HeadlessDriver::run(std::istream& in, std::ostream& out) {
    std::string line;
    // Lines after quit are still read and answered (refused), so a script never waits on an
    // answer that will not come; the driver ends with its input.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        out << handle(line) << '\n' << std::flush;
    }
}

HeadlessDriver::Json HeadlessDriver::dispatch(const Json& command) {
    if (!command.is_object()) throw Malformed("a command must be a JSON object");
    const std::string name = stringField(command, "cmd");
    if (name == "start") return cmdStart(command);
    if (name == "tap") return cmdTap(command);
    if (name == "screen") return cmdScreen(command);
    if (name == "step") return cmdStep(command);
    if (name == "key") return cmdKey(command);
    if (name == "touches") return cmdTouches(command);
    if (name == "stick") return cmdStick(command);
    if (name == "click") return cmdClick(command);
    if (name == "pause" || name == "resume" || name == "quit") return cmdLoop(name);
    if (name == "prefs") return cmdPrefs(command);
    if (name == "state") return withFullState(command, cmdState());
    if (name == "tapGold") return cmdTapGold();
    if (name == "autoplay") return cmdAutoplay(command);
    if (name == "ads") return cmdAds(command);
    throw Malformed("unknown cmd \"" + echoed(name) + "\"");
}

HeadlessDriver::Json HeadlessDriver::cmdStart(const Json& command) {
    bool run = true;
    if (const Json* f = findField(command, "run")) {
        if (!f->is_boolean()) throw Malformed("\"run\" must be true or false");
        run = f->get<bool>();
    }
    if (session_.started()) return Json{{"ok", true}, {"note", "already started"}};
    // Time away is off in the driver unless a start asks for it: the seconds the player was away.
    if (const Json* f = findField(command, "away")) {
        const double away = asNumber(*f, "\"away\"");
        constexpr double kMaxAwaySeconds = 10.0 * 365 * 86400;  // ten years, either way
        if (!(std::abs(away) <= kMaxAwaySeconds) || away != std::floor(away))
            throw Malformed("\"away\" must be whole seconds from -315360000 to 315360000");
        session_.payAwayAtStart(static_cast<std::int64_t>(away));
    }
    session_.start(run);
    drawIfAsked();
    if (run && !session_.mainControl().isStartedUp()) return refused("start-up did not finish");
    if (const AwayTime* away = session_.away(); away && away->lastReport()) {
        const AwayReport& r = *away->lastReport();
        Json answer = done();
        answer["away"] = Json{{"playedSeconds", r.playedSeconds}, {"piecesPlaced", r.piecesPlaced},
                              {"goldEarned", r.goldEarned},       {"gemsEarned", r.gemsEarned},
                              {"levelFinished", r.levelFinished}};
        return answer;
    }
    return done();
}

void HeadlessDriver::drawIfAsked() {
    if (frameDrawer_) figures_ = frameDrawer_(session_);
}

HeadlessDriver::Json HeadlessDriver::stateRenderer() const {
    if (!figures_) return nullptr;
    const FrameStats& s = figures_->stats;
    return Json{{"drawCalls", s.drawCalls},
                {"triangles", s.triangles},
                {"sceneDrawCalls", s.sceneDrawCalls},
                {"interfaceDrawCalls", s.interfaceDrawCalls},
                {"cards", s.cards},
                {"drawMs", figures_->drawMs}};
}

namespace {
// The element's path below the interface root, as the "ui" state lists it.
std::string pathBelow(const SceneNode& root, const SceneNode& node) {
    std::string path = node.name();
    for (const SceneNode* n = node.parent(); n && n != &root; n = n->parent()) path = n->name() + "/" + path;
    return path;
}
}  // namespace

HeadlessDriver::Json HeadlessDriver::cmdTap(const Json& command) {
    const double x = asNumber(requireField(command, "x"), "\"x\"");
    const double y = asNumber(requireField(command, "y"), "\"y\"");
    const Vec2 screen = session_.screenSize();
    if (!(x >= 0.0 && y >= 0.0 && x <= screen.x && y <= screen.y))
        return refused("the point lies outside the screen (" + std::to_string(static_cast<int>(screen.x)) + " x " +
                       std::to_string(static_cast<int>(screen.y)) + " pixels)");
    const Vec2 at(static_cast<float>(x), static_cast<float>(y));
    const UiHit hit = session_.tapInterface(at);
    if (!hit.taken()) {
        // The game sees the press for exactly one frame, as a quick tap.
        session_.engine().input().setPointer(at, true);
        releasePointerAfterFrame_ = true;
        return Json{{"ok", true}, {"taken", false}};
    }
    const SceneNode& root = session_.canvas().node();
    return Json{{"ok", true},
                {"taken", true},
                {"element", pathBelow(root, hit.target->node())},
                {"button", hit.button ? Json(pathBelow(root, hit.button->node())) : Json(nullptr)},
                {"fired", hit.fired}};
}

HeadlessDriver::Json HeadlessDriver::cmdScreen(const Json& command) {
    const double w = asNumber(requireField(command, "width"), "\"width\"");
    const double h = asNumber(requireField(command, "height"), "\"height\"");
    constexpr double kMaxSide = 16384.0;
    if (!(w >= 1.0 && h >= 1.0 && w <= kMaxSide && h <= kMaxSide))
        return refused("\"width\" and \"height\" must be from 1 to 16384 pixels");
    // Each drawn frame sizes the session to the drawer's window, which keeps the size it opened
    // with: a new size would be undone by the next frame.
    if (frameDrawer_)
        return refused("the screen is the size of the window frames are drawn in (--render); it cannot be changed");
    session_.setScreenSize(Vec2(static_cast<float>(w), static_cast<float>(h)));
    return done();
}

HeadlessDriver::Json HeadlessDriver::cmdStep(const Json& command) {
    const double dt = numberField(command, "dt", kDefaultFrameSeconds);
    const double seconds = numberField(command, "seconds", dt);  // without it: one frame
    // The dt check comes first, since a missing "seconds" is the dt.
    if (!(dt >= kMinFrameSeconds && dt <= kMaxFrameSeconds)) return refused("\"dt\" must be from 0.000001 to 1");
    if (!(seconds >= 0.0 && seconds <= kMaxStepSeconds))
        return refused("\"seconds\" must be from 0 to " + std::to_string(static_cast<int>(kMaxStepSeconds)));
    const auto [whole, last] = splitFrames(seconds, dt);
    if (whole > kMaxFramesPerStep - (last > 0.0 ? 1 : 0))
        return refused("a step runs at most " + std::to_string(kMaxFramesPerStep) +
                       " frames (a day of game time at 1/120 s a frame); use a longer dt or several steps");
    const std::int64_t frames = whole + (last > 0.0 ? 1 : 0);

    const bool paused = session_.engine().loop().isPaused();
    for (std::int64_t i = 0; i < whole; ++i) frame(static_cast<float>(dt));
    if (last > 0.0) frame(static_cast<float>(last));
    drawIfAsked();

    Json answer{{"ok", true}, {"frames", frames}, {"time", session_.engine().loop().time()}};
    if (paused)
        answer["note"] = "the game is paused: the frames did nothing";
    else if (dt > LoopClock::kMaxDeltaSeconds)
        answer["note"] = "the game clock cuts frames longer than 1/3 s";
    return answer;
}

void HeadlessDriver::frame(float dtSeconds) {
    session_.step(dtSeconds);
    if (releasePointerAfterFrame_) {
        releasePointerAfterFrame_ = false;
        Input& input = session_.engine().input();
        input.setPointer(input.pointerPosition(), false);
    }
    if (autoplay_) autoplay_->afterFrame();
    if (releaseAfterFrame_.empty()) return;
    Input& input = session_.engine().input();
    for (Key key : releaseAfterFrame_) input.releaseKey(key);
    releaseAfterFrame_.clear();
}

HeadlessDriver::Json HeadlessDriver::cmdKey(const Json& command) {
    const std::string name = stringField(command, "key");
    const std::string mode = optionalStringField(command, "mode").value_or("press");
    if (mode != "press" && mode != "hold" && mode != "release")
        throw Malformed("\"mode\" must be \"press\", \"hold\" or \"release\"");
    const std::optional<Key> key = keyFromName(name);
    if (!key) return refused("unknown key name \"" + echoed(name) + "\"");

    Input& input = session_.engine().input();
    if (mode == "press") {
        // A key held with "hold" stays held: a press must not end it behind the caller's back.
        const bool heldOnPurpose = input.getKey(*key) && !releaseAfterFrame_.contains(*key);
        if (!heldOnPurpose) {
            input.pressKey(*key);
            releaseAfterFrame_.insert(*key);
        }
    } else if (mode == "hold") {
        input.pressKey(*key);
        releaseAfterFrame_.erase(*key);
    } else {
        input.releaseKey(*key);
        releaseAfterFrame_.erase(*key);
    }
    return done();
}

HeadlessDriver::Json HeadlessDriver::cmdTouches(const Json& command) {
    const Json& points = requireField(command, "points");
    if (!points.is_array()) throw Malformed("\"points\" must be an array of [x,y] pairs");
    std::vector<Vec2> positions;
    positions.reserve(points.size());
    for (const Json& p : points) {
        if (!p.is_array() || p.size() != 2) throw Malformed("\"points\" must be an array of [x,y] pairs");
        const double x = asNumber(p[0], "a point's x");
        const double y = asNumber(p[1], "a point's y");
        positions.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    session_.engine().input().setTouches(positions);
    return done();
}

HeadlessDriver::Json HeadlessDriver::cmdStick(const Json& command) {
    const double x = asNumber(requireField(command, "x"), "\"x\"");
    const double y = asNumber(requireField(command, "y"), "\"y\"");
    Input& input = session_.engine().input();
    if (x == 0.0 && y == 0.0)
        input.clearStick();
    else
        input.setStick(Vec2(static_cast<float>(x), static_cast<float>(y)));
    return done();
}

HeadlessDriver::Json HeadlessDriver::cmdAds(const Json& command) {
    bool initialize = true, load = true, show = true;
    auto flag = [&command](const char* name, bool& out) {
        const Json* f = findField(command, name);
        if (!f) return false;
        if (!f->is_boolean()) throw Malformed(std::string("\"") + name + "\" must be true or false");
        out = f->get<bool>();
        return true;
    };
    const bool hasInitialize = flag("initialize", initialize);
    const bool hasLoad = flag("load", load);
    const bool hasShow = flag("show", show);
    const std::optional<std::string> message = optionalStringField(command, "message");
    auto* scripted = dynamic_cast<ScriptedAdService*>(&session_.engine().ads());
    if (!scripted) return refused("the ad service of this game is not scripted");
    if (hasInitialize) scripted->script.initialize = initialize;
    if (hasLoad) scripted->script.load = load;
    if (hasShow) scripted->script.show = show;
    if (message) scripted->script.message = *message;
    return done();
}

HeadlessDriver::Json HeadlessDriver::cmdClick(const Json& command) {
    const std::string handler = stringField(command, "handler");
    std::optional<int> index = 0;
    if (findField(command, "index")) index = intField(command, "index");
    if (!index) return refused("\"index\" does not fit an int");
    std::string why;
    if (!session_.click(handler, *index, &why)) {
        // The session quotes the handler whole; here it is cut as all quoted input is.
        if (const std::size_t at = why.find(handler); !handler.empty() && at != std::string::npos)
            why.replace(at, handler.size(), echoed(handler));
        return refused(why);
    }
    return done();
}

HeadlessDriver::Json HeadlessDriver::cmdLoop(std::string_view name) {
    if (name == "pause") {
        session_.pause();
    } else if (name == "resume") {
        session_.resume();
    } else {
        // Only the lines quitting wrote: those before it are the state answers' to give.
        const Log& log = session_.engine().log();
        const std::uint64_t before = log.droppedCount() + log.lines().size();
        session_.quit();
        finished_ = true;
        const std::uint64_t written = log.droppedCount() + log.lines().size() - before;
        const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(written, log.lines().size()));
        Json lines = Json::array();
        for (std::size_t i = log.lines().size() - kept; i < log.lines().size(); ++i)
            lines.push_back(log.lines()[i].text);
        return Json{{"ok", true}, {"log", lines}};
    }
    return done();
}

HeadlessDriver::Json HeadlessDriver::cmdPrefs(const Json& command) {
    const std::string op = stringField(command, "op");
    PrefsStore& store = session_.engine().prefs();
    if (op == "clear") {
        store.deleteAll();
    } else if (op == "setInt" || op == "setText" || op == "delete") {
        const std::string key = stringField(command, "key");
        if (key.empty()) return refused("\"key\" must not be empty");
        if (op == "setInt") {
            const std::optional<int> value = intField(command, "value");
            if (!value) return refused("\"value\" does not fit a 32-bit int");
            store.setInt(key, *value);
        } else if (op == "setText") {
            store.setText(key, stringField(command, "value"));
        } else {
            store.deleteKey(key);
        }
    } else {
        throw Malformed("\"op\" must be \"setInt\", \"setText\", \"delete\" or \"clear\"");
    }
    // At once, so that a state answer or a relaunch after a crash sees the change.
    store.commit();
    Json answer = done();
    const PrefsStore::Status status = store.status();
    if (status.durability == PrefsStore::Durability::Saved && store.hasPendingWrites()) {
        answer["saved"] = false;  // kept for the next commit
        answer["why"] = status.commitError;
    } else if (status.durability == PrefsStore::Durability::ReadOnly ||
               status.durability == PrefsStore::Durability::MemoryOnly) {
        answer["saved"] = false;
        answer["why"] = status.reason;
    }
    return answer;
}

HeadlessDriver::Json HeadlessDriver::cmdState() {
    Json answer = done();
    answer["gameJson"] = stateStoredRecord(ZbPrefs::kKeyGameStr);
    answer["lastPuzzle"] = stateStoredRecord(JsonLevelPuzzleSave::kKeyLastPuzzle);
    answer["prefs"] = statePrefs();
    answer["levelControl"] = stateLevelControl();
    answer["camera"] = stateCamera();
    answer["levelProperties"] = stateLevelProperties();
    answer["puzzle"] = statePuzzle();
    answer["level"] = stateLevel();
    answer["machines"] = stateMachines();
    answer["workers"] = stateWorkers();
    answer["gold"] = stateGold();
    answer["mainControl"] = stateMainControl();
    answer["reports"] = stateReports();
    answer["ui"] = stateUi();
    answer["palette"] = statePalette();
    answer["wallPanels"] = stateWallPanels();
    answer["goldScreen"] = stateGoldScreen();
    answer["rateUs"] = stateRateUs();
    answer["admin"] = stateAdmin();
    answer["links"] = stateLinks();
    answer["offers"] = stateOffers();
    answer["ads"] = stateAds();
    answer["sounds"] = stateSounds();
    answer["renderer"] = stateRenderer();
    answer["log"] = stateLog();
    return answer;
}

// Every post started: table, address, the form fields in order (marker values masked), outcome.
// The address comes from the settings or the command line, and a marker value may hide inside it:
// masked as the log masks it.
HeadlessDriver::Json HeadlessDriver::stateReports() {
    const Log& log = session_.engine().log();
    Json out = Json::array();
    for (const ReportPost& post : session_.mainControl().reports()) {
        Json form = Json::array();
        for (const auto& [name, value] : post.form) form.push_back(Json::array({name, value}));
        out.push_back(Json{{"table", post.table},
                           {"address", log.masked(post.address)},
                           {"form", std::move(form)},
                           {"outcome", post.outcome},
                           {"status", post.status}});
    }
    return out;
}

HeadlessDriver::Json HeadlessDriver::cmdTapGold() {
    const LevelControl* lc = session_.mainControl().levelControl;
    const PicieGold* gold = lc && lc->currentLevel ? lc->currentLevel->currentPicieGold : nullptr;
    if (!gold || !gold->isShown()) return refused("the gold piece is not showing");
    const ZBCamera* rig = session_.mainControl().zBCamera;
    if (!rig || !rig->cam) return refused("no camera");
    const Vec3 screen = rig->cam->worldToScreenPoint(gold->node().position());
    if (screen.z <= 0.f) return refused("the gold piece is behind the camera");
    // A real tap: the pointer goes down for one frame where the piece is on screen.
    session_.engine().input().setPointer(Vec2(screen.x, screen.y), true);
    releasePointerAfterFrame_ = true;
    return Json{{"ok", true}, {"x", screen.x}, {"y", screen.y}};
}

HeadlessDriver::Json HeadlessDriver::cmdAutoplay(const Json& command) {
    const auto on = command.find("on");
    if (on == command.end() || !on->is_boolean()) throw Malformed("\"on\" must be true or false");
    if (on->get<bool>()) {
        if (!autoplay_) autoplay_ = std::make_unique<Autoplay>(session_);
    } else {
        autoplay_.reset();
    }
    return done();
}

namespace {
template <class T>
int indexIn(const std::vector<T*>& list, const T* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return static_cast<int>(i);
    return -1;
}
}  // namespace

HeadlessDriver::Json HeadlessDriver::statePuzzle() {
    const LevelControl* lc = session_.mainControl().levelControl;
    if (!lc || !lc->currentPuzzle) return nullptr;
    const PuzzlePC& p = *lc->currentPuzzle;
    Json front = Json::array();
    for (std::size_t i = 0; i < p.piciesGameRandomList.size() && i < 20; ++i)
        front.push_back(p.piciesGameRandomList[i]->index);
    Json placed = Json::array();
    for (const PiciePC* piece : p.piciesGameList)
        if (piece->piciesStatusType == EnumPiciesStatusType::PiciesEnd) placed.push_back(piece->index);
    return Json{{"completedPiciesCount", p.completedPiciesCount},
                {"total_x", p.total_x},
                {"total_y", p.total_y},
                {"piciesShortType", static_cast<int>(p.piciesShortType)},
                {"queueLength", p.piciesGameRandomList.size()},
                {"queueFront", front},
                {"placed", placed}};
}

HeadlessDriver::Json HeadlessDriver::stateLevel() {
    const LevelControl* lc = session_.mainControl().levelControl;
    if (!lc || !lc->currentLevel) return nullptr;
    const LevelPC& l = *lc->currentLevel;
    return Json{{"gameplayingFormat", static_cast<int>(l.gameplayingFormat)},
                {"piciesShapeType", static_cast<int>(l.piciesShapeType)},
                {"isPlay", l.isPlay},
                {"wallPanel", l.duvarPanoTrf ? Json(l.duvarPanoTrf->name()) : Json(nullptr)}};
}

HeadlessDriver::Json HeadlessDriver::stateMachines() {
    const LevelControl* lc = session_.mainControl().levelControl;
    Json list = Json::array();
    if (!lc || !lc->currentLevel) return list;
    const LevelPC& l = *lc->currentLevel;
    for (const MachinePC* m : l.currentMachines) {
        Json workers = Json::array();
        for (const WorkerPC* w : m->connectedWorkers) workers.push_back(indexIn(l.currentWorkers, w));
        list.push_back(Json{{"isPlay", m->isPlay},
                            {"maxPiciesCount", m->maxPiciesCount},
                            {"ready", m->loadPiciesList.size()},
                            {"input", m->loadPiciesWaitList.size()},
                            {"connectedWorkers", workers}});
    }
    return list;
}

HeadlessDriver::Json HeadlessDriver::stateWorkers() {
    const LevelControl* lc = session_.mainControl().levelControl;
    Json list = Json::array();
    if (!lc || !lc->currentLevel) return list;
    const LevelPC& l = *lc->currentLevel;
    for (const WorkerPC* w : l.currentWorkers) {
        Json carried = Json::array();
        for (const PiciePC* p : w->piciesWorkerList) carried.push_back(p->index);
        const Vec3 at = w->node().position();
        list.push_back(Json{{"workerType", static_cast<int>(w->workerType)},
                            {"workerStatusType", static_cast<int>(w->workerStatusType)},
                            {"workerCapasity", w->workerCapasity},
                            {"moveSpeed", static_cast<double>(w->moveSpeed)},
                            {"carried", carried},
                            {"position", Json::array({at.x, at.y, at.z})},
                            {"connectedMachine", indexIn(l.currentMachines, w->connectedMachine)},
                            {"workerTypeOtherIndex", w->workerTypeOtherIndex}});
    }
    return list;
}

HeadlessDriver::Json HeadlessDriver::stateGold() {
    const LevelControl* lc = session_.mainControl().levelControl;
    if (!lc || !lc->currentLevel || !lc->currentLevel->currentPicieGold) return nullptr;
    const PicieGold& g = *lc->currentLevel->currentPicieGold;
    return Json{{"kacDefaCikacak", g.kacDefaCikacak},
                {"kacDefaCikti", g.kacDefaCikti},
                {"schedule", g.kacinciPiciestenSonraCikacak},
                {"visible", g.isShown()}};
}

HeadlessDriver::Json HeadlessDriver::stateMainControl() {
    const MainControl& mc = session_.mainControl();
    return Json{{"isInternetSend", mc.isInternetSend},
                {"isPrefs_NotDelete", mc.isPrefs_NotDelete},
                {"developerMode", mc.developerMode}};
}

HeadlessDriver::Json HeadlessDriver::stateUi() {
    Json list = Json::array();
    const UiCanvas& canvas = session_.canvas();
    canvas.forEachElement([&](UiElement& e, const std::string& path) {
        const Vec3 scale = e.node().localScale();
        const UiRect rect = e.screenRect();
        static constexpr const char* kKinds[] = {"group", "image", "text"};
        list.push_back(Json{{"path", path},
                            {"kind", kKinds[static_cast<int>(e.kind)]},
                            {"active", e.node().activeInHierarchy()},
                            {"interactable", e.interactable},
                            {"button", e.isButton()},
                            {"text", e.text},
                            {"color", toHtmlRgba(e.color)},
                            {"scale", Json::array({scale.x, scale.y, scale.z})},
                            {"anchoredPosition", Json::array({e.anchoredPosition.x, e.anchoredPosition.y})},
                            {"rect", Json::array({rect.min.x, rect.min.y, rect.size.x, rect.size.y})}});
    });
    return list;
}

HeadlessDriver::Json HeadlessDriver::statePalette() {
    const LevelControl* lc = session_.mainControl().levelControl;
    Json colors = Json::array();
    if (!lc || !lc->currentPuzzlePicture) return colors;
    for (const Color& c : lc->currentPuzzlePicture->colors) colors.push_back(toHtmlRgba(c));
    return colors;
}

HeadlessDriver::Json HeadlessDriver::stateWallPanels() {
    const LevelControl* lc = session_.mainControl().levelControl;
    Json panels = Json::array();
    const SceneNode* room = lc && lc->currentLevel ? lc->currentLevel->roomTRF : nullptr;
    if (!room) return panels;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "DuvarPano" + std::to_string(i);
        const SceneNode* panel = room->find(name);
        const Renderer* renderer = panel ? panel->getComponent<Renderer>() : nullptr;
        const Texture* texture =
            renderer && renderer->materials.size() > 0 ? renderer->materials[0].mainTexture : nullptr;
        panels.push_back(Json{{"name", name}, {"texture", texture ? Json(texture->name()) : Json(nullptr)}});
    }
    return panels;
}

HeadlessDriver::Json HeadlessDriver::stateGoldScreen() {
    const MainControl& mc = session_.mainControl();
    const LevelControl* lc = mc.levelControl;
    const PicieGold* gold = lc && lc->currentLevel ? lc->currentLevel->currentPicieGold : nullptr;
    const Camera* camera = mc.zBCamera ? mc.zBCamera->cam : nullptr;
    if (!gold || !camera) return nullptr;
    // Through the interface's canvas, so the point is where a tap on the piece would land.
    const UiCanvas* canvas = mc.pm && mc.pm->gameUI ? UiCanvas::of(*mc.pm->gameUI) : nullptr;
    const Vec3 at = canvas ? canvas->worldToScreen(*camera, gold->node().position())
                           : camera->worldToScreenPoint(gold->node().position());
    return Json{{"x", static_cast<double>(at.x)},
                {"y", static_cast<double>(at.y)},
                {"depth", static_cast<double>(at.z)},
                {"visible", gold->isShown()}};
}

namespace {
bool shownElement(const UiElement* e) { return e && e->isShown(); }
}  // namespace

HeadlessDriver::Json HeadlessDriver::stateRateUs() {
    const ZBRateUs* r = session_.mainControl().zBRateUs;
    if (!r) return nullptr;
    Json filled = Json::array();
    for (const UiElement* star : r->stars) {
        const SceneNode* image = star ? star->node().find("Image") : nullptr;
        filled.push_back(image && image->activeInHierarchy());
    }
    Json answer{{"shown", r->isShown()},
                {"starCount", r->starCount},
                {"filledStars", filled},
                {"maybeLaterShown", shownElement(r->button_MaybeLater)},
                {"dontAskAgainShown", shownElement(r->button_DontAskAgain)},
                {"kacdefagosterildi", r->zbrate_kacdefagosterildi},
                {"birdahagosterilmesin_mi", r->zbrate_birdahagosterilmesin_mi},
                {"ensongosterimdensonrakacoyungecti", r->zbrate_ensongosterimdensonrakacoyungecti},
                {"thresholds", Json::array({r->kacoyundabirgosterilsin, r->dontAskAgainButunu_kacGosterimdensonraciksin,
                                            r->ilkkacincioyundagosterilsin, r->ikincikacincioyundagosterilsin})}};
    if (const auto sent = r->lastReportedStarCount())
        answer["lastStarCount"] = *sent;
    else
        answer["lastStarCount"] = nullptr;
    return answer;
}

HeadlessDriver::Json HeadlessDriver::stateAdmin() {
    const PanelAdmin* a = session_.mainControl().panelAdmin;
    if (!a) return nullptr;
    return Json{{"open", a->panelOpen && a->panelOpen->activeInHierarchy()},
                {"toggleShown", shownElement(a->buttonToggle)},
                {"textInfo", a->textInfo ? a->textInfo->text : std::string()},
                {"textLevelInfo", a->textLevelInfo ? a->textLevelInfo->text : std::string()}};
}

HeadlessDriver::Json HeadlessDriver::stateAds() {
    const AdService& ads = session_.engine().ads();
    // The unit and game identifiers come from the settings file, which may hold a marker value.
    const Log& log = session_.engine().log();
    Json events = Json::array();
    for (const AdEvent& e : ads.events())
        events.push_back(Json{{"op", e.op}, {"adUnit", log.masked(e.adUnit)}, {"detail", log.masked(e.detail)}});
    const auto* scripted = dynamic_cast<const ScriptedAdService*>(&ads);
    Json answer{{"initialized", ads.isInitialized()}, {"events", std::move(events)}};
    if (scripted)
        answer["script"] = Json{{"initialize", scripted->script.initialize},
                                {"load", scripted->script.load},
                                {"show", scripted->script.show},
                                {"message", scripted->script.message}};
    return answer;
}

HeadlessDriver::Json HeadlessDriver::stateSounds() {
    Json list = Json::array();
    for (const AudioPlay& p : session_.engine().audio().played())
        list.push_back(Json{{"clip", p.clip}, {"source", p.source}});
    return list;
}

HeadlessDriver::Json HeadlessDriver::stateLinks() {
    Json list = Json::array();
    for (const std::string& link : session_.engine().links().requested()) list.push_back(link);
    return list;
}

HeadlessDriver::Json HeadlessDriver::stateOffers() {
    const PanelMain* pm = session_.mainControl().pm;
    const PanelGame* game = pm ? pm->panelGame : nullptr;
    Json slots = Json::array();
    if (!game) return slots;
    for (std::size_t n = 0; n < game->extraWorkers.size(); ++n) {
        const ExtraWorkerProperty* entry = game->extraWorkers[n];
        if (!entry) continue;
        const std::string path = "Panel/Center/Worker" + std::to_string(n + 1) + "/Button";
        const SceneNode* buttonNode = pm->workerExtraUI ? pm->workerExtraUI->findPath(path) : nullptr;
        const UiElement* button = buttonNode ? buttonNode->getComponent<UiElement>() : nullptr;
        const bool buyable = button && button->interactable;
        slots.push_back(Json{{"slot", static_cast<int>(n + 1)},
                             {"entry", entry->index},
                             {"gemsCount", entry->gemsCount},
                             {"isAdded", entry->isAdded},
                             {"state", buyable ? "buyable" : "unavailable"}});
    }
    return slots;
}

HeadlessDriver::Json HeadlessDriver::stateStoredRecord(std::string_view key) {
    return parsedObjectOrNull(session_.engine().prefs(), key);
}

HeadlessDriver::Json HeadlessDriver::statePrefs() {
    Json prefs = Json::object();
    for (const PrefsStore::Entry& e : session_.engine().prefs().entries()) {
        if (e.isInt)
            prefs[e.key] = e.intValue;
        else
            prefs[e.key] = e.textValue;
    }
    return prefs;
}

HeadlessDriver::Json HeadlessDriver::stateLevelControl() {
    const LevelControl* lc = session_.mainControl().levelControl;
    if (!lc) return nullptr;
    // Floats widen to double exactly, so the numbers read back as the very same floats.
    const auto d = [](float v) { return static_cast<double>(v); };
    return Json{
        {"isPlay", lc->isPlay},
        {"globalSpeed", d(lc->globalSpeed)},
        {"globalSpeedOrijinal", d(lc->globalSpeedOrijinal)},
        {"globalIncome", d(lc->globalIncome)},
        {"speedTouchTime", d(lc->speedTouchTime)},
        {"currentLevelTime", d(lc->currentLevelTime)},
        {"currentLevelTime_ADS", d(lc->currentLevelTime_ADS)},
        {"incomeControl", d(lc->incomeControl)},
        {"camereParentRotationX", d(lc->camereParentRotationX)},
        {"cameraFieldOfView", d(lc->cameraFieldOfView)},
        {"csay", lc->csay},
    };
}

HeadlessDriver::Json HeadlessDriver::stateLevelProperties() {
    const LevelControl* lc = session_.mainControl().levelControl;
    if (!lc || !lc->currentLevelProperties) return nullptr;
    const LevelProperties& p = *lc->currentLevelProperties;
    return Json{
        {"cr_WorkerCountIndex", p.cr_WorkerCountIndex},
        {"cr_WorkerCapasityIndex", p.cr_WorkerCapasityIndex},
        {"cr_SpeedIndex", p.cr_SpeedIndex},
        {"cr_IncomeIndex", p.cr_IncomeIndex},
        {"cr_MachineCountIndex", p.cr_MachineCountIndex},
        {"cr_MachineCapasityIndex", p.cr_MachineCapasityIndex},
    };
}

HeadlessDriver::Json HeadlessDriver::stateLog() {
    Json lines = Json::array();
    for (const LogLine& line : session_.engine().log().takeNew()) lines.push_back(line.text);
    return lines;
}

namespace {
Json vec3(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

HeadlessDriver::Json HeadlessDriver::stateCamera() {
    const MainControl& mc = session_.mainControl();
    const ZBCamera* rig = mc.zBCamera;
    if (!rig || !rig->cam) return nullptr;
    const Camera& cam = *rig->cam;
    const LevelControl* lc = mc.levelControl;
    const SceneNode* pivot = lc && lc->currentLevel ? lc->currentLevel->zbCameraParent : nullptr;
    const Color& bg = cam.backgroundColor;
    return Json{{"fieldOfView", static_cast<double>(cam.fieldOfView)},
                {"backgroundColor", Json::array({bg.r, bg.g, bg.b, bg.a})},
                {"pivotRotation", pivot ? vec3(pivot->localEulerAngles()) : Json(nullptr)},
                {"position", vec3(rig->node().position())},
                {"rotation", vec3(rig->node().eulerAngles())}};
}

HeadlessDriver::Json HeadlessDriver::withFullState(const Json& command, Json answer) {
    const Json* full = findField(command, "full");
    if (!full) return answer;
    if (!full->is_boolean()) throw Malformed("\"full\" must be true or false");
    if (!full->get<bool>() || !answer.value("ok", false)) return answer;
    answer["dispatchQueue"] = stateDispatchQueue();
    answer["pieces"] = statePieces();
    return answer;
}

HeadlessDriver::Json HeadlessDriver::stateDispatchQueue() {
    const LevelControl* lc = session_.mainControl().levelControl;
    if (!lc || !lc->currentPuzzle) return nullptr;
    Json queue = Json::array();
    for (const PiciePC* p : lc->currentPuzzle->piciesGameRandomList) queue.push_back(p->index);
    return queue;
}

HeadlessDriver::Json HeadlessDriver::statePieces() {
    const LevelControl* lc = session_.mainControl().levelControl;
    if (!lc || !lc->currentPuzzle) return nullptr;
    Json pieces = Json::array();
    for (const PiciePC* p : lc->currentPuzzle->piciesGameList) {
        const SceneNode& n = p->node();
        const bool flat = p->puzzleObjOptimize && p->puzzleObjOptimize->activeSelf();
        pieces.push_back(Json{{"index", p->index},
                              {"x", p->x},
                              {"y", p->y},
                              {"edges", Json::array({p->left, p->right, p->up, p->down})},
                              {"isGem", p->isGem},
                              {"status", static_cast<int>(p->piciesStatusType)},
                              {"flatView", flat},
                              {"parent", n.parent() ? Json(n.parent()->name()) : Json(nullptr)},
                              {"localPosition", vec3(n.localPosition())}});
    }
    return pieces;
}

}  // namespace pel
