#pragma once
// What several benchmarks set up the same way: a stored settings record and a big crew.
#include "app/GameSession.h"
#include "factory/LevelPC.h"
#include "factory/WorkerTypes.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "StoredSettings.h"

namespace pel::bench {

// A settings record of this build at `level`, stored before the session starts, as a relaunch
// would find it.
inline void storeSettingsAt(GameSession& session, int level) {
    test::storeSettingsRecord(session.engine().prefs(), level);
}

// Ten more standard workers, four machines and the speed of a fully bought level (10.4).
inline void addFullCrew(LevelControl& lc) {
    LevelPC& level = *lc.currentLevel;
    for (int i = 0; i < 10; ++i) level.createWorker(EnumWorkerType::Worker_Standart, 3, 0, 0);
    while (level.currentMachines.size() < 4) level.createMachine(5);
    lc.globalSpeedOrijinal = 10.4f;
    lc.globalSpeed = 10.4f;
}

}  // namespace pel::bench
