#include "factory/LevelPC.h"

#include "core/MainControl.h"
#include "core/ZbPrefs.h"
#include "factory/PicieGold.h"
#include "factory/WorkerPC.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel {

void LevelPC::onCloned(const CloneMap& map) {
    zbCameraParent = map.map(zbCameraParent);
    puzzleGroundParent = map.map(puzzleGroundParent);
    if (picieGold) picieGold = map.map(&picieGold->node())->getComponent<PicieGold>();
}

void LevelPC::firstSetting(MainControl* mc_) {
    mc = mc_;
    const JsonLevelPuzzleSave& record = mc->levelControl->currentJsonLevelPuzzle;
    gameplayingFormat = record.gameplayingFormat;
    piciesShapeType = record.piciesShapeType;
    // The animation worker never walks: it only carries pieces straight into their slots.
    SceneNode& workerNode = engineOf(*this).scene().createNode("AnimationWorker", &node());
    animationWorker = &workerNode.addComponent<WorkerPC>();
    animationWorker->mc = mc_;
    animationWorker->levelPC = this;
    animationWorker->isPlay = false;
}

void LevelPC::createMachine(int capacity) {
    ++machineCount;
    machineCapacities.push_back(capacity);
}

void LevelPC::picieCompleted(PiciePC* piece, PiciePC* slot) {
    LevelControl& lc = *mc->levelControl;
    PuzzlePC& puzzle = *lc.currentPuzzle;
    piece->piciesStatusType = EnumPiciesStatusType::PiciesEnd;
    piece->node().setParent(slot->node().parent(), false);
    piece->node().setLocalPosition(slot->node().localPosition());
    ++puzzle.completedPiciesCount;
    // Single precision on purpose: 5 x 1.8f is exactly 9 in float.
    const int gold = static_cast<int>(5.f * lc.globalIncome);
    mc->pm->addGold(piece->isGem ? gold * 3 : gold, false);
    if (mc->pm->panelGame)
        mc->pm->panelGame->setCompletionText(puzzle.completedPiciesCount,
                                             static_cast<int>(puzzle.piciesGameList.size()));
    if (puzzle.completedPiciesCount == static_cast<int>(puzzle.piciesGameList.size())) completionPuzzle();
}

void LevelPC::completionPuzzle() {
    FrameLoop& loop = engineOf(*this).loop();
    loop.invoke(this, "completionPuzzle1", 0.2f, [this] { completionPuzzle1(); });
    loop.invoke(this, "completionPuzzle2", 2.1f, [this] { completionPuzzle2(); });
}

void LevelPC::completionPuzzle1() {}

void LevelPC::completionPuzzle2() { mc->levelControl->endGame(0); }

void LevelPC::puzzleDuvaraTasi() {}

// Placeholders until the level scene lands.
void LevelPC::createWorker(EnumWorkerType, int, int, int) {}
void LevelPC::createAnimationWroker() {}
void LevelPC::addExtraWorker(const ExtraWorker&) {}
void LevelPC::createPropertiesButton(int, int, bool) {}
void LevelPC::update(float) {}

}  // namespace pel
