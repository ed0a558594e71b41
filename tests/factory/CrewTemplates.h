#pragma once
#include "core/MainControl.h"
#include "factory/MachinePC.h"
#include "factory/WorkerPC.h"
#include "factory/ZBCatch.h"
#include "level/LevelControl.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Scene.h"

namespace pel::test {

// Minimal machine and worker templates (a volume child, and a body for the worker) for a game
// whose scene has none yet; a scene that has its own keeps them. Call before the game starts.
inline void ensureCrewTemplates(MainControl& mc) {
    auto& lc = *mc.node().getComponent<LevelControl>();
    Scene& scene = mc.node().scene();
    SceneNode* pool = lc.gamePooling;
    const auto volumeChild = [&scene](SceneNode& owner, EnumCatchType kind, ZbCatchReceiver* receiver) {
        SceneNode& n = scene.createNode("ZbCatch", &owner);
        n.addComponent<TriggerVolume>().setSphere(0.5f);
        auto& c = n.addComponent<ZBCatch>();
        c.catchType = kind;
        c.catchReceiver = receiver;
        return &c;
    };
    if (lc.sampleMachines.empty()) {
        for (const char* name : {"TestMachineNormal", "TestMachineDouble"}) {
            SceneNode& n = scene.createNode(name, pool);
            auto& m = n.addComponent<MachinePC>();
            m.zBCatch = volumeChild(n, EnumCatchType::Machine, &m);
            lc.sampleMachines.push_back(&m);
        }
    }
    for (WorkerPC** slot : {&lc.sampleWorker, &lc.sampleWorker2}) {
        if (*slot) continue;
        SceneNode& n = scene.createNode(slot == &lc.sampleWorker ? "TestWorker" : "TestWorker2", pool);
        auto& w = n.addComponent<WorkerPC>();
        w.zBCatch = volumeChild(n, EnumCatchType::Worker, &w);
        w.materyelMesh = &scene.createNode("Body", &n).addComponent<Renderer>();
        *slot = &w;
    }
}

}  // namespace pel::test
