#pragma once
#include "factory/CatchTypes.h"
#include "platform/scene/Component.h"

namespace pel {

class SceneNode;
class TriggerVolume;
class ZBCatch;

// Base of every game object that owns contact volumes. Only the worker acts on contacts; machines
// and pieces are receivers so a worker can reach them through the volume it touched.
class ZbCatchReceiver : public Component {
public:
    virtual void catchEnter(ZBCatch* source, TriggerVolume* other, EnumCatchType catchType,
                            EnumCatchType catchTypeOther) {
        (void)source, (void)other, (void)catchType, (void)catchTypeOther;
    }
    virtual void catchExit(TriggerVolume* other, EnumCatchType catchType, EnumCatchType catchTypeOther) {
        (void)other, (void)catchType, (void)catchTypeOther;
    }
    // Solid contacts and particle events are not produced by our physics; kept for the receivers'
    // full set of operations.
    virtual void catchCollisionEnter(SceneNode* collision, EnumCatchType catchType, EnumCatchType catchTypeOther) {
        (void)collision, (void)catchType, (void)catchTypeOther;
    }
    virtual void catchParticleCollision(SceneNode* other, EnumCatchType catchType, EnumCatchType catchTypeOther) {
        (void)other, (void)catchType, (void)catchTypeOther;
    }
    virtual void catchParticleTrigger(SceneNode* other, EnumCatchType catchType, EnumCatchType catchTypeOther) {
        (void)other, (void)catchType, (void)catchTypeOther;
    }
};

}  // namespace pel
