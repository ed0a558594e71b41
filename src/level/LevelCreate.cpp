#include "level/LevelCreate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "camera/ZBCamera.h"
#include "core/MainControl.h"
#include "core/ZbFunc.h"
#include "core/ZbPrefs.h"
#include "factory/LevelPC.h"
#include "factory/MachinePC.h"
#include "factory/WorkerPC.h"
#include "level/LevelControl.h"
#include "platform/engine/Engine.h"
#include "platform/base/Checks.h"
#include "puzzle/PiciePC.h"
#include "puzzle/PuzzlePC.h"
#include "ui/PanelCustimization.h"
#include "ui/PanelGame.h"
#include "ui/PanelMain.h"

namespace pel {

void LevelCreate::firstSetting() {
    mc = node().getComponent<MainControl>();
    PEL_ASSERT(mc && mc->levelControl && mc->pm && mc->pm->panelGame,
               "the level builder sits beside a MainControl that has its LevelControl and panels");
}

void LevelCreate::createLevel() {
    createLevel1_Level();
    createLevel2_Puzzle();
    createLevel3_PropertiesveButonlariAyarla();
    if (mc->levelControl->currentJsonLevelPuzzle.isLevelKayittanmiAcildi)
        createLevel4_LevelKayittanAcildi_EskiAyarlariOlustur();
}

void LevelCreate::createLevel1_Level() {
    LevelControl& lc = *mc->levelControl;
    Scene& scene = engineOf(*this).scene();
    ZbFunc::zbDestroyAllChiledObjects(lc.gameGround);
    SceneNode& levelNode = scene.instantiate(lc.sampleLevel->node(), lc.gameGround);
    levelNode.setActive(true);
    auto* level = levelNode.getComponent<LevelPC>();
    level->firstSetting(mc);
    // One machine of capacity 2: the starting machine-capacity value of 1, plus one. The restore
    // stage counts on this machine being there.
    level->createMachine(2);
    lc.currentLevel = level;
    // The pivot becomes a sibling of the level node instead of its child, so it is given that
    // node's local position under the ground.
    if (level->zbCameraParent) {
        level->zbCameraParent->setParent(lc.gameGround, false);
        level->zbCameraParent->setLocalPosition(levelNode.localPosition());
        if (mc->zBCamera) mc->zBCamera->node().setParent(level->zbCameraParent, true);
    }
}

void LevelCreate::createLevel2_Puzzle() {
    LevelControl& lc = *mc->levelControl;
    Scene& scene = engineOf(*this).scene();
    SceneNode& puzzleNode = scene.instantiate(lc.samplePuzzle->node(), &lc.currentLevel->node());
    puzzleNode.setLocalPosition(Vec3(0.f));
    auto* puzzle = puzzleNode.getComponent<PuzzlePC>();
    puzzle->firstSetting(mc);
    puzzle->createPicies(lc.currentJsonLevelPuzzle.puzzleX, lc.currentJsonLevelPuzzle.puzzleY);
    puzzleNode.setActive(false);
    lc.currentPuzzle = puzzle;
    mc->pm->panelGame->setCompletionText(0, static_cast<int>(puzzle->piciesGameList.size()));
    puzzle->piciestoGroundPlace(lc.currentLevel->puzzleGroundParent);
}

void LevelCreate::createLevel3_PropertiesveButonlariAyarla() {
    LevelControl& lc = *mc->levelControl;
    // Frees the previous level's object, so a pointer kept to it is no longer valid from here on.
    lc.currentLevelProperties = std::make_unique<LevelProperties>();
    lc.currentLevelProperties->firstSetting(lc.currentLevel);
}

void LevelCreate::createLevel4_LevelKayittanAcildi_EskiAyarlariOlustur() {
    LevelControl& lc = *mc->levelControl;
    const JsonLevelPuzzleSave& r = lc.currentJsonLevelPuzzle;
    PuzzlePC& puzzle = *lc.currentPuzzle;
    engineOf(*this).log().info(" Kayıtlı bölümü oluşturalım : worker count " + std::to_string(r.sv_workerCount) +
                               " mahine : " + std::to_string(r.sv_machineCount));
    // Placed pieces move onto the frame in one go (one pass over the pile's children instead of
    // one per piece); the loop below then finds each already there.
    std::vector<SceneNode*> onFrame;
    SceneNode* frame = puzzle.piciesGroundList.empty() ? nullptr : puzzle.piciesGroundList.front()->node().parent();
    for (const int i : r.sv_completed_picies) {
        const auto at = static_cast<std::size_t>(i);
        if (i >= 0 && at < puzzle.piciesGameList.size() && at < puzzle.piciesGroundList.size() &&
            puzzle.piciesGroundList[at]->node().parent() == frame)
            onFrame.push_back(&puzzle.piciesGameList[at]->node());
    }
    if (frame) frame->adoptAll(onFrame, false);
    std::vector<char> placed(puzzle.piciesGameList.size(), 0);
    for (const int i : r.sv_completed_picies) {
        // The level start discards records with pieces off the board; this only keeps the
        // lists from being read past their end.
        const auto at = static_cast<std::size_t>(i);
        if (i < 0 || at >= puzzle.piciesGameList.size() || at >= puzzle.piciesGroundList.size()) continue;
        PiciePC* piece = puzzle.piciesGameList[at];
        PiciePC* slot = puzzle.piciesGroundList[at];
        piece->node().setParent(slot->node().parent(), false);
        // Where a worker's drop leaves it: a little above its slot, which it then hides (the slot's
        // checker would otherwise show through the piece).
        piece->node().setLocalPosition(slot->node().localPosition() + Vec3(0.f, WorkerPC::kPlacedLift, 0.f));
        piece->node().setLocalScale(slot->node().localScale());
        piece->node().setLocalRotation(slot->node().localRotation());
        slot->node().setActive(false);
        piece->piciesStatusType = EnumPiciesStatusType::PiciesEnd;
        // The look play gives a placed piece, not only its state: a Double level lays its pieces
        // out face down and a machine turns each face up before it is carried; every placed piece
        // then shows its picture (a gem its patch of the picture).
        if (puzzle.gameplayingFormat == EnumGameplayingFormat::Double)
            piece->setPiciesView(EnumPiciesStatusType::PiciesReady);
        piece->setPiciesView(EnumPiciesStatusType::PiciesSonNoktada);
        ++puzzle.completedPiciesCount;
        const int x = piece->x, y = piece->y;
        const int around[9][2] = {{x, y},         {x + 1, y},     {x - 1, y},     {x, y + 1},    {x, y - 1},
                                  {x + 1, y + 1}, {x - 1, y - 1}, {x - 1, y + 1}, {x + 1, y - 1}};
        for (const auto& c : around) puzzle.optimizePicies(c[0], c[1]);
        if (piece->index >= 0 && static_cast<std::size_t>(piece->index) < placed.size())
            placed[static_cast<std::size_t>(piece->index)] = 1;
    }
    // Placed pieces leave the dispatch queue, in one pass.
    auto& queue = puzzle.piciesGameRandomList;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [&](const PiciePC* p) {
                                   return p->index >= 0 && static_cast<std::size_t>(p->index) < placed.size() &&
                                          placed[static_cast<std::size_t>(p->index)];
                               }),
                queue.end());
    LevelProperties& props = *lc.currentLevelProperties;
    // The starting steps, read before the restore overwrites them: a factor whose step is still
    // there stays at 1, as on a fresh level.
    const int startSpeed = props.cr_SpeedIndex;
    const int startIncome = props.cr_IncomeIndex;
    props.cr_WorkerCapasityIndex = r.sv_workerCapasity;
    props.cr_SpeedIndex = r.sv_speed;
    props.cr_IncomeIndex = r.sv_income;
    props.cr_MachineCapasityIndex = r.sv_machineCapasity;
    // The level resumes as it was played: factors as a speed purchase sets them, and every machine
    // one piece above the machine-capacity step, as purchases keep it.
    if (r.sv_speed != startSpeed) {
        lc.globalSpeedOrijinal = static_cast<float>(props.get_propertiesValues(EnumPropertiesType::Speed)) / 10.f;
        lc.globalSpeed = lc.globalSpeedOrijinal;
    }
    if (r.sv_income != startIncome)
        lc.globalIncome = static_cast<float>(props.get_propertiesValues(EnumPropertiesType::Income)) / 10.f;
    const int machineCapacity = props.get_propertiesValues(EnumPropertiesType::MahineCapasity) + 1;
    LevelPC& level = *lc.currentLevel;
    for (MachinePC* m : level.currentMachines) m->maxPiciesCount = machineCapacity;
    for (int m = 1; m < r.sv_machineCount; ++m) level.createMachine(machineCapacity);
    props.cr_MachineCountIndex = r.sv_machineCount;
    for (int w = 0; w < r.sv_workerCount; ++w)
        level.createWorker(EnumWorkerType::Worker_Standart, r.sv_workerCapasity, 0, 0);
    props.cr_WorkerCountIndex = r.sv_workerCount;
    restoreExtraWorkers();
    mc->zbPrefs->gameJson.goldChain = r.sv_gold;
    mc->pm->addGold(0, false);
    mc->pm->panelGame->setCompletionText(puzzle.completedPiciesCount, static_cast<int>(puzzle.piciesGameList.size()));
}

