/*
 * Plays by looking at the level's state once a frame: a shown level-end panel is counted and moved
 * past, otherwise the cheapest affordable upgrade is bought, at most one per call. The actions go
 * through LevelControl and LevelPC.
 */
#include "app/Autoplay.h"

#include <limits>

#include "app/GameSession.h"
#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "level/LevelControl.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel {

namespace {
// The four upgrade buttons and the kind each one tests and pays.
constexpr EnumPropertiesType kButtonKinds[] = {EnumPropertiesType::WorkerCount, EnumPropertiesType::WorkerCapasity,
                                               EnumPropertiesType::Speed, EnumPropertiesType::MachineCount};
}  // namespace

void Autoplay::afterFrame() {
    MainControl& mc = session_.mainControl();
    LevelControl* lc = mc.levelControl;
    if (!lc || !lc->currentLevel || !lc->currentLevelProperties) return;
    // Tested ahead of isPlay, so the end panel is acted on even when that flag is off.
    if (mc.pm && mc.pm->panelGame && mc.pm->panelGame->isLevelEndShown()) {
        ++levelsFinished_;
        lc->nextGame(0);
        return;
    }
    if (!lc->isPlay) return;
    LevelProperties& props = *lc->currentLevelProperties;
    LevelPC& level = *lc->currentLevel;
    const int gold = mc.zbPrefs->gameJson.goldChain;
    int best = -1;
    int bestPrice = std::numeric_limits<int>::max();
    for (int button = 0; button < 4; ++button) {
        const EnumPropertiesType kind = kButtonKinds[button];
        if (props.isPropertiesMax(kind)) continue;
        // In the Double format a level with two machines is not offered a third.
        if (kind == EnumPropertiesType::MachineCount && level.gameplayingFormat == EnumGameplayingFormat::Double &&
            level.currentMachines.size() >= 2)
            continue;
        const int price = props.get_protpertiesMoneys(kind);
        // Strictly less keeps the earlier button on a tie: with 50 gold and prices 40, 30, 30, 60,
        // button 1 is bought.
        if (price <= gold && price < bestPrice) {
            best = button;
            bestPrice = price;
        }
    }
    if (best < 0) return;
    level.createPropertiesButton(best, 1, true);
    ++purchases_;
}

}  // namespace pel
