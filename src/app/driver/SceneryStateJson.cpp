// The state sections of what the level's scene shows besides the pieces: the table, the room and the
// floor, where the machines stand and the trigger volumes of machines and exits.
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/driver/GameStateJson.h"
#include "core/MainControl.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/ZBCatch.h"
#include "level/LevelControl.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/resource/Texture.h"
#include "platform/scene/MeshRenderer.h"
#include "ui/PanelMain.h"

namespace pel::gamestate {

namespace {

Json vec3(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

const LevelPC* currentLevel(GameSession& session) {
    const LevelControl* lc = session.mainControl().levelControl;
    return lc ? lc->currentLevel : nullptr;
}

Json shown(const SceneNode* node) { return node ? Json(node->activeInHierarchy()) : Json(nullptr); }

// A volume's flags: its node shown (an inactive node's volume takes no part), the volume enabled
// and whether only rays see it, and the kind the catch reports.
Json volumeJson(const SceneNode* node) {
    if (!node) return nullptr;
    const TriggerVolume* volume = node->getComponent<TriggerVolume>();
    const ZBCatch* c = node->getComponent<ZBCatch>();
    return Json{{"name", node->name()},
                {"shown", node->activeInHierarchy()},
                {"enabled", volume ? Json(volume->enabled()) : Json(nullptr)},
                {"raycastOnly", volume ? Json(volume->raycastOnly()) : Json(nullptr)},
                {"catchType", c ? Json(static_cast<int>(c->catchType)) : Json(nullptr)}};
}

}  // namespace

Json scenery(GameSession& session) {
    const PanelMain* pm = session.mainControl().pm;
    const Texture* table = pm && pm->tableMaterial ? pm->tableMaterial->mainTexture : nullptr;
    const LevelPC* l = currentLevel(session);
    return Json{{"tableTexture", table ? Json(table->name()) : Json(nullptr)},
                {"roomShown", shown(l ? l->roomTRF : nullptr)},
                {"floorShown", shown(l ? l->floorTRF : nullptr)}};
}

Json machineMounts(GameSession& session) {
    Json list = Json::array();
    const LevelPC* l = currentLevel(session);
    if (!l) return list;
    for (const MachinePC* m : l->currentMachines) {
        const SceneNode& n = m->node();
        int mount = -1;
        for (std::size_t i = 0; i < l->parentMachines.size(); ++i)
            if (l->parentMachines[i] && n.parent() == l->parentMachines[i]) mount = static_cast<int>(i);
        list.push_back(Json{{"mount", mount},
                            {"localPosition", vec3(n.localPosition())},
                            {"localRotation", vec3(n.localEulerAngles())},
                            {"output", volumeJson(m->zBCatch ? &m->zBCatch->node() : nullptr)},
                            {"input", volumeJson(m->zBCatch1 ? &m->zBCatch1->node() : nullptr)}});
    }
    return list;
}

Json exits(GameSession& session) {
    Json list = Json::array();
    const LevelPC* l = currentLevel(session);
    if (!l) return list;
    for (const SceneNode* exit : l->startWorkerPoints)
        list.push_back(Json{{"name", exit ? Json(exit->name()) : Json(nullptr)},
                            {"volume", volumeJson(exit ? exit->find("ZbCatch") : nullptr)}});
    return list;
}

}  // namespace pel::gamestate
