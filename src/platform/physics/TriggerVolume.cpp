#include "platform/physics/TriggerVolume.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerListener.h"
#include "platform/scene/SceneNode.h"

namespace pel {

TriggerVolume::~TriggerVolume() {
    // Scene teardown frees nodes without destroy listeners; this is what keeps the world clean then.
    if (link_.world) link_.world->drop(*this);
}

void TriggerVolume::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (link_.world) link_.world->markDirty(link_.slot);
}

void TriggerVolume::setRaycastOnly(bool on) {
    if (raycastOnly_ == on) return;
    raycastOnly_ = on;
    if (link_.world) link_.world->markDirty(link_.slot);
}

void TriggerVolume::setSphere(float sphereRadius, const Vec3& localCenter) {
    shape = TriggerShape::Sphere;
    radius = sphereRadius;
    center = localCenter;
}

void TriggerVolume::setBox(const Vec3& boxHalfExtents, const Vec3& localCenter) {
    shape = TriggerShape::Box;
    halfExtents = boxHalfExtents;
    center = localCenter;
}

WorldShape TriggerVolume::worldShape() const {
    const SceneNode& n = node();
    return shapeAt(n.position(), n.rotation(), n.lossyScale());
}

// Mirrors SceneNode::transformPoint for the centre.
WorldShape TriggerVolume::shapeAt(const Vec3& position, const Quat& rotation, const Vec3& lossyScale) const {
    const Vec3 worldCenter = position + rotation * (lossyScale * center);
    if (shape == TriggerShape::Sphere) {
        const Vec3 a = glm::abs(lossyScale);
        return WorldShape::sphere(worldCenter, std::abs(radius) * std::max({a.x, a.y, a.z}));
    }
    return WorldShape::box(worldCenter, rotation, glm::abs(halfExtents * lossyScale));
}

void TriggerVolume::onCloned(const CloneMap& map) {
    // A listener that is a component inside the cloned subtree moves to its copy; one that is not a
    // component is shared by every copy.
    if (listener) listener = listener->inClone(map);
}

}  // namespace pel
