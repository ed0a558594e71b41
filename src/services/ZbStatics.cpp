/*
 * Writes log lines when the game starts and when a level starts or finishes, mostly gated by a
 * switch in the settings record.
 */
#include "services/ZbStatics.h"

#include <string>

#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "platform/engine/Engine.h"

namespace pel {

// Looks on this component's own node only; without a MainControl there, switchedOn stays false.
void ZbStatics::firstSetting() { mc = node().getComponent<MainControl>(); }

bool ZbStatics::switchedOn() const { return mc && mc->zbPrefs && mc->zbPrefs->gameJson.isPublishertatics; }

void ZbStatics::gameStart() {
    if (switchedOn()) engineOf(*this).log().info("Quillon : GameStart ");
}

void ZbStatics::levelStart(int levelNumber) {
    Log& log = engineOf(*this).log();
    // Written whatever the switch says; only the second line depends on it.
    log.info("Quillon : LevelStart 1: " + std::to_string(levelNumber));
    if (switchedOn()) log.info("Quillon : LevelStart 2: " + std::to_string(levelNumber));
}

void ZbStatics::levelFinished(int levelNumber, bool isLevelComplete, int score) {
    if (!switchedOn()) return;
    engineOf(*this).log().info("Quillon : LevelFinished : " + std::to_string(levelNumber) + " - isLevelComple: " +
                               (isLevelComplete ? "True" : "False") + " - Score : " + std::to_string(score));
}

}  // namespace pel
