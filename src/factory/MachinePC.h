#pragma once
#include <array>
#include <vector>

#include "factory/ZbCatchReceiver.h"
#include "platform/anim/Tween.h"
#include "platform/loop/Registration.h"
#include "platform/loop/Task.h"

namespace pel {

class LevelPC;
class MainControl;
class PiciePC;
class SceneNode;
class WorkerPC;
class ZBCatch;

// A machine: takes pieces in at a steady pace (from the dispatch queue, or in the Double format
// from its input list), runs them to its output and hands them to the workers who come there.
class MachinePC : public ClonableComponent<MachinePC, ZbCatchReceiver> {
public:
    bool isPlay = false;
    MainControl* mc = nullptr;
    int maxPiciesCount = 0;                    // capacity of the ready list (and of the input list)
    SceneNode* emptyNode = nullptr;            // timer node
    SceneNode* targetFirst = nullptr;          // where a Double-format worker walks to unload
    SceneNode* targetEnd = nullptr;            // where it walks afterwards, to be loaded
    std::vector<PiciePC*> loadPiciesList;      // ready list, oldest first
    std::vector<PiciePC*> loadPiciesWaitList;  // input list (Double), oldest first
    SceneNode* startPiciesPoint = nullptr;
    SceneNode* endPiciesPoint = nullptr;
    SceneNode* tranformPiciesLoad = nullptr;      // parent of the pieces inside and of the ready stack
    std::array<SceneNode*, 3> pointsDoubleTrf{};  // input stack parent, then two inner waypoints
    SceneNode* movingMachinePart = nullptr;
    ZBCatch* zBCatch = nullptr;   // output volume, kind Machine
    ZBCatch* zBCatch1 = nullptr;  // second volume; the game never touches it
    LevelPC* levelPC = nullptr;
    float waitLoadTime = 2.f;                      // seconds between loads
    float waitLoadTimeCurrent = 0.f;               // countdown to the next load
    std::vector<WorkerPC*> connectedWorkers;       // at the output, arrival order
    std::vector<WorkerPC*> connextedWorkersFirst;  // at the input (Double), arrival order
    float machineSpeed = 1.5f;                     // base seconds of a piece's travel
    bool isLoadWorkers = false;                    // a hand-over step is running
    bool boslatimDevamEDiyor = false;              // an unloading step is running ("unloading goes on")

    void onCloned(const CloneMap& map) override;

    void firstSetting(MainControl* mc_, LevelPC* levelPC_, int maxPiciesCount_);
    void playGame();  // starts after a random delay
    void playGame2();
    void update(float dtSeconds);  // the load clock
    void piciesLoad();
    void picieload2();
    void piciesLoadTransformSetting();   // re-stacks the ready list
    void piciesLoadTransformSetting2();  // re-stacks the input list
    void loadTheWorker();
    void enumeratorLoadTheWorkers();  // starts the hand-over step as a stepwise task
    void setConnectedWorkers(WorkerPC* worker, bool isConnect);
    void setConnectedWorkers2(WorkerPC* worker, bool isConnect);
    void connecctedWorkerFirstControl();  // takes pieces from the first worker at the input

private:
    Task handOverStep();
    float travelTime() const;  // machineSpeed divided by the game speed now
    Registration frameStep_;
    Tween inputRetry_;  // the pending look at a full input, so only one is ever waiting
};

}  // namespace pel
