#pragma once
#include <vector>

#include "level/LevelTypes.h"
#include "platform/scene/Component.h"

namespace pel {

class MainControl;
class PicieGold;
class PiciePC;
class SceneNode;
class WorkerPC;

// The scene of one level. For now: its camera pivot, the frame's parent, the animation worker that
// places pieces at once, payment per placed piece and the end of the puzzle. Machines, the crew,
// the room and the wall move come with the factory.
class LevelPC : public ClonableComponent<LevelPC> {
public:
    MainControl* mc = nullptr;
    bool isPlay = false;
    SceneNode* zbCameraParent = nullptr;
    SceneNode* puzzleGroundParent = nullptr;
    WorkerPC* animationWorker = nullptr;
    PicieGold* currentPicieGold = nullptr;
    EnumGameplayingFormat gameplayingFormat = EnumGameplayingFormat::Normal;
    EnumPiciesShapeType piciesShapeType = EnumPiciesShapeType::Jigsaw;
    int machineCount = 0;
    std::vector<int> machineCapacities;

    void onCloned(const CloneMap& map) override;
    void firstSetting(MainControl* mc_);
    void createMachine(int capacity);
    // Books a piece that reached its slot: placed state, counter, gold, and the end of the puzzle.
    void picieCompleted(PiciePC* piece, PiciePC* slot);
    // A piece has settled in its slot: pays for it, updates the counter and runs the gold check.
    void picieGroundAlaninaYerlesti(PiciePC* picie);
    // The reward of a tapped gold piece: up to picieCount pieces from the front of the dispatch queue
    // fly from below the gold piece straight into their slots.
    void extraPicieGoldAnimation(PicieGold* picieGold, int picieCount);
    void completionPuzzle();
    void completionPuzzle1();
    void completionPuzzle2();
    void puzzleDuvaraTasi();  // carries the finished picture onto the room's wall
};

}  // namespace pel
