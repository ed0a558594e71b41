#pragma once
#include <cstdint>
#include <string>

#include "platform/physics/TriggerShape.h"
#include "platform/physics/WorldShape.h"
#include "platform/scene/Component.h"
#include "platform/math/Math.h"

namespace pel {

class PhysicsWorld;
class TriggerListener;

// A contact volume on a node: a sphere or a box around a local offset, placed by the node's world
// position, rotation and lossy scale. A PhysicsWorld on the node's scene picks it up when it is
// attached (clones included) and reports overlaps to its listener.
class TriggerVolume final : public ClonableComponent<TriggerVolume> {
public:
    bool wantsAttachNotice() const override { return true; }  // the physics world registers it
    TriggerShape shape = TriggerShape::Sphere;
    float radius = 0.5f;     // sphere, local units; scaled by the largest absolute world scale axis
    Vec3 halfExtents{0.5f};  // box, local units; scaled per axis
    Vec3 center{0.f};        // local offset from the node
    std::string tag;         // what ray casts filter on
    TriggerListener* listener = nullptr;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // A ray-cast target that never overlaps anything.
    bool raycastOnly() const { return raycastOnly_; }
    void setRaycastOnly(bool on);

    TriggerVolume() = default;
    // A copy starts unregistered; the copy's own attachment registers it.
    TriggerVolume(const TriggerVolume&) = default;
    TriggerVolume& operator=(const TriggerVolume&) = delete;
    ~TriggerVolume() override;

    void setSphere(float sphereRadius, const Vec3& localCenter = Vec3(0.f));
    void setBox(const Vec3& boxHalfExtents, const Vec3& localCenter = Vec3(0.f));

    // The volume as placed now; the node must be attached (it always is once added).
    WorldShape worldShape() const;
    PhysicsWorld* world() const { return link_.world; }

    // A listener that is a component inside the cloned subtree moves to its copy; one outside stays.
    void onCloned(const CloneMap& map) override;

private:
    friend class PhysicsWorld;
    WorldShape shapeAt(const Vec3& position, const Quat& rotation, const Vec3& lossyScale) const;
    // Copying a volume must not copy its registration.
    struct Link {
        PhysicsWorld* world = nullptr;
        std::uint32_t slot = 0;
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
    };
    Link link_;
    bool enabled_ = true;
    bool raycastOnly_ = false;
};

}  // namespace pel
