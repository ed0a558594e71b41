#pragma once
#include <vector>

#include "factory/WorkerTypes.h"
#include "factory/ZbCatchReceiver.h"
#include "level/LevelTypes.h"
#include "platform/anim/Tween.h"
#include "platform/loop/CallbackList.h"
#include "platform/math/Math.h"

namespace pel {

class LevelPC;
class MachinePC;
class MainControl;
class PiciePC;
class PuzzlePC;
class MeshRenderer;
class SceneNode;
class ZBCatch;

// The four boolean flags a worker's character animation reads.
struct WorkerAnimator {
    bool isRun = false;
    bool isLoadIdle = false;
    bool isLoadRun = false;
    bool isHappy = false;
};

// A walking worker that carries pieces: to a machine's output, loaded, to each piece's frame slot,
// and in the Double format first from the frame area to a machine's input. One state machine over
// EnumWorkerStatusType; walking once per physics step; arrivals through contact volumes.
class WorkerPC : public ClonableComponent<WorkerPC, ZbCatchReceiver> {
public:
    MainControl* mc = nullptr;
    LevelPC* levelPC = nullptr;
    bool isPlay = false;
    ZBCatch* zBCatch = nullptr;            // own volume, kind Worker
    SceneNode* parentPicieNode = nullptr;  // carry point
    EnumWorkerStatusType workerStatusType = EnumWorkerStatusType::Blank;
    EnumWorkerType workerType = EnumWorkerType::Blank;
    int workerCapasity = 0;
    int workerTypeOtherIndex = 0;  // extra workers: the catalogue entry's kind, which picks the model
    WorkerAnimator* animator = nullptr;
    Vec3 targetPosition{0.f};
    SceneNode* targetObject = nullptr;       // recorded with every new target, read by nothing
    std::vector<PiciePC*> piciesWorkerList;  // carried; the last entry is delivered next
    MeshRenderer* materyelMesh = nullptr;        // body of the standard character
    std::vector<SceneNode*> characters;      // extra workers' models by catalogue index
    SceneNode* emptyTranform = nullptr;      // timer node
    float moveSpeed = 1.f;                   // own walking speed, added to the game speed
    EnumGameplayingFormat gameplayingFormat = EnumGameplayingFormat::Normal;
    MachinePC* connectedMachine = nullptr;

    void onCloned(const CloneMap& map) override;

    void firstSetting(MainControl* mc_, LevelPC* levelPC_, EnumWorkerType workerType_, int workerCapasity_, int speed,
                      int workerTypeOtherIndex_);
    void playGame();
    void workerSetMove();  // the decision function
    void setAnimation();
    void physicsStep(float fixedDtSeconds);  // walking
    void catchEnter(ZBCatch* source, TriggerVolume* other, EnumCatchType catchType,
                    EnumCatchType catchTypeOther) override;
    void addPicie(PiciePC* picie);
    void addPicieFirst_(PiciePC* picie);
    void disConnectMachine(float wait);
    void disConnectMachine2(float wait);
    void gotoPicieGround();
    void gotoPicieGroundToplace(PiciePC* picieGround);
    void completionPuzzle(int index);

    bool walks() const;  // states in which the physics step moves the worker

    // How far above its slot a dropped piece comes to rest (the slot is then hidden).
    static constexpr float kPlacedLift = 0.1f;

    // The carry point of every extra worker's character.
    static constexpr const char* kCarryPointPath = "metarig/pelvis/spine.001/spine.002/PicieParent";

private:
    void bookPlacement(PiciePC* piece);
    void setTargetNode(SceneNode* target);
    void connectOutput(MachinePC* machine);
    // A worker sent to the output it already stands in gets no new contact: connect it at once.
    void connectIfAlreadyAt(MachinePC* machine);
    Tween waitOnOwnX(float seconds);  // a timer: the worker's own x animated to its value
    Tween waitOnTimerNode(float seconds);
    PuzzlePC* puzzle() const;
    WorkerAnimator ownAnimator_;
    CallbackId physicsCallback_ = 0;
};

}  // namespace pel