// The extra workers bought for the level join again, each carrying what it carried, and their
// offers read as taken, as they did before the relaunch.
void LevelCreate::restoreExtraWorkers() {
    LevelControl& lc = *mc->levelControl;
    const JsonLevelPuzzleSave& r = lc.currentJsonLevelPuzzle;
    PanelCustimization* catalogue = mc->pm->panelCustimization;
    if (!catalogue || r.sv_extraWorkers.empty()) return;
    for (std::size_t k = 0; k < r.sv_extraWorkers.size() && k < r.sv_extraWorkerCapasity.size(); ++k) {
        const auto entry = std::find_if(catalogue->extraWrokerProperties.begin(), catalogue->extraWrokerProperties.end(),
                                        [&](const ExtraWorkerProperty& p) { return p.index == r.sv_extraWorkers[k]; });
        if (entry == catalogue->extraWrokerProperties.end()) continue;  // the level start checked the record
        entry->isAdded = true;
        lc.currentLevel->createWorker(EnumWorkerType::Wroker_Extra1, r.sv_extraWorkerCapasity[k], entry->speed,
                                      entry->index);
    }
    // The offers were drawn before the crew was back: judge them again.
    if (mc->pm->panelGame && mc->pm->workerExtraUI && mc->pm->workerExtraUI->activeSelf())
        mc->pm->panelGame->extraWorkersPanelOpen(false);
}

}  // namespace pel
