#pragma once
#include <array>
#include <string>
#include <vector>

#include "factory/WorkerTypes.h"
#include "level/LevelTypes.h"
#include "platform/loop/Registration.h"
#include "platform/scene/Component.h"

namespace pel {

class MachinePC;
class MainControl;
struct ExtraWorker;
class PicieGold;
class PiciePC;
class SceneNode;
class ZBCamera;
class WorkerPC;

// The scene of one level: room or floor with the wall pictures, the machines and the crew, the
// animation worker that places pieces at once, upgrade purchases, payment per placed piece, the end
// of the puzzle and the move of the finished picture onto the wall.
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
    SceneNode* puzzleGroundParent2 = nullptr;  // carries the finished picture to the wall
    SceneNode* floorTRF = nullptr;             // the floor of background levels
    SceneNode* roomTRF = nullptr;              // the room, with "DuvarPano0".."DuvarPano2"
    std::vector<MachinePC*> currentMachines;
    std::vector<WorkerPC*> currentWorkers;          // standard and extra workers; not the animation worker
    std::array<SceneNode*, 4> parentMachines{};     // mounts: 0 and 1 Normal, 2 and 3 Double
    std::array<SceneNode*, 2> startWorkerPoints{};  // exits, each with a "ZbCatch" child volume
    SceneNode* levelCenterPoint = nullptr;          // what celebrating workers face
    SceneNode* duvarPanoTrf = nullptr;              // the wall panel ("duvar pano") for this picture

    void onCloned(const CloneMap& map) override;
    void firstSetting(MainControl* mc_);
    void createMachine(int capacity);
    // A piece has settled in its slot: pays for it, updates the counter and runs the gold check.
    void picieGroundAlaninaYerlesti(PiciePC* picie);
    // The reward of a tapped gold piece: up to picieCount pieces from the front of the dispatch queue
    // fly from below the gold piece straight into their slots.
    void extraPicieGoldAnimation(PicieGold* picieGold, int picieCount);
    void completionPuzzle();
    void completionPuzzle1();
    void completionPuzzle2();
    void puzzleDuvaraTasi();  // carries the finished picture onto the room's wall
    // After the picture is hung: the camera backs off until the whole wall of pictures is in view.
    void showWholeWall(ZBCamera* rig);
    void createWorker(EnumWorkerType workerType, int workerCapasity, int speed, int workerTypeOtherIndex);
    void createAnimationWroker();
    void addExtraWorker(const ExtraWorker& extraWorker);
    // Buys one upgrade step (buttons 0 workers, 1 capacity, 2 speed and income, 3 machines).
    void createPropertiesButton(int buttonIndex, int buttonStatus, bool isgoldControl);
    // The Double format has mounts for two machines only, so its machine kind is full at two.
    bool isMachineCountAtMax() const;
    void playGame() { isPlay = true; }
    void update(float dtSeconds);  // developer key H

private:
    // False once the level is on its way out (destroyed by the next level in this very frame).
    bool isLive() const;
    void hangPicture(SceneNode* panel, const std::string& pictureName);

    Registration developerKey_;
};

// An entry of the extra-worker catalogue as the level scene needs it.
struct ExtraWorker {
    int index = 0;
    int capasity = 1;
    int speed = 0;
};

}  // namespace pel
