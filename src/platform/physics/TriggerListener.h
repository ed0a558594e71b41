#pragma once
#include "platform/scene/Component.h"

namespace pel {

class TriggerVolume;

// Told when a volume starts or stops overlapping another. Components implement it and are set as a
// volume's listener; a listener must outlive the volumes that point at it (or be cleared from them).
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void onTriggerEnter(TriggerVolume& /*self*/, TriggerVolume& /*other*/) {}
    virtual void onTriggerExit(TriggerVolume& /*self*/, TriggerVolume& /*other*/) {}

    // The listener a cloned volume should point at: the copy of this listener when it is a
    // component inside the cloned subtree, this one (shared by every copy) otherwise. Listener
    // components override it to skip the cross-casts, which large clones would pay per volume.
    virtual TriggerListener* inClone(const CloneMap& map) {
        auto* self = dynamic_cast<Component*>(this);
        if (!self) return this;
        return dynamic_cast<TriggerListener*>(map.map(self));
    }
};

}  // namespace pel
