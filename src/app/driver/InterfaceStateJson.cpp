// The state sections of the interface: every element, the rate-us dialog, the admin panel, offers.
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/driver/GameStateJson.h"
#include "core/MainControl.h"
#include "platform/base/Color.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "ui/ExtraWorkerProperty.h"
#include "ui/PanelAdmin.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"
#include "ui/ZBRateUs.h"

namespace pel::gamestate {

namespace {
// A missing element counts as not shown, so the sections below can pass their pointers unchecked.
bool shownElement(const UiElement* e) { return e && e->isShown(); }
}  // namespace

// Lists hidden elements as well as shown ones, in the order the canvas visits them.
Json ui(GameSession& session) {
    Json list = Json::array();
    const UiCanvas& canvas = session.canvas();
    canvas.forEachElement([&](UiElement& e, const std::string& path) {
        const Vec3 scale = e.node().localScale();
        // Written out below as the lower corner and then the size, not as two corners: a corner at
        // 10,20 and a size of 100 by 50 give [10,20,100,50].
        const UiRect rect = e.screenRect();
        // Indexed by the element's kind, so the names must keep the enum's order, and a new kind
        // needs its name here or the lookup reads past the end.
        static constexpr const char* kKinds[] = {"group", "image", "text"};
        // "active" takes the parents into account and "activeSelf" does not: an element switched
        // on under a hidden panel has the first false and the second true.
        list.push_back(Json{{"path", path},
                            {"kind", kKinds[static_cast<int>(e.kind)]},
                            {"active", e.node().activeInHierarchy()},
                            {"activeSelf", e.node().activeSelf()},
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

Json rateUs(GameSession& session) {
    const ZBRateUs* r = session.mainControl().zBRateUs;
    if (!r) return nullptr;
    Json filled = Json::array();
    // A star counts as filled while its child "Image" is active along with all its parents, so
    // this reports what is displayed, separately from starCount. A missing star or image adds
    // false instead of being skipped, which keeps the list in step with the stars.
    for (const UiElement* star : r->stars) {
        const SceneNode* image = star ? star->node().find("Image") : nullptr;
        filled.push_back(image && image->activeInHierarchy());
    }
    // The thresholds carry no names, so readers depend on their order in the array.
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
    // The key is written in both cases; null says that no count has been reported yet.
    if (const auto sent = r->lastReportedStarCount())
        answer["lastStarCount"] = *sent;
    else
        answer["lastStarCount"] = nullptr;
    return answer;
}

// Null without a panel. With one, a missing part reads as false or as empty text, so the answer
// keeps the same four fields.
Json admin(GameSession& session) {
    const PanelAdmin* a = session.mainControl().panelAdmin;
    if (!a) return nullptr;
    return Json{{"open", a->panelOpen && a->panelOpen->activeInHierarchy()},
                {"toggleShown", shownElement(a->buttonToggle)},
                {"textInfo", a->textInfo ? a->textInfo->text : std::string()},
                {"textLevelInfo", a->textLevelInfo ? a->textLevelInfo->text : std::string()}};
}

// The list is empty until the main panel and its game panel both exist.
Json offers(GameSession& session) {
    const PanelMain* pm = session.mainControl().pm;
    const PanelGame* game = pm ? pm->panelGame : nullptr;
    Json slots = Json::array();
    if (!game) return slots;
    // Slots are numbered from 1 by position, and an empty one is skipped without renumbering the
    // rest: with the first and third filled, the answer holds slots 1 and 3.
    for (std::size_t n = 0; n < game->extraWorkers.size(); ++n) {
        const ExtraWorkerProperty* entry = game->extraWorkers[n];
        if (!entry) continue;
        // The scene's nodes also count from 1, so n = 0 looks for "Panel/Center/Worker1/Button".
        // Renaming a node on this path makes its slot read as unavailable.
        const std::string path = "Panel/Center/Worker" + std::to_string(n + 1) + "/Button";
        const SceneNode* buttonNode = pm->workerExtraUI ? pm->workerExtraUI->findPath(path) : nullptr;
        const UiElement* button = buttonNode ? buttonNode->getComponent<UiElement>() : nullptr;
        // The state comes from the live button alone, not from isAdded; a missing button counts as
        // unavailable.
        const bool buyable = button && button->interactable;
        slots.push_back(Json{{"slot", static_cast<int>(n + 1)},
                             {"entry", entry->index},
                             {"gemsCount", entry->gemsCount},
                             {"isAdded", entry->isAdded},
                             {"state", buyable ? "buyable" : "unavailable"}});
    }
    return slots;
}

}  // namespace pel::gamestate
