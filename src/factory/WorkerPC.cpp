#include "factory/WorkerPC.h"

#include "factory/LevelPC.h"
#include "puzzle/PiciePC.h"

namespace pel {

void WorkerPC::gotoPicieGroundToplace(PiciePC* picieGround) {
    if (piciesWorkerList.empty() || !picieGround) return;
    PiciePC* piece = piciesWorkerList.back();
    if (piece->index != picieGround->index) return;
    piciesWorkerList.pop_back();
    if (levelPC) levelPC->picieCompleted(piece, picieGround);
}

}  // namespace pel
