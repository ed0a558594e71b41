#pragma once
#include <array>
#include <vector>

#include "factory/WorkerTypes.h"
#include "level/LevelTypes.h"
#include "platform/scene/Component.h"

namespace pel {

class MachinePC;
class MainControl;
struct ExtraWorker;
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
    PicieGold* picieGold = nullptr;
    EnumGameplayingFormat gameplayingFormat = EnumGameplayingFormat::Normal;
    EnumPiciesShapeType piciesShapeType = EnumPiciesShapeType::Jigsaw;
    int machineCount = 0;
    std::vector<int> machineCapacities;
    SceneNode* puzzleGroundParent2 = nullptr;  // carries the finished picture to the wall
    SceneNode* floorTRF = nullptr;             // the floor of background levels
    SceneNode* roomTRF = nullptr;              // the room, with "DuvarPano0".."DuvarPano2"
    std::vector<MachinePC*> currentMachines;
    std::vector<WorkerPC*> currentWorkers;     // standard and extra workers; not the animation worker
    std::array<SceneNode*, 4> parentMachines{};  // mounts: 0 and 1 Normal, 2 and 3 Double
    std::array<SceneNode*, 2> startWorkerPoints{};  // exits, each with a "ZbCatch" child volume
    SceneNode* levelCenterPoint = nullptr;     // what celebrating workers face
    SceneNode* duvarPanoTrf = nullptr;         // the wall panel ("duvar pano") for this picture

    void onCloned(const CloneMap& map) override;
    void firstSetting(MainControl* mc_);
    void createMachine(int capacity);
    // Books a piece that reached its slot: placed state, counter, gold, and the end of the puzzle.
    void picieCompleted(PiciePC* piece, PiciePC* slot);
    // A game piece settled in its frame slot: pays for it and updates the counter text.
    void picieGroundAlaninaYerlesti(PiciePC* picie);
    void completionPuzzle();
    void completionPuzzle1();
    void completionPuzzle2();
    void puzzleDuvaraTasi();  // carries the finished picture onto the room's wall
    void createWorker(EnumWorkerType workerType, int workerCapasity, int speed, int workerTypeOtherIndex);
    void createAnimationWroker();
    void addExtraWorker(const ExtraWorker& extraWorker);
    // Buys one upgrade step (buttons 0 workers, 1 capacity, 2 speed and income, 3 machines).
    void createPropertiesButton(int buttonIndex, int buttonStatus, bool isgoldControl);
    void playGame() { isPlay = true; }
    void update(float dtSeconds);  // developer key H
};

// An entry of the extra-worker catalogue as the level scene needs it.
struct ExtraWorker {
    int index = 0;
    int capasity = 1;
    int speed = 0;
};

}  // namespace pel
