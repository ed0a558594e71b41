// Commands on the store, the ad service and the state answer.
#include <optional>
#include <string>

#include "app/driver/DriverCommands.h"
#include "app/driver/DriverContext.h"
#include "app/driver/GameStateJson.h"
#include "core/MainControl.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "services/ZBAds.h"
#include "services/ZbSound.h"

namespace pel::driver {

// Changes the store, writes it out and then tells whether the write held. A refused or malformed
// command leaves before the commit with nothing changed, while a failed write still answers ok,
// with "saved" false and the reason.
Json cmdPrefs(DriverContext& context, const Json& command) {
    const std::string op = stringField(command, "op");
    PrefsStore& store = context.session.engine().prefs();
    if (op == "clear") {
        store.deleteAll();
    } else if (op == "setInt" || op == "setText" || op == "delete") {
        const std::string key = stringField(command, "key");
        // Applies to the three operations that take a key; "clear" needs none and ignores one if
        // given.
        if (key.empty()) return refused("\"key\" must not be empty");
        if (op == "setInt") {
            const std::optional<int> value = intField(command, "value");
            if (!value) return refused("\"value\" does not fit a 32-bit int");
            store.setInt(key, *value);
        } else if (op == "setText") {
            // Only the key is tested for emptiness, so an empty text is passed to the store as a
            // value like any other.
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
    // Pending writes left right after a commit mean that it failed, although the store can
    // normally save. The other branch is for a store that cannot save at all, which has its own
    // reason. When neither applies, "saved" is left out, so its absence means the change was
    // written.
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

// Checks the field names first and then the values, so nothing is switched by a command that is
// partly wrong. Wrong input throws Malformed, while a service that is not there yet is only
// refused, and the same command may work later.
Json cmdSetting(DriverContext& context, const Json& command) {
    for (const auto& [field, value] : command.items())
        if (field != "cmd" && field != "name" && field != "value")
            throw Malformed("unknown field \"" + echoed(field) + "\" (setting takes \"name\" and \"value\")");
    const std::string name = stringField(command, "name");
    const std::optional<bool> value = optionalBoolField(command, "value");
    // The helper allows the field to be absent, but a setting without a value makes no sense, so
    // absence is rejected here.
    if (!value) throw Malformed("\"value\" must be true or false");
    MainControl& mc = context.session.mainControl();
    // As the settings panel switches them: saved at once and heard or seen at once.
    if (name == "isMusic") {
        // Goes through the sound service and not straight to the store, because a bare store write
        // would not make the change heard. isColorMarks goes through the level controller in the
        // same way.
        if (!mc.zbSound) return refused("the game has no sound service yet");
        mc.zbSound->setMusic(*value);
    } else if (name == "isColorMarks") {
        if (!mc.levelControl) return refused("the game has no level controller yet");
        mc.levelControl->setColorMarks(*value);
    } else {
        throw Malformed("\"name\" must be \"isMusic\" or \"isColorMarks\"");
    }
    return done();
}

// Works in two stages: first every field is read and every refusal decided, then the changes are
// made. Keep new checks above the first assignment, or a refused command could leave the service
// half changed.
Json cmdAds(DriverContext& context, const Json& command) {
    // A misspelt field would otherwise leave the service as it was while the script went on
    // believing it changed.
    for (const auto& [field, value] : command.items()) {
        if (field != "cmd" && field != "initialize" && field != "load" && field != "show" && field != "message" &&
            field != "isAds")
            throw Malformed("unknown field \"" + echoed(field) +
                            "\" (ads takes \"initialize\", \"load\", \"show\", \"message\" and \"isAds\")");
    }
    const std::optional<bool> initialize = optionalBoolField(command, "initialize");
    const std::optional<bool> load = optionalBoolField(command, "load");
    const std::optional<bool> show = optionalBoolField(command, "show");
    const std::optional<std::string> message = optionalStringField(command, "message");
    const std::optional<bool> isAds = optionalBoolField(command, "isAds");
    // Null when the game runs with another kind of ad service, whose answers cannot be set from
    // here.
    auto* scripted = dynamic_cast<ScriptedAdService*>(&context.session.engine().ads());
    // The switch is the game's own and needs no script; the service's answers do.
    const bool scripts = initialize || load || show || message;
    // Without a scripted service only a command with isAds alone gets through; isAds together with
    // "load" is refused, and so is a command with no fields. With a scripted service an empty
    // command is accepted and changes nothing.
    if (!scripted && (scripts || !isAds)) return refused("the ad service of this game is not scripted");
    ZBAds* zbAds = context.session.mainControl().node().getComponent<ZBAds>();
    if (isAds && !zbAds) return refused("the game has no ad controller");
    // Only the fields given are written; the rest keep their earlier values. The pointers need no
    // further test, since the refusals above ensure scripted is set when a script field is given,
    // and zbAds when isAds is.
    if (initialize) scripted->script.initialize = *initialize;
    if (load) scripted->script.load = *load;
    if (show) scripted->script.show = *show;
    if (message) scripted->script.message = *message;
    if (isAds) zbAds->isAds = *isAds;
    return done();
}

// Builds one object with a key for each section. Sections whose source is missing mostly answer
// null or an empty list themselves, so no test is needed here. Asking is not entirely free of
// effects, because the log lines are used up.
Json cmdState(DriverContext& context, const Json& command) {
    GameSession& session = context.session;
    Json answer = done();
    answer["gameJson"] = gamestate::gameJson(session);
    answer["lastPuzzle"] = gamestate::lastPuzzle(session);
    answer["prefs"] = gamestate::prefs(session);
    answer["levelControl"] = gamestate::levelControl(session);
    answer["camera"] = gamestate::camera(session);
    answer["levelProperties"] = gamestate::levelProperties(session);
    answer["puzzle"] = gamestate::puzzle(session);
    answer["level"] = gamestate::level(session);
    answer["machines"] = gamestate::machines(session);
    answer["workers"] = gamestate::workers(session);
    answer["gold"] = gamestate::gold(session);
    answer["mainControl"] = gamestate::mainControl(session);
    answer["reports"] = gamestate::reports(session);
    answer["ui"] = gamestate::ui(session);
    answer["palette"] = gamestate::palette(session);
    answer["wallPanels"] = gamestate::wallPanels(session);
    answer["scenery"] = gamestate::scenery(session);
    answer["machineMounts"] = gamestate::machineMounts(session);
    answer["exits"] = gamestate::exits(session);
    answer["goldScreen"] = gamestate::goldScreen(session);
    answer["rateUs"] = gamestate::rateUs(session);
    answer["admin"] = gamestate::admin(session);
    answer["links"] = gamestate::links(session);
    answer["offers"] = gamestate::offers(session);
    answer["ads"] = gamestate::ads(session);
    answer["sounds"] = gamestate::sounds(session);
    answer["music"] = gamestate::music(session);
    answer["colorMarks"] = gamestate::colorMarks(session);
    // Comes from the driver's context, not from the session, and is null while the context holds
    // no figures.
    answer["renderer"] = gamestate::renderer(context.figures);
    // Takes the new lines out of the log, so each is reported by one state answer and not repeated
    // in the next. Placed after the sections above so that a line written while they are gathered
    // is included.
    answer["log"] = gamestate::newLogLines(session);
    // Read after the answer is made, as the log lines above are taken either way.
    const std::optional<bool> full = optionalBoolField(command, "full");
    // These three lists grow with the number of pieces, so they are added only on request. Without
    // "full" their keys are absent, which differs from the null they hold when there is no puzzle.
    if (full.value_or(false)) {
        answer["dispatchQueue"] = gamestate::dispatchQueue(session);
        answer["pieces"] = gamestate::pieces(session);
        answer["frameSlots"] = gamestate::frameSlots(session);
    }
    return answer;
}

}  // namespace pel::driver
