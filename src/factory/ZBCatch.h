#pragma once
#include "factory/CatchTypes.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Component.h"

namespace pel {

class SceneNode;
class ZbCatchReceiver;

// Sits beside a trigger volume and forwards its events, with both parties' kinds, to a receiver.
class ZBCatch final : public ClonableComponent<ZBCatch>, public TriggerListener {
public:
    EnumCatchType catchType = EnumCatchType::Blank;
    EnumCatchType catchTypeOther = EnumCatchType::Blank;  // kind of the other party in the latest event
    ZbCatchReceiver* catchReceiver = nullptr;
    int catchIndex = 0;  // authored; nothing reads it

    void open();   // activates the volume's node
    void close();  // deactivates it

    void onTriggerEnter(TriggerVolume& self, TriggerVolume& other) override;
    void onTriggerExit(TriggerVolume& self, TriggerVolume& other) override;
    // Solid contacts and particle hits, for a physics that reports them; `other` is the other party's node.
    void collisionEnter(SceneNode& other);
    void particleCollision(SceneNode& other);
    void particleTrigger();
    void onCloned(const CloneMap& map) override;
    TriggerListener* inClone(const CloneMap& map) override { return map.mapAs(this); }
};

}  // namespace pel
