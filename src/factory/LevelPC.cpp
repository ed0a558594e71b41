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
    if (currentPicieGold) currentPicieGold = map.map(&currentPicieGold->node())->getComponent<PicieGold>();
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
    // Pieces arrive at other sizes (the gold reward's are doubled); in the frame they take the slot's.
    piece->node().setLocalScale(slot->node().localScale());
    piece->node().setLocalRotation(slot->node().localRotation());
    ++puzzle.completedPiciesCount;
    picieGroundAlaninaYerlesti(piece);
    if (puzzle.completedPiciesCount == static_cast<int>(puzzle.piciesGameList.size())) completionPuzzle();
}

void LevelPC::picieGroundAlaninaYerlesti(PiciePC* picie) {
    LevelControl& lc = *mc->levelControl;
    PuzzlePC& puzzle = *lc.currentPuzzle;
    // Single precision on purpose: 5 x 1.8f is exactly 9 in float.
    const int gold = static_cast<int>(5.f * lc.globalIncome);
    mc->pm->addGold(picie && picie->isGem ? gold * 3 : gold, false);
    if (mc->pm->panelGame)
        mc->pm->panelGame->setCompletionText(puzzle.completedPiciesCount,
                                             static_cast<int>(puzzle.piciesGameList.size()));
    if (currentPicieGold) currentPicieGold->controlPicieGold();
}

void LevelPC::extraPicieGoldAnimation(PicieGold* picieGold, int picieCount) {
    if (picieCount <= 0 || !picieGold || !animationWorker) return;
    LevelControl& lc = *mc->levelControl;
    PuzzlePC& puzzle = *lc.currentPuzzle;
    auto& queue = puzzle.piciesGameRandomList;
    for (int i = 0; i < picieCount && !queue.empty(); ++i) {
        PiciePC* piece = queue.front();
        queue.erase(queue.begin());
        PiciePC* slot = puzzle.piciesGroundList[static_cast<std::size_t>(piece->index)];
        piece->node().setParent(&lc.node());
        piece->node().setPosition(picieGold->node().position() - Vec3(0.f, 3.f, 0.f));
        piece->node().setLocalScale(Vec3(2.f));
        piece->setPiciesView(EnumPiciesStatusType::PiciesReady);
        animationWorker->piciesWorkerList.push_back(piece);
        animationWorker->gotoPicieGroundToplace(slot);
    }
}

void LevelPC::completionPuzzle() {
    FrameLoop& loop = engineOf(*this).loop();
    loop.invoke(this, "completionPuzzle1", 0.2f, [this] { completionPuzzle1(); });
    loop.invoke(this, "completionPuzzle2", 2.1f, [this] { completionPuzzle2(); });
}

void LevelPC::completionPuzzle1() {}

void LevelPC::completionPuzzle2() { mc->levelControl->endGame(0); }

void LevelPC::puzzleDuvaraTasi() {}

}  // namespace pel
