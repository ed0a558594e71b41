#include "factory/WorkerPC.h"

#include "factory/LevelPC.h"
#include "puzzle/PiciePC.h"

namespace pel {

// Placeholders until the crew lands: the animation worker places a piece at once.
void WorkerPC::onCloned(const CloneMap&) {}
void WorkerPC::firstSetting(MainControl* mc_, LevelPC* levelPC_, EnumWorkerType workerType_, int workerCapasity_, int,
                            int) {
    mc = mc_;
    levelPC = levelPC_;
    workerType = workerType_;
    workerCapasity = workerCapasity_;
    workerStatusType = EnumWorkerStatusType::BostaBeklemede;
    animator = &ownAnimator_;
}
void WorkerPC::playGame() {}
void WorkerPC::workerSetMove() {}
void WorkerPC::setAnimation() {}
void WorkerPC::physicsStep(float) {}
void WorkerPC::catchEnter(ZBCatch*, TriggerVolume*, EnumCatchType, EnumCatchType) {}
void WorkerPC::addPicie(PiciePC*) {}
void WorkerPC::addPicieFirst_(PiciePC*) {}
void WorkerPC::disConnectMachine(float) {}
void WorkerPC::disConnectMachine2(float) {}
void WorkerPC::gotoPicieGround() {}
void WorkerPC::completionPuzzle(int) {}
bool WorkerPC::walks() const { return false; }
void WorkerPC::bookPlacement(PiciePC* piece) {
    if (levelPC) levelPC->picieCompleted(piece, nullptr);
}

void WorkerPC::gotoPicieGroundToplace(PiciePC* picieGround) {
    if (piciesWorkerList.empty() || !picieGround) return;
    PiciePC* piece = piciesWorkerList.back();
    if (piece->index != picieGround->index) return;
    piciesWorkerList.pop_back();
    if (levelPC) levelPC->picieCompleted(piece, picieGround);
}

}  // namespace pel
