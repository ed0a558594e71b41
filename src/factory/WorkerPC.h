#pragma once
#include <vector>

#include "platform/scene/Component.h"

namespace pel {

class LevelPC;
class MainControl;
class PiciePC;

// A worker of the crew. For now only the carried list and the drop into a frame slot, which the
// level's animation worker uses to place pieces at once; walking comes with the factory.
class WorkerPC : public ClonableComponent<WorkerPC> {
public:
    MainControl* mc = nullptr;
    LevelPC* levelPC = nullptr;
    bool isPlay = false;
    std::vector<PiciePC*> piciesWorkerList;  // the last entry is the next piece to deliver

    // Drops the last carried piece into `picieGround` if it belongs there.
    void gotoPicieGroundToplace(PiciePC* picieGround);
};

}  // namespace pel
