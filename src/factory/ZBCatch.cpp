/*
 * Turns physics events into calls on a receiver. A handler looks up the other party's kind, stores
 * it in catchTypeOther, then passes both kinds on. Without a receiver the event ends there, with
 * catchTypeOther still updated.
 */
#include "factory/ZBCatch.h"

#include "factory/ZbCatchReceiver.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/SceneNode.h"

namespace pel {

namespace {
EnumCatchType kindOf(const SceneNode& other) {
    const auto* c = other.getComponent<ZBCatch>();
    // A node without a ZBCatch beside its volume, such as plain scenery, counts as Blank, so a
    // receiver must expect that kind.
    return c ? c->catchType : EnumCatchType::Blank;
}
EnumCatchType kindOf(const TriggerVolume& other) { return kindOf(other.node()); }
}  // namespace

void ZBCatch::open() { node().setActive(true); }
void ZBCatch::close() { node().setActive(false); }

void ZBCatch::onTriggerEnter(TriggerVolume&, TriggerVolume& other) {
    catchTypeOther = kindOf(other);
    // Enter alone hands over `this` as the source; an exit gives the receiver just the other
    // volume and the two kinds.
    if (catchReceiver) catchReceiver->catchEnter(this, &other, catchType, catchTypeOther);
}

void ZBCatch::onTriggerExit(TriggerVolume&, TriggerVolume& other) {
    catchTypeOther = kindOf(other);
    if (catchReceiver) catchReceiver->catchExit(&other, catchType, catchTypeOther);
}

void ZBCatch::collisionEnter(SceneNode& other) {
    catchTypeOther = kindOf(other);
    if (catchReceiver) catchReceiver->catchCollisionEnter(&other, catchType, catchTypeOther);
}

void ZBCatch::particleCollision(SceneNode& other) {
    catchTypeOther = kindOf(other);
    if (catchReceiver) catchReceiver->catchParticleCollision(&other, catchType, catchTypeOther);
}

void ZBCatch::particleTrigger() {
    // No other party is known here, so Blank replaces the kind left by an earlier event and the
    // receiver gets nullptr.
    catchTypeOther = EnumCatchType::Blank;
    if (catchReceiver) catchReceiver->catchParticleTrigger(nullptr, catchType, catchTypeOther);
}

void ZBCatch::onCloned(const CloneMap& map) {
    // A receiver inside the cloned subtree becomes the copy's receiver of the same type and rank.
    if (!catchReceiver) return;
    catchReceiver = map.mapAs(catchReceiver);
}

}  // namespace pel
