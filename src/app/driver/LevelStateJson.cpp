// The state sections of the level: its controller, the camera, the puzzle, machines, workers, gold.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/driver/GameStateJson.h"
#include "camera/ZBCamera.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/PicieGold.h"
#include "factory/WorkerPC.h"
#include "level/LevelControl.h"
#include "level/LevelProperties.h"
#include "platform/base/Color.h"
#include "platform/resource/Texture.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/UiCanvas.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "puzzle/PuzzlePicture.h"
#include "ui/PanelMain.h"

namespace pel::gamestate {

namespace {

// Positions, Euler angles and scales all take this x, y, z form, so only the key tells a reader
// which one an array holds.
Json vec3(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// "A/B/C": the node's name after those of its ancestors below the scene's root.
std::string pathBelowRoot(const SceneNode& node) {
    // Starts with the node's own name, which is the whole result for the root itself or for a node
    // directly below it.
    std::string path = node.name();
    // The loop stops at the node that has no parent, which keeps the root's name out. For root > A
    // > B > C it starts from "C" and grows to "B/C" and then "A/B/C".
    for (const SceneNode* n = node.parent(); n && n->parent(); n = n->parent()) path = n->name() + "/" + path;
    return path;
}

// Compares addresses, not contents, and gives the position of the first match. An item that is not
// in the list gives -1, and so does a null item as long as the list holds no null.
template <class T>
int indexIn(const std::vector<T*>& list, const T* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return static_cast<int>(i);
    return -1;
}

// The result may be null, so each user tests it before reading a field.
const LevelControl* levelControlOf(GameSession& session) { return session.mainControl().levelControl; }

// Null stands both for no controller and for a controller without a level, so the sections built
// on it need a single test.
const LevelPC* currentLevel(GameSession& session) {
    const LevelControl* lc = levelControlOf(session);
    return lc ? lc->currentLevel : nullptr;
}

// Folds a missing controller and a missing puzzle into one null, as currentLevel does for the
// level.
const PuzzlePC* currentPuzzle(GameSession& session) {
    const LevelControl* lc = levelControlOf(session);
    return lc ? lc->currentPuzzle : nullptr;
}

// The colour mark a gem shows, by name; null when it shows none.
Json shownMark(const PiciePC& piece) {
    // Visibility is decided by the mark node's own active flag, not by activeInHierarchy. The
    // piece's colorMark is read only after that test, so a hidden mark gives null whatever colour
    // the piece holds.
    const SceneNode* mark = piece.colorMarkNode();
    if (!mark || !mark->activeSelf()) return nullptr;
    return std::string(colorMarkName(piece.colorMark));
}

}  // namespace

Json levelControl(GameSession& session) {
    const LevelControl* lc = levelControlOf(session);
    if (!lc) return nullptr;
    // Floats widen to double exactly, so the numbers read back as the very same floats.
    const auto d = [](float v) { return static_cast<double>(v); };
    // The keys repeat the fields' spelling letter for letter, odd spellings included. Correcting
    // one here would change the answer for whoever reads it by that key.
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

// Null covers both a missing controller and a controller with no properties. The six indexes are
// copied as stored, with nothing looked up from them.
Json levelProperties(GameSession& session) {
    const LevelControl* lc = levelControlOf(session);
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

// Gathers from three places: the lens from cam, the pose from the rig's node and the pivot from
// the current level. Without a rig or its cam the whole section is null, while a missing level
// only makes pivotRotation null.
Json camera(GameSession& session) {
    const ZBCamera* rig = session.mainControl().zBCamera;
    if (!rig || !rig->cam) return nullptr;
    const Camera& cam = *rig->cam;
    const LevelPC* l = currentLevel(session);
    const SceneNode* pivot = l ? l->zbCameraParent : nullptr;
    const Color& bg = cam.backgroundColor;
    // The pivot's angles are local, relative to its parent, but the rig's position and rotation
    // are not, so the two rotations cannot be compared directly.
    return Json{{"fieldOfView", static_cast<double>(cam.fieldOfView)},
                {"backgroundColor", Json::array({bg.r, bg.g, bg.b, bg.a})},
                {"pivotRotation", pivot ? vec3(pivot->localEulerAngles()) : Json(nullptr)},
                {"position", vec3(rig->node().position())},
                {"rotation", vec3(rig->node().eulerAngles())}};
}

// A short summary of the puzzle. The complete queue and the details of each piece come from
// dispatchQueue and pieces, which cmdState adds only when asked for the full answer.
Json puzzle(GameSession& session) {
    const PuzzlePC* puzzle = currentPuzzle(session);
    if (!puzzle) return nullptr;
    const PuzzlePC& p = *puzzle;
    Json front = Json::array();
    // At most the first 20 queued pieces are listed, while queueLength counts them all. With 35 in
    // the queue, queueFront has 20 entries and queueLength is 35; with 3, both agree.
    for (std::size_t i = 0; i < p.piciesGameRandomList.size() && i < 20; ++i)
        front.push_back(p.piciesGameRandomList[i]->index);
    Json placed = Json::array();
    // Picked by status, in the order of piciesGameList, so the list does not tell in which order
    // the pieces were placed. completedPiciesCount is the puzzle's own counter and is not derived
    // from this list.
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

Json level(GameSession& session) {
    const LevelPC* l = currentLevel(session);
    if (!l) return nullptr;
    // Enums go out as their numeric values, here and in the other sections. Reordering an enum's
    // members therefore changes the answer even though this code stays the same.
    return Json{{"gameplayingFormat", static_cast<int>(l->gameplayingFormat)},
                {"piciesShapeType", static_cast<int>(l->piciesShapeType)},
                {"isPlay", l->isPlay},
                {"wallPanel", l->duvarPanoTrf ? Json(l->duvarPanoTrf->name()) : Json(nullptr)}};
}

// Without a level this gives an empty array, where level gives null, so a reader can loop over the
// result without a test.
Json machines(GameSession& session) {
    Json list = Json::array();
    const LevelPC* l = currentLevel(session);
    if (!l) return list;
    for (const MachinePC* m : l->currentMachines) {
        Json workers = Json::array();
        // Workers are named by their position in currentWorkers, which is also the order workers()
        // lists them in: a 2 here means the third entry there. A worker missing from that list
        // shows as -1.
        for (const WorkerPC* w : m->connectedWorkers) workers.push_back(indexIn(l->currentWorkers, w));
        // "ready" and "input" are only the lengths of the two piece lists; which pieces they hold
        // is not reported.
        list.push_back(Json{{"isPlay", m->isPlay},
                            {"maxPiciesCount", m->maxPiciesCount},
                            {"ready", m->loadPiciesList.size()},
                            {"input", m->loadPiciesWaitList.size()},
                            {"connectedWorkers", workers}});
    }
    return list;
}

// An entry's place in this array is the number machines() uses in connectedWorkers, so sorting or
// skipping entries here would break those references.
Json workers(GameSession& session) {
    Json list = Json::array();
    const LevelPC* l = currentLevel(session);
    if (!l) return list;
    for (const WorkerPC* w : l->currentWorkers) {
        Json carried = Json::array();
        // Pieces are given by their index field, the same number that "placed", "queueFront" and
        // pieces() use, and not by their place in a list.
        for (const PiciePC* p : w->piciesWorkerList) carried.push_back(p->index);
        const Vec3 at = w->node().position();
        // connectedMachine points the other way, into currentMachines and so into the order of
        // machines(). It is -1 when the worker's machine is not in that list.
        list.push_back(Json{{"workerType", static_cast<int>(w->workerType)},
                            {"workerStatusType", static_cast<int>(w->workerStatusType)},
                            {"workerCapasity", w->workerCapasity},
                            {"moveSpeed", static_cast<double>(w->moveSpeed)},
                            {"carried", carried},
                            {"position", Json::array({at.x, at.y, at.z})},
                            {"connectedMachine", indexIn(l->currentMachines, w->connectedMachine)},
                            {"workerTypeOtherIndex", w->workerTypeOtherIndex}});
    }
    return list;
}

// Null both without a level and for a level that has no gold piece at the moment. Where the piece
// appears on the screen is answered separately by goldScreen.
Json gold(GameSession& session) {
    const LevelPC* l = currentLevel(session);
    if (!l || !l->currentPicieGold) return nullptr;
    const PicieGold& g = *l->currentPicieGold;
    return Json{{"kacDefaCikacak", g.kacDefaCikacak},
                {"kacDefaCikti", g.kacDefaCikti},
                {"schedule", g.kacinciPiciestenSonraCikacak},
                {"visible", g.isShown()}};
}

// The picture hangs from the controller and not from the level, so this tests the controller
// itself. Without a picture the answer is an empty array, not null.
Json palette(GameSession& session) {
    const LevelControl* lc = levelControlOf(session);
    Json colors = Json::array();
    if (!lc || !lc->currentPuzzlePicture) return colors;
    // The picture's colour order is kept, so a position in the answer is also the position in its
    // colors list.
    for (const Color& c : lc->currentPuzzlePicture->colors) colors.push_back(toHtmlRgba(c));
    return colors;
}

// Gives an empty array when there is no level or no room. Once there is a room the answer has
// three entries, even if some panels are not found.
Json wallPanels(GameSession& session) {
    Json panels = Json::array();
    const LevelPC* l = currentLevel(session);
    const SceneNode* room = l ? l->roomTRF : nullptr;
    if (!room) return panels;
    // The names run from "DuvarPano0" to "DuvarPano2". A panel that is not found keeps its entry,
    // with nulls beside its name, so the entry's position still equals the number in the name.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "DuvarPano" + std::to_string(i);
        const SceneNode* panel = room->find(name);
        // Each lookup passes a null on to the next, so one missing link empties what follows. A
        // panel whose renderer has no materials, for example, still reports its localRotation but
        // has null for texture and color.
        const MeshRenderer* renderer = panel ? panel->getComponent<MeshRenderer>() : nullptr;
        // Only the first material is reported. The size test must come before the address of
        // element 0 is taken, since the list may be empty.
        const Material* material = renderer && renderer->materials.size() > 0 ? &renderer->materials[0] : nullptr;
        const Texture* texture = material ? material->mainTexture : nullptr;
        panels.push_back(Json{{"name", name},
                              {"texture", texture ? Json(texture->name()) : Json(nullptr)},
                              {"color", material ? Json(toHtmlRgba(material->color)) : Json(nullptr)},
                              {"localRotation", panel ? vec3(panel->localEulerAngles()) : Json(nullptr)}});
    }
    return panels;
}

// Needs both a gold piece and a camera, otherwise the section is null. The point is worked out
// even while the piece is hidden, so a reader should check "visible" before using it.
Json goldScreen(GameSession& session) {
    const MainControl& mc = session.mainControl();
    const LevelPC* l = currentLevel(session);
    const PicieGold* gold = l ? l->currentPicieGold : nullptr;
    const Camera* camera = mc.zBCamera ? mc.zBCamera->cam : nullptr;
    if (!gold || !camera) return nullptr;
    // Through the interface's canvas, so the point is where a tap on the piece would land.
    const UiCanvas* canvas = mc.pm && mc.pm->gameUI ? UiCanvas::of(*mc.pm->gameUI) : nullptr;
    // When the panel, its gameUI or the canvas is missing, the camera's own projection is used
    // instead, so there is still a point to report.
    const Vec3 at = canvas ? canvas->worldToScreen(*camera, gold->node().position())
                           : camera->worldToScreenPoint(gold->node().position());
    return Json{{"x", static_cast<double>(at.x)},
                {"y", static_cast<double>(at.y)},
                {"depth", static_cast<double>(at.z)},
                {"visible", gold->isShown()}};
}

// The whole queue, front first; its first 20 entries are the queueFront of puzzle. Null means
// there is no puzzle, while an empty array means the queue has run out.
Json dispatchQueue(GameSession& session) {
    const PuzzlePC* puzzle = currentPuzzle(session);
    if (!puzzle) return nullptr;
    Json queue = Json::array();
    for (const PiciePC* p : puzzle->piciesGameRandomList) queue.push_back(p->index);
    return queue;
}

Json pieces(GameSession& session) {
    const PuzzlePC* puzzle = currentPuzzle(session);
    if (!puzzle) return nullptr;
    Json pieces = Json::array();
    for (const PiciePC* p : puzzle->piciesGameList) {
        const SceneNode& n = p->node();
        // "flatView" tells whether the piece's puzzleObjOptimize node is switched on, while
        // "lyingFlat" below is a flag of its mesh. They are read separately and may differ; a
        // missing object counts as false for either.
        const bool flat = p->puzzleObjOptimize && p->puzzleObjOptimize->activeSelf();
        // "parent" is only the nearest name, which several nodes may share; "parentPath" tells
        // those apart. The path ends at the parent and leaves out the piece's own name.
        pieces.push_back(Json{{"index", p->index},
                              {"x", p->x},
                              {"y", p->y},
                              {"edges", Json::array({p->left, p->right, p->up, p->down})},
                              {"isGem", p->isGem},
                              {"status", static_cast<int>(p->piciesStatusType)},
                              {"flatView", flat},
                              {"parent", n.parent() ? Json(n.parent()->name()) : Json(nullptr)},
                              {"localPosition", vec3(n.localPosition())},
                              {"parentPath", n.parent() ? Json(pathBelowRoot(*n.parent())) : Json(nullptr)},
                              {"view", static_cast<int>(p->viewStatusType)},
                              {"lyingFlat", p->puzzleMesh && p->puzzleMesh->lyingFlat},
                              {"localRotation", vec3(n.localEulerAngles())},
                              {"localScale", vec3(n.localScale())},
                              {"mark", shownMark(*p)}});
    }
    return pieces;
}

// "on" is the stored setting and "shown" is counted from the pieces themselves, so a reader can
// check one against the other. Without preferences "on" is false.
Json colorMarks(GameSession& session) {
    const MainControl& mc = session.mainControl();
    Json answer{{"on", mc.zbPrefs && mc.zbPrefs->gameJson.isColorMarks}};
    Json shown = Json::object();
    if (const PuzzlePC* puzzle = currentPuzzle(session)) {
        std::map<std::string, int> counts;  // by name, so the answer reads the same on every run
        for (const PiciePC* p : puzzle->piciesGameList) {
            // A null from shownMark means no visible mark, and such a piece is not counted. A new
            // name starts from zero, so marks A, B, A give {"A": 2, "B": 1}, and a mark nobody
            // shows has no key at all.
            const Json mark = shownMark(*p);
            if (mark.is_string()) ++counts[mark.get<std::string>()];
        }
        for (const auto& [name, count] : counts) shown[name] = count;
    }
    // Set outside the puzzle test, so the key is present as an empty object even when there is no
    // puzzle.
    answer["shown"] = std::move(shown);
    return answer;
}

// Slots use the same keys for index, place and edges as pieces(), in the same left, right, up,
// down order, so the two lists can be laid side by side.
Json frameSlots(GameSession& session) {
    const PuzzlePC* puzzle = currentPuzzle(session);
    if (!puzzle) return nullptr;
    Json slots = Json::array();
    for (const PiciePC* p : puzzle->piciesGroundList)
        slots.push_back(Json{{"index", p->index},
                             {"x", p->x},
                             {"y", p->y},
                             {"edges", Json::array({p->left, p->right, p->up, p->down})}});
    return slots;
}

}  // namespace pel::gamestate
