// The state sections of the store, the log, the reports and the platform's services.
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/driver/GameStateJson.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "level/JsonLevelPuzzleSave.h"
#include "platform/engine/Engine.h"
#include "platform/store/JsonDepth.h"
#include "services/ZBAds.h"

namespace pel::gamestate {

namespace {

// The stored text parsed, or null when the key is missing or its text is not a JSON object.
Json parsedObjectOrNull(const PrefsStore& store, std::string_view key) {
    if (!store.hasKey(key)) return nullptr;
    bool tooDeep = false;
    Json parsed = parseJsonWithinDepth<Json>(store.getText(key), tooDeep);
    if (tooDeep || parsed.is_discarded() || !parsed.is_object()) return nullptr;
    return parsed;
}

}  // namespace

Json gameJson(GameSession& session) { return parsedObjectOrNull(session.engine().prefs(), ZbPrefs::kKeyGameStr); }

Json lastPuzzle(GameSession& session) {
    return parsedObjectOrNull(session.engine().prefs(), JsonLevelPuzzleSave::kKeyLastPuzzle);
}

Json prefs(GameSession& session) {
    Json prefs = Json::object();
    for (const PrefsStore::Entry& e : session.engine().prefs().entries()) {
        if (e.isInt)
            prefs[e.key] = e.intValue;
        else
            prefs[e.key] = e.textValue;
    }
    return prefs;
}

Json newLogLines(GameSession& session) {
    Json lines = Json::array();
    for (const LogLine& line : session.engine().log().takeNew()) lines.push_back(line.text);
    return lines;
}

// Every post started: table, address, the form fields in order (marker values masked), outcome.
// The address comes from the settings or the command line, and a marker value may hide inside it:
// masked as the log masks it.
Json reports(GameSession& session) {
    const Log& log = session.engine().log();
    Json out = Json::array();
    for (const ReportPost& post : session.mainControl().reports()) {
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

Json mainControl(GameSession& session) {
    const MainControl& mc = session.mainControl();
    return Json{{"isInternetSend", mc.isInternetSend},
                {"isPrefs_NotDelete", mc.isPrefs_NotDelete},
                {"developerMode", mc.developerMode}};
}

Json links(GameSession& session) {
    Json list = Json::array();
    for (const std::string& link : session.engine().links().requested()) list.push_back(link);
    return list;
}

Json ads(GameSession& session) {
    const AdService& ads = session.engine().ads();
    // The unit and game identifiers come from the settings file, which may hold a marker value.
    const Log& log = session.engine().log();
    Json events = Json::array();
    for (const AdEvent& e : ads.events())
        events.push_back(Json{{"op", e.op}, {"adUnit", log.masked(e.adUnit)}, {"detail", log.masked(e.detail)}});
    const auto* scripted = dynamic_cast<const ScriptedAdService*>(&ads);
    Json answer{{"initialized", ads.isInitialized()}, {"events", std::move(events)}};
    if (const ZBAds* zbAds = session.mainControl().node().getComponent<ZBAds>()) answer["isAds"] = zbAds->isAds;
    if (scripted)
        answer["script"] = Json{{"initialize", scripted->script.initialize},
                                {"load", scripted->script.load},
                                {"show", scripted->script.show},
                                {"message", scripted->script.message}};
    return answer;
}

Json sounds(GameSession& session) {
    Json list = Json::array();
    for (const AudioPlay& p : session.engine().audio().played())
        list.push_back(Json{{"clip", p.clip}, {"source", p.source}});
    return list;
}

Json music(GameSession& session) {
    const AudioDevice& audio = session.engine().audio();
    const AudioPlay& m = audio.music();
    return Json{{"clip", m.clip.empty() ? Json(nullptr) : Json(m.clip)},
                {"source", m.clip.empty() ? Json(nullptr) : Json(m.source)},
                {"paused", audio.paused()}};
}

Json renderer(const std::optional<DrawFigures>& figures) {
    if (!figures) return nullptr;
    const FrameStats& s = figures->stats;
    return Json{{"drawCalls", s.drawCalls},
                {"triangles", s.triangles},
                {"sceneDrawCalls", s.sceneDrawCalls},
                {"interfaceDrawCalls", s.interfaceDrawCalls},
                {"cards", s.cards},
                {"drawMs", figures->drawMs}};
}

}  // namespace pel::gamestate
