#include "ui/PanelGame.h"

#include "core/MainControl.h"
#include "platform/scene/SceneNode.h"
#include "ui/PanelMain.h"

namespace pel {

void PanelGame::newGameSetting() {
    if (levelEndPanel) levelEndPanel->setActive(false);
    if (mc && mc->pm) {
        if (mc->pm->gameUI) mc->pm->gameUI->setActive(true);
        if (mc->pm->goldUI) mc->pm->goldUI->setActive(true);
        if (mc->pm->workerExtraUI) mc->pm->workerExtraUI->setActive(false);
    }
    extraWorkers.clear();
    extraWorkersPanelOpen(true);
}

void PanelGame::setButtonView(LevelProperties*) { ++buttonViewRefreshes; }

void PanelGame::levelEnd(int index) {
    if (index == 1 && mc && mc->pm) {
        if (mc->pm->gameUI) mc->pm->gameUI->setActive(false);
        if (mc->pm->goldUI) mc->pm->goldUI->setActive(false);
    } else if (index == 2 && levelEndPanel) {
        levelEndPanel->setActive(true);
    }
}

void PanelGame::setCompletionText(int completed, int total) {
    completedShown = completed;
    totalShown = total;
}

bool PanelGame::isLevelEndShown() const { return levelEndPanel && levelEndPanel->activeSelf(); }

}  // namespace pel
