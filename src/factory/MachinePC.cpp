#include "factory/MachinePC.h"

namespace pel {

// Placeholders until the machine lands.
void MachinePC::onCloned(const CloneMap&) {}
void MachinePC::firstSetting(MainControl* mc_, LevelPC* levelPC_, int maxPiciesCount_) {
    mc = mc_;
    levelPC = levelPC_;
    maxPiciesCount = maxPiciesCount_;
}
void MachinePC::playGame() { isPlay = true; }
void MachinePC::playGame2() { isPlay = true; }
void MachinePC::update(float) {}
void MachinePC::piciesLoad() {}
void MachinePC::picieload2() {}
void MachinePC::piciesLoadTransformSetting() {}
void MachinePC::piciesLoadTransformSetting2() {}
void MachinePC::loadTheWorker() {}
void MachinePC::enumeratorLoadTheWorkers() {}
void MachinePC::setConnectedWorkers(WorkerPC*, bool) {}
void MachinePC::setConnectedWorkers2(WorkerPC*, bool) {}
void MachinePC::connecctedWorkerFirstControl() {}

}  // namespace pel
