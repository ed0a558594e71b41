#include "factory/ZBCatch.h"

#include "factory/ZbCatchReceiver.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/SceneNode.h"

namespace pel {

namespace {
EnumCatchType kindOf(const TriggerVolume& other) {
    const auto* c = other.node().getComponent<ZBCatch>();
    return c ? c->catchType : EnumCatchType::Blank;
}
}  // namespace

void ZBCatch::open() { node().setActive(true); }
void ZBCatch::close() { node().setActive(false); }

void ZBCatch::onTriggerEnter(TriggerVolume&, TriggerVolume& other) {
    catchTypeOther = kindOf(other);
    if (catchReceiver) catchReceiver->catchEnter(this, &other, catchType, catchTypeOther);
}

void ZBCatch::onTriggerExit(TriggerVolume&, TriggerVolume& other) {
    catchTypeOther = kindOf(other);
    if (catchReceiver) catchReceiver->catchExit(&other, catchType, catchTypeOther);
}

void ZBCatch::particleTrigger() {
    catchTypeOther = EnumCatchType::Blank;
    if (catchReceiver) catchReceiver->catchParticleTrigger(nullptr, catchType, catchTypeOther);
}

void ZBCatch::onCloned(const CloneMap& map) {
    // A receiver inside the cloned subtree is the copy's receiver of the same type and position.
    if (!catchReceiver) return;
    SceneNode& from = catchReceiver->node();
    SceneNode* to = map.map(&from);
    if (to == &from) return;
    const Component* wanted = catchReceiver;
    catchReceiver = nullptr;
    const auto& src = from.components();
    const auto& dst = to->components();
    for (std::size_t i = 0; i < src.size() && i < dst.size(); ++i)
        if (src[i].get() == wanted) catchReceiver = dynamic_cast<ZbCatchReceiver*>(dst[i].get());
}

}  // namespace pel
